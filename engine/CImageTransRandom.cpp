// Random transitions: a built-in effect and its parameters drawn anew for every run, from
// QuickDraw's random generator.
#include "engine/CImageTrans.h"

#include "effects/EffectKernels.h"
#include "engine/CEngineHost.h"
#include "toolbox/QDRandom.h"

namespace {

constexpr Fixed kFixedOne = 0x00010000;
// The rows of the transition list a random effect is drawn from (2 to 8).
constexpr SInt16 kFirstRandomRow = 2;
constexpr SInt16 kPastRandomRows = 9;

// SMPTE wipe IDs that stand for "the family's first wipe" in a random run.
SInt32 RandomWipeID(OSType type)
{
    switch (type) {
    case kEffectSMPTE: return 501;
    case kEffectSMPTE2: return 502;
    case kEffectSMPTE3: return 503;
    default: return 504;
    }
}

// Whether the type is a built-in effect that can be rendered.
bool Renders(OSType type)
{
    return type != kEffectPlugIn && FindEffectKernel(type) != nullptr;
}

} // namespace

UInt16 CImageTrans::UInt16RandVal(UInt16 lo, UInt16 hi)
{
    // In 64 bits: the product of two 16-bit numbers does not fit a signed 32-bit one.
    const UInt64 u = UInt16(Random());
    const UInt64 range = UInt16(hi - lo);
    return UInt16(lo + UInt16((u * range) >> 16));
}

SInt16 CImageTrans::SInt16RandVal(SInt16 lo, SInt16 hi)
{
    const UInt64 u = UInt16(Random());
    const UInt64 range = UInt16(hi - lo);
    return SInt16(lo + SInt16(UInt16((u * range) >> 16)));
}

Fixed CImageTrans::FixRandVal(SInt16 lo, SInt16 hi)
{
    const SInt16 whole = SInt16RandVal(lo, hi);
    const UInt16 fraction = UInt16RandVal(0, 65535);
    return Fixed(UInt32(UInt16(whole)) << 16 | (whole == hi ? 0u : fraction));
}

void CImageTrans::BuildRandomEffect()
{
    mParams.percentStart = 0;
    mParams.percentEnd = kFixedOne;
    const SInt16 row = SInt16RandVal(kFirstRandomRow, kPastRandomRows);
    const OSType listed = sApp ? sApp->GetTransListType(row) : 0;
    // Only a built-in effect that renders; never a plug-in, a missing row or no transition.
    const OSType pick = Renders(listed) ? listed : kEffectDissolve;
    mParams.randomPick = pick;

    switch (pick) {
    case kEffectBrightness:
        mParams.p1 = SInt16RandVal(-100, 100);
        mParams.p2 = SInt16RandVal(-100, 100);
        break;
    case kEffectHSLBalance:
        mParams.p1 = SInt16RandVal(-60, 60);
        mParams.p2 = SInt16RandVal(0, 200);
        mParams.p3 = SInt16RandVal(0, 200);
        break;
    case kEffectExplode:
    case kEffectImplode:
        mParams.p1 = FixRandVal(-2, 2);
        mParams.p2 = FixRandVal(-2, 2);
        mParams.p3 = FixRandVal(-2, 2);
        mParams.p4 = FixRandVal(-2, 2);
        break;
    case kEffectSlide:
        mParams.p1 = FixRandVal(0, 360);
        mParams.p2 = FixRandVal(0, 360);
        break;
    case kEffectSMPTE:
    case kEffectSMPTE2:
    case kEffectSMPTE3:
    case kEffectSMPTE4:
        mParams.p1 = RandomWipeID(pick);
        mParams.p2 = SInt32(UInt32(UInt16RandVal(0, 4)) << 16);
        mParams.p3 = UInt16RandVal(1, 5);
        mParams.p4 = UInt16RandVal(1, 5);
        mParams.borderColor.red = UInt16RandVal(0, 65535);
        mParams.borderColor.green = UInt16RandVal(0, 65535);
        mParams.borderColor.blue = UInt16RandVal(0, 65535);
        mParams.softEdge = 1;
        break;
    case kEffectZoom:
        mParams.p1 = SInt16RandVal(1, 3);
        mParams.p2 = FixRandVal(-1, 1);
        mParams.p3 = FixRandVal(-1, 1);
        mParams.p4 = FixRandVal(1, 9);
        break;
    default:
        break;
    }
}
