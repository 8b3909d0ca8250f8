// A transition's record as effect parameter atoms and back. Every atom has ID 1 and lies
// under the container's root; numbers are stored big-endian.
#include "engine/CImageTrans.h"

#include "effects/EffectAtoms.h"
#include "effects/EffectParameters.h"
#include "toolbox/ByteOrder.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// The setters receive this ID from their callers below; the getters ignore IDs and take the first
// atom of a type.
constexpr QTAtomID kAtomID = 1;
// The neutral starts of the colour effects' tweens: whole numbers, not Fixed ones.
constexpr SInt32 kNeutralHue = 0;
// Stored as the plain number 100 (0x00000064), where a Fixed 100.0 would be 0x00640000. The
// record's p1 to p3 for these effects must be in the same unit, since they are the other end of
// the same tween.
constexpr SInt32 kNeutralPercent = 100;
constexpr SInt32 kNeutralLevel = 0;

// The rows serve only the presence check in QT_CheckAllAtoms; the setters and getters name their
// atoms themselves. A change to an effect's atoms therefore has to be made in row, setter and
// getter alike: an atom in the row that the setter doesn't write would make QT_AtomToParams refuse
// the container.
constexpr std::array<QTAtomType, 1> kCrossFadeRow{kEffectPercentAtom};
constexpr std::array<QTAtomType, 2> kSlideRow{kEffectPercentAtom, kEffectAngleAtom};
constexpr std::array<QTAtomType, 3> kExImplodeRow{kEffectPercentAtom, kEffectCentreXAtom, kEffectCentreYAtom};
constexpr std::array<QTAtomType, 7> kSMPTERow{kEffectPercentAtom, kWipeIDAtom, kWipeSoftEdgeAtom,
                                              kWipeBorderWidthAtom, kWipeBorderColorAtom,
                                              kWipeHorizontalRepeatAtom, kWipeVerticalRepeatAtom};
constexpr std::array<QTAtomType, 5> kZoomRow{kEffectPercentAtom, kZoomVariantAtom, kEffectCentreXAtom,
                                             kEffectCentreYAtom, kZoomDistanceAtom};
constexpr std::array<QTAtomType, 3> kHSLRow{kHueAtom, kSaturationAtom, kLightnessAtom};
constexpr std::array<QTAtomType, 2> kBCRow{kBrightnessAtom, kContrastAtom};

// The atoms an effect type's record is written as, in order; empty for other types.
std::span<const QTAtomType> AtomRow(OSType type)
{
    // Types that share a row differ only in the record's type, which is why a getter can check its
    // whole family under one member, such as kEffectSMPTE for all four wipe types.
    switch (type) {
    case kEffectDissolve: return kCrossFadeRow;
    case kEffectSlide: return kSlideRow;
    case kEffectExplode:
    case kEffectImplode: return kExImplodeRow;
    case kEffectSMPTE:
    case kEffectSMPTE2:
    case kEffectSMPTE3:
    case kEffectSMPTE4: return kSMPTERow;
    case kEffectZoom: return kZoomRow;
    case kEffectHSLBalance: return kHSLRow;
    case kEffectBrightness: return kBCRow;
    default: return {};
    }
}

// Returns 0 for "no such atom" and also for a null container, so the getters built on it fail
// without a null test of their own.
QTAtom FirstAtom(QTAtomContainer c, QTAtomType type)
{
    return c ? QTFindChildByIndex(c, kParentAtomIsContainer, type, 1, nullptr) : 0;
}

} // namespace

// ---- Primitives.

Boolean CImageTrans::GetAtom4(QTAtomContainer c, QTAtomType type, SInt32& value)
{
    const QTAtom atom = FirstAtom(c, type);
    UInt8 bytes[4];
    // The false argument demands an atom of exactly 4 bytes. The copy goes into a local buffer, so
    // value is touched only once it has succeeded; the bytes 00 01 00 00 then load as 65536, which
    // is 1.0 when read as Fixed.
    if (atom == 0 || QTCopyAtomDataToPtr(c, atom, false, sizeof bytes, bytes, nullptr) != noErr)
        return false;
    value = LoadS32(bytes);
    return true;
}

Boolean CImageTrans::QT_GetAtomFixed(QTAtomContainer c, QTAtomType type, Fixed& value)
{
    // A Fixed is a 32-bit integer with 16 fraction bits, so its raw bits are read like those of a
    // long.
    return GetAtom4(c, type, value);
}

Boolean CImageTrans::QT_GetAtomLong(QTAtomContainer c, QTAtomType type, SInt32& value)
{
    return GetAtom4(c, type, value);
}

Boolean CImageTrans::QT_GetAtomEnum(QTAtomContainer c, QTAtomType type, SInt32& value)
{
    return GetAtom4(c, type, value);
}

