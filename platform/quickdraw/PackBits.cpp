/*
 * Packs bytes into runs and literal stretches, each behind one header byte, and unpacks them again
 * with bounds checks on both sides. Pack appends to its output; Unpack fills a buffer the caller
 * has sized.
 */
#include "quickdraw/PackBits.h"

void PackBits::Pack(const UInt8* data, std::size_t size, std::vector<UInt8>& out)
{
    std::size_t i = 0;
    while (i < size) {
        std::size_t run = 1;
        while (i + run < size && run < 128 && data[i + run] == data[i])
            ++run;
        if (run >= 3) {
            // A run of 3 gives 254 (-2 as a signed byte), a run of 128 gives 129 (-127). The value
            // -128 is never written.
            out.push_back(UInt8(257 - run)); // -(run - 1)
            out.push_back(data[i]);
            i += run;
            continue;
        }
        // A literal stretch up to the next run of three or more.
        std::size_t n = 0;
        while (i + n < size && n < 128) {
            // A run of two stays in the literal, as splitting there saves nothing: A A B B B
            // becomes 1 A A, then 254 B. The test cannot stop at n = 0, since a run of three at i
            // was handled above, so n - 1 is never negative.
            if (i + n + 2 < size && data[i + n] == data[i + n + 1] && data[i + n] == data[i + n + 2])
                break;
            ++n;
        }
        out.push_back(UInt8(n - 1));
        out.insert(out.end(), data + i, data + i + n);
        i += n;
    }
}

bool PackBits::Unpack(const UInt8* packed, std::size_t size, UInt8* out, std::size_t expected)
{
    std::size_t in = 0;
    std::size_t done = 0;
    while (in < size) {
        const SInt8 n = SInt8(packed[in++]);
        if (n == -128)
            continue;
        if (n >= 0) {
            const std::size_t count = std::size_t(n) + 1;
            // Comparing with what remains on each side, rather than adding to in or done, avoids
            // overflow.
            if (count > size - in || count > expected - done)
                return false;
            std::copy(packed + in, packed + in + count, out + done);
            in += count;
            done += count;
        } else {
            const std::size_t count = std::size_t(1 - n);
            if (in >= size || count > expected - done)
                return false;
            std::fill(out + done, out + done + count, packed[in++]);
            done += count;
        }
    }
    return done == expected;
}
