/*
 * Each draw advances one shared seed and returns its low 16 bits, signed.
 */
#include "toolbox/QDRandom.h"

SInt32& QDRandSeed()
{
    static SInt32 seed = 1;
    return seed;
}

SInt16 Random()
{
    SInt32& seed = QDRandSeed();
    // Park and Miller's minimal standard: seed := seed * 16807 mod (2^31 - 1).
    SInt64 next = (static_cast<SInt64>(seed == 0 ? 1 : seed) * 16807) % 0x7FFFFFFF;
    // A negative seed leaves a negative remainder: -1 gives -16807, then 2147466840.
    if (next <= 0)
        next += 0x7FFFFFFF;
    seed = static_cast<SInt32>(next);
    const auto value = static_cast<SInt16>(next & 0xFFFF);
    return value == SInt16(-32768) ? 0 : value;
}