Boolean CImageTrans::QT_GetAtomBitField(QTAtomContainer c, QTAtomType type, UInt8& value)
{
    const QTAtom atom = FirstAtom(c, type);
    return atom != 0 && QTCopyAtomDataToPtr(c, atom, false, 1, &value, nullptr) == noErr;
}

Boolean CImageTrans::QT_GetAtomRGBColor(QTAtomContainer c, QTAtomType type, RGBColor& value)
{
    // Three 16-bit components, hence exactly 6 bytes.
    const QTAtom atom = FirstAtom(c, type);
    UInt8 bytes[6];
    if (atom == 0 || QTCopyAtomDataToPtr(c, atom, false, sizeof bytes, bytes, nullptr) != noErr)
        return false;
    value = LoadRGB(bytes);
    return true;
}

// Takes the atom itself and not its type, so callers look it up with FirstAtom first.
Boolean CImageTrans::QT_GetTweenFixed(QTAtomContainer c, QTAtom atom, Fixed& start, Fixed& end)
{
    return GetTweenAtom(c, atom, start, end);
}

OSErr CImageTrans::QT_SetAtomFixed(QTAtomContainer c, QTAtomType type, QTAtomID id, Fixed value)
{
    return QT_SetAtomLong(c, type, id, value);
}

OSErr CImageTrans::QT_SetAtomLong(QTAtomContainer c, QTAtomType type, QTAtomID id, SInt32 value)
{
    UInt8 bytes[4];
    StoreS32(bytes, value);
    // This adds an atom and doesn't overwrite one. As the getters read the first atom of a type,
    // the container should not already hold atoms of the types being written.
    return QTInsertChild(c, kParentAtomIsContainer, type, id, 0, sizeof bytes, bytes, nullptr);
}

OSErr CImageTrans::QT_SetAtomEnum(QTAtomContainer c, QTAtomType type, QTAtomID id, SInt32 value)
{
    return QT_SetAtomLong(c, type, id, value);
}

OSErr CImageTrans::QT_SetAtomBitField(QTAtomContainer c, QTAtomType type, QTAtomID id, UInt8 value)
{
    return QTInsertChild(c, kParentAtomIsContainer, type, id, 0, 1, &value, nullptr);
}

OSErr CImageTrans::QT_SetAtomRGBColor(QTAtomContainer c, QTAtomType type, QTAtomID id, const RGBColor& value)
{
    UInt8 bytes[6];
    StoreRGB(bytes, value);
    return QTInsertChild(c, kParentAtomIsContainer, type, id, 0, sizeof bytes, bytes, nullptr);
}

OSErr CImageTrans::QT_SetTweenFixed(QTAtomContainer c, QTAtomType type, QTAtomID id, Fixed start, Fixed end)
{
    return InsertTweenAtom(c, type, id, start, end);
}

// ---- Record to atoms.

Boolean CImageTrans::QT_SetCrossFadeParams(QTAtomContainer c)
{
    // The percentage pair is common to all effects but the two colour ones, so the other setters
    // call this first.
    return QT_SetTweenFixed(c, kEffectPercentAtom, kAtomID, mParams.percentStart, mParams.percentEnd) == noErr;
}

Boolean CImageTrans::QT_SetSlideParams(QTAtomContainer c)
{
    // The && chain stops at the first failed insertion, here and in the setters below. The atoms
    // written before it stay in the container, so after a false result the container holds only
    // part of the effect.
    return QT_SetCrossFadeParams(c) && QT_SetTweenFixed(c, kEffectAngleAtom, kAtomID, mParams.p1, mParams.p2) == noErr;
}

Boolean CImageTrans::QT_SetExImplodeParams(QTAtomContainer c)
{
    // p1 and p2 are the start and end of the horizontal centre, p3 and p4 those of the vertical
    // one.
    return QT_SetCrossFadeParams(c) && QT_SetTweenFixed(c, kEffectCentreXAtom, kAtomID, mParams.p1, mParams.p2) == noErr
           && QT_SetTweenFixed(c, kEffectCentreYAtom, kAtomID, mParams.p3, mParams.p4) == noErr;
}

Boolean CImageTrans::QT_SetSMPTEParams(QTAtomContainer c)
{
    // Only the percentage is a tween here; the rest are plain values. p2 is a Fixed width (3
    // pixels is 0x00030000), while p3 and p4 are whole repeat counts, and the one-byte softEdge is
    // widened to a 4-byte enum.
    return QT_SetCrossFadeParams(c) && QT_SetAtomEnum(c, kWipeIDAtom, kAtomID, mParams.p1) == noErr
           && QT_SetAtomEnum(c, kWipeSoftEdgeAtom, kAtomID, mParams.softEdge) == noErr
           && QT_SetAtomFixed(c, kWipeBorderWidthAtom, kAtomID, mParams.p2) == noErr
           && QT_SetAtomRGBColor(c, kWipeBorderColorAtom, kAtomID, mParams.borderColor) == noErr
           && QT_SetAtomLong(c, kWipeHorizontalRepeatAtom, kAtomID, mParams.p3) == noErr
           && QT_SetAtomLong(c, kWipeVerticalRepeatAtom, kAtomID, mParams.p4) == noErr;
}

