// AppleDouble sidecars come from other systems and from damaged disks: parse any bytes,
// and whatever parses must build back into a sidecar that parses the same.
#include "files/AppleDouble.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The table alone, read from the start of a file that may be longer than what was read.
    std::vector<AppleDoubleDescriptor> index;
    (void)ParseAppleDoubleIndex({data, size / 2}, size, index);

    AppleDouble sidecar;
    if (!ParseAppleDouble({data, size}, sidecar))
        return 0;
    (void)sidecar.GetFInfo();
    (void)sidecar.ResourceFork();
    AppleDouble again;
    if (!ParseAppleDouble(BuildAppleDouble(sidecar), again) || again.entries.size() != sidecar.entries.size())
        std::abort();
    for (std::size_t i = 0; i < again.entries.size(); ++i)
        if (sidecar.Find(again.entries[i].id) == nullptr || sidecar.Find(again.entries[i].id)->bytes != again.entries[i].bytes)
            std::abort();
    return 0;
}
