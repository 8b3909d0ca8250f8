// A plug-in file's resource fork from outside: its header resource read and, when good, its
// icon picture. Also the bytes taken as a header by themselves. No crash, no runaway
// allocation; a header that reads writes back to the same fields.
#include "quickdraw/PICTFormat.h"
#include "resources/ResourceFileFormat.h"
#include "system/PlugInHeader.h"
#include "toolbox/MacErrors.h"

#include <cstdint>
#include <cstdlib>

namespace {

void CheckHeader(std::span<const UInt8> bytes, const ResourceFileContents* fork)
{
    std::string why;
    const auto header = PlugInHeader::Load(bytes, &why);
    if (!header) {
        if (why.empty())
            std::abort();
        return;
    }
    const auto stored = header->Store();
    const auto again = PlugInHeader::Load(stored);
    if (!again || again->plugInID != header->plugInID || !(again->name == header->name) || again->iconID != header->iconID)
        std::abort();
    if (fork == nullptr)
        return;
    for (const ResourceRecord& r : fork->resources) {
        if (r.type == 'PICT' && r.id == header->iconID)
            UniquePicture(PICTFormat::Read(r.data.data(), r.data.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const UInt8> bytes(data, size);
    CheckHeader(bytes, nullptr);
    ResourceFileContents fork;
    if (ResourceFileFormat::Parse(bytes, fork) != noErr)
        return 0;
    for (const ResourceRecord& r : fork.resources) {
        if (r.type == PlugInHeader::kResourceType && r.id == PlugInHeader::kResourceID)
            CheckHeader(r.data, &fork);
    }
    return 0;
}