Boolean CImageTrans::QT_SetZoomParams(QTAtomContainer c)
{
    // The centre uses the same atom types as in explode and implode but as single Fixed values, so
    // p2 is X and p3 is Y here, not a start and an end.
    return QT_SetCrossFadeParams(c) && QT_SetAtomEnum(c, kZoomVariantAtom, kAtomID, mParams.p1) == noErr
           && QT_SetAtomFixed(c, kEffectCentreXAtom, kAtomID, mParams.p2) == noErr
           && QT_SetAtomFixed(c, kEffectCentreYAtom, kAtomID, mParams.p3) == noErr
           && QT_SetAtomFixed(c, kZoomDistanceAtom, kAtomID, mParams.p4) == noErr;
}

Boolean CImageTrans::QT_SetHSLParams(QTAtomContainer c)
{
    // The record holds only the end values. With p2 at 150 the saturation becomes a tween from 100
    // to 150; with p2 at 100 both ends are equal and a plain atom is written, which
    // QT_GetHSLParams reads back as 100.
    return QT_SetTweenFixed(c, kHueAtom, kAtomID, kNeutralHue, mParams.p1) == noErr
           && QT_SetTweenFixed(c, kSaturationAtom, kAtomID, kNeutralPercent, mParams.p2) == noErr
           && QT_SetTweenFixed(c, kLightnessAtom, kAtomID, kNeutralPercent, mParams.p3) == noErr;
}

Boolean CImageTrans::QT_SetBCParams(QTAtomContainer c)
{
    return QT_SetTweenFixed(c, kBrightnessAtom, kAtomID, kNeutralLevel, mParams.p1) == noErr
           && QT_SetTweenFixed(c, kContrastAtom, kAtomID, kNeutralLevel, mParams.p2) == noErr;
}

Boolean CImageTrans::QT_ParamsToAtom(QTAtomContainer c)
{
    if (c == nullptr)
        return false;
    // A random transition keeps its own type and puts the drawn effect in randomPick, with the
    // drawn values in the same p fields. BuildRandomEffect must therefore have run before the
    // atoms are written.
    switch (mParams.type == kEffectRandom ? mParams.randomPick : mParams.type) {
    case kEffectDissolve: return QT_SetCrossFadeParams(c);
    case kEffectSlide: return QT_SetSlideParams(c);
    case kEffectExplode:
    case kEffectImplode: return QT_SetExImplodeParams(c);
    case kEffectSMPTE:
    case kEffectSMPTE2:
    case kEffectSMPTE3:
    case kEffectSMPTE4: return QT_SetSMPTEParams(c);
    case kEffectZoom: return QT_SetZoomParams(c);
    case kEffectHSLBalance: return QT_SetHSLParams(c);
    case kEffectBrightness: return QT_SetBCParams(c);
    // A type without atoms, such as a plug-in, counts as success with nothing written.
    default: return true;
    }
}

// ---- Atoms to record.

Boolean CImageTrans::QT_CheckAllAtoms(QTAtomContainer c, OSType type)
{
    const auto row = AtomRow(type);
    // The test for an empty row is needed because all_of is true for an empty range, which would
    // let a type without atoms pass as complete.
    return !row.empty() && std::all_of(row.begin(), row.end(), [&](QTAtomType t) { return FirstAtom(c, t) != 0; });
}

Boolean CImageTrans::QT_GetCrossFadeParams(QTAtomContainer c)
{
    // The getters write straight into mParams, so each checks its whole row first; a missing atom
    // then leaves the record as it was.
    if (!QT_CheckAllAtoms(c, kEffectDissolve))
        return false;
    QT_GetTweenFixed(c, FirstAtom(c, kEffectPercentAtom), mParams.percentStart, mParams.percentEnd);
    return true;
}

Boolean CImageTrans::QT_GetSlideParams(QTAtomContainer c)
{
    if (!QT_CheckAllAtoms(c, kEffectSlide))
        return false;
    QT_GetTweenFixed(c, FirstAtom(c, kEffectPercentAtom), mParams.percentStart, mParams.percentEnd);
    QT_GetTweenFixed(c, FirstAtom(c, kEffectAngleAtom), mParams.p1, mParams.p2);
    return true;
}

