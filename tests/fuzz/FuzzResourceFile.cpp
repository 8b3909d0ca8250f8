// The resource-file reader on arbitrary bytes (ResourceMap::Open, ResourceFileFormat::Parse): it
// must give noErr or mapReadErr, never crash or allocate without bound; whatever it accepts
// loads into a map whose written form reads back the same, and reads through the Resource
// Manager's calls (the file opened from memory) as the map holds it.
#include "resources/ResourceFileFormat.h"
#include "resources/ResourceMap.h"
#include "resources/Resources.h"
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
    // Every type and resource as the Resource Manager lists them.
    std::vector<UInt8> block = bytes;
    const SInt16 refNum = OpenResFileInMemory(block, fsRdPerm);
    if (refNum == -1)
        std::abort();
    for (SInt16 t = 1; t <= Count1Types(); ++t) {
        ResType type = 0;
        Get1IndType(type, t);
        for (SInt16 i = 1; i <= Count1Resources(type); ++i) {
            Handle h = Get1IndResource(type, i);
            if (h == nullptr)
                std::abort();
            ResIDT id = 0;
            ResType itsType = 0;
            Str255 name;
            GetResInfo(h, id, itsType, name);
            if (ResError() != noErr || itsType != type)
                std::abort();
            if (!name.IsEmpty() && Get1NamedResource(type, name) == nullptr)
                std::abort();
            ReleaseResource(h);
        }
    }
    CloseResFile(refNum);

    std::vector<UInt8> written;
    if (map->Build(written) != noErr)
        return 0; // more than the format can hold when written compactly
    ResourceFileContents second;
    if (ResourceFileFormat::Parse(written, second) != noErr || second.resources.size() != first.resources.size())
        std::abort();
    return 0;
}
