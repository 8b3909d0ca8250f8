// The PICT reader on arbitrary bytes: no crash, no runaway allocation, and whatever it reads
// is written and read back to the same frame.
#include "quickdraw/PICTFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UniquePicture pic(PICTFormat::Read(data, size));
    if (!pic)
        return 0;
    const std::vector<UInt8> bytes = PICTFormat::Write(*pic);
    UniquePicture again(PICTFormat::Read(bytes.data(), bytes.size()));
    if (!again || !(again->picFrame == pic->picFrame))
        std::abort();
    return 0;
}