Boolean CImageTrans::QT_GetExImplodeParams(QTAtomContainer c)
{
    // The explode row stands for implode too. Which of the two it is stays in mParams.type, which
    // the getter doesn't set.
    if (!QT_CheckAllAtoms(c, kEffectExplode))
        return false;
    QT_GetTweenFixed(c, FirstAtom(c, kEffectPercentAtom), mParams.percentStart, mParams.percentEnd);
    QT_GetTweenFixed(c, FirstAtom(c, kEffectCentreXAtom), mParams.p1, mParams.p2);
    QT_GetTweenFixed(c, FirstAtom(c, kEffectCentreYAtom), mParams.p3, mParams.p4);
    return true;
}

Boolean CImageTrans::QT_GetSMPTEParams(QTAtomContainer c)
{
    if (!QT_CheckAllAtoms(c, kEffectSMPTE))
        return false;
    QT_GetTweenFixed(c, FirstAtom(c, kEffectPercentAtom), mParams.percentStart, mParams.percentEnd);
    QT_GetAtomEnum(c, kWipeIDAtom, mParams.p1);
    // softEdge is a byte but the atom holds 4, so the value passes through a local and only its
    // low byte is kept: 257 (0x0101) would become 1.
    SInt32 soft = mParams.softEdge;
    if (QT_GetAtomEnum(c, kWipeSoftEdgeAtom, soft))
        mParams.softEdge = UInt8(soft & 0xFF);
    QT_GetAtomFixed(c, kWipeBorderWidthAtom, mParams.p2);
    QT_GetAtomRGBColor(c, kWipeBorderColorAtom, mParams.borderColor);
    QT_GetAtomLong(c, kWipeHorizontalRepeatAtom, mParams.p3);
    QT_GetAtomLong(c, kWipeVerticalRepeatAtom, mParams.p4);
    return true;
}

Boolean CImageTrans::QT_GetZoomParams(QTAtomContainer c)
{
    if (!QT_CheckAllAtoms(c, kEffectZoom))
        return false;
    QT_GetTweenFixed(c, FirstAtom(c, kEffectPercentAtom), mParams.percentStart, mParams.percentEnd);
    // The p fields must match the order in QT_SetZoomParams: variant, X, Y, distance.
    QT_GetAtomEnum(c, kZoomVariantAtom, mParams.p1);
    QT_GetAtomFixed(c, kEffectCentreXAtom, mParams.p2);
    QT_GetAtomFixed(c, kEffectCentreYAtom, mParams.p3);
    QT_GetAtomFixed(c, kZoomDistanceAtom, mParams.p4);
    return true;
}

Boolean CImageTrans::QT_GetHSLParams(QTAtomContainer c)
{
    if (!QT_CheckAllAtoms(c, kEffectHSLBalance))
        return false;
    // Only the ends are kept: the starts are the neutral values.
    SInt32 start = 0;
    QT_GetTweenFixed(c, FirstAtom(c, kHueAtom), start, mParams.p1);
    QT_GetTweenFixed(c, FirstAtom(c, kSaturationAtom), start, mParams.p2);
    QT_GetTweenFixed(c, FirstAtom(c, kLightnessAtom), start, mParams.p3);
    return true;
}

Boolean CImageTrans::QT_GetBCParams(QTAtomContainer c)
{
    if (!QT_CheckAllAtoms(c, kEffectBrightness))
        return false;
    SInt32 start = 0;
    QT_GetTweenFixed(c, FirstAtom(c, kBrightnessAtom), start, mParams.p1);
    QT_GetTweenFixed(c, FirstAtom(c, kContrastAtom), start, mParams.p2);
    return true;
}

Boolean CImageTrans::QT_AtomToParams(QTAtomContainer c)
{
    SInt32 what = 0;
    // QT_ParamsToAtom doesn't write this atom, so a container filled by it alone is refused here
    // until the caller adds the effect type.
    if (!GetAtom4(c, kEffectWhatAtom, what))
        return false;
    const OSType type = OSType(what);
    // The record changes only when the container holds the whole row of the effect.
    if (!QT_CheckAllAtoms(c, type))
        return false;
    mParams.type = type;
    // Has to come after the new type is stored, since that type decides whether the plug-in
    // instance stays.
    DropPlugInUnlessPlugIn();
    switch (type) {
    case kEffectDissolve: return QT_GetCrossFadeParams(c);
    case kEffectSlide: return QT_GetSlideParams(c);
    case kEffectExplode:
    case kEffectImplode: return QT_GetExImplodeParams(c);
    case kEffectSMPTE:
    case kEffectSMPTE2:
    case kEffectSMPTE3:
    case kEffectSMPTE4: return QT_GetSMPTEParams(c);
    case kEffectZoom: return QT_GetZoomParams(c);
    case kEffectHSLBalance: return QT_GetHSLParams(c);
    case kEffectBrightness: return QT_GetBCParams(c);
    // Not reached: a type without a row has already failed the check above, and each type with a
    // row has a case here.
    default: return false;
    }
}
