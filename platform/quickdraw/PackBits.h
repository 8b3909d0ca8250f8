// PackBits run-length coding, as PICT rows use it.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstddef>
#include <vector>

class PackBits {
public:
    static void Pack(const UInt8* data, std::size_t size, std::vector<UInt8>& out);
    // Unpacks exactly expected bytes from the packed bytes; false when the packed bytes are
    // damaged, run past their end or give more or fewer bytes.
    static bool Unpack(const UInt8* packed, std::size_t size, UInt8* out, std::size_t expected);
};
