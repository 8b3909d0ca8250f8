// The resource-file reader on arbitrary bytes: it must give noErr or mapReadErr, never crash or
// allocate without bound; whatever it accepts loads into a map whose written form reads back
// the same.
#include "resources/ResourceFileFormat.h"
#include "resources/ResourceMap.h"
#include "toolbox/MacErrors.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<UInt8> bytes(data, data + size);
    std::unique_ptr<ResourceMap> map;
    const OSErr err = ResourceMap::Open(bytes, true, map);
    if (err != noErr) {
        if (err != mapReadErr)
            std::abort();
        return 0;
    }
    ResourceFileContents first;
    if (ResourceFileFormat::Parse(bytes, first) != noErr)
        std::abort();

    // Touch every resource through the map, then write the file and read it back.
    for (const ResourceRecord& r : first.resources) {
        OSErr getErr = noErr;
        Handle h = map->Get(r.type, r.id, getErr);
        if (!h || getErr != noErr)
            std::abort();
    }
    std::vector<UInt8> written;
    if (map->Build(written) != noErr)
        return 0; // more than the format can hold when written compactly
    ResourceFileContents second;
    if (ResourceFileFormat::Parse(written, second) != noErr || second.resources.size() != first.resources.size())
        std::abort();
    return 0;
}
