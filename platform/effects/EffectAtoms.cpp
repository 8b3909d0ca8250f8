/*
 * Turns the atoms of an effect record into EffectParameters and back, driven by a table of
 * parameter descriptions per effect type. Reading settles the type, starts from its defaults, then
 * takes each table entry, finds its atom, decodes and bounds the raw numbers and stores them
 * through SetEffectValue. Writing removes the old atoms first, then goes the other way through
 * GetEffectValue, Encode and InsertTweenAtom. The border colour bypasses both accessors, since it
 * is not a number that could be a tween. The tables are constant and nothing is kept between
 * calls.
 */
#include "effects/EffectAtoms.h"

#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using K = EffectValueKind;

// Held as 0 to 1 and shown times 100, so a value of 0.25 appears as 25 % and one step of 0.01 as 1
// %.
constexpr EffectParameterInfo kPercent{kEffectPercentAtom, K::Fixed, true, true, 0, 1, 0.01, 100, "Progress", "%"};
constexpr EffectParameterInfo kAngle{kEffectAngleAtom, K::Fixed, true, true, 0, 360, 1, 1, "Direction", "°"};
// The zoom entries below use the same two centre atoms with a narrower range and no tween, so an
// atom type alone does not identify an entry; it has to come from the table of the effect type at
// hand.
constexpr EffectParameterInfo kExplodeX{kEffectCentreXAtom, K::Fixed, true, true, -2, 2, 0.05, 1, "Horizontal center", ""};
constexpr EffectParameterInfo kExplodeY{kEffectCentreYAtom, K::Fixed, true, true, -2, 2, 0.05, 1, "Vertical center", ""};
// The 0 to 0 range is not a limit on the wipe ID: Bounded lets enumerations through unclamped.
constexpr EffectParameterInfo kWipeID{kWipeIDAtom, K::Enumeration, false, false, 0, 0, 1, 1, "Wipe", ""};
constexpr EffectParameterInfo kSoft{kWipeSoftEdgeAtom, K::Enumeration, false, false, 0, 1, 1, 1, "Soft edge", ""};
constexpr EffectParameterInfo kBorderWidth{kWipeBorderWidthAtom, K::Fixed, false, false, 0, 20, 0.5, 1, "Border width", ""};
constexpr EffectParameterInfo kBorderColor{kWipeBorderColorAtom, K::Color, false, false, 0, 0, 0, 1, "Border color", ""};
constexpr EffectParameterInfo kHRepeat{kWipeHorizontalRepeatAtom, K::Whole, false, false, 1, 16, 1, 1, "Horizontal repeat", ""};
constexpr EffectParameterInfo kVRepeat{kWipeVerticalRepeatAtom, K::Whole, false, false, 1, 16, 1, 1, "Vertical repeat", ""};
constexpr EffectParameterInfo kZoomVariant{kZoomVariantAtom, K::Enumeration, false, false, kZoomIn, kZoomOut, 1, 1, "Zoom", ""};
constexpr EffectParameterInfo kZoomX{kEffectCentreXAtom, K::Fixed, false, false, -1, 1, 0.05, 1, "Horizontal center", ""};
constexpr EffectParameterInfo kZoomY{kEffectCentreYAtom, K::Fixed, false, false, -1, 1, 0.05, 1, "Vertical center", ""};
constexpr EffectParameterInfo kZoomDistance{kZoomDistanceAtom, K::Fixed, false, false, 1, 16, 0.25, 1, "Magnification", "×"};
// The colour entries are tweens whose start the dialog does not offer; only the end value is the
// user's to set.
constexpr EffectParameterInfo kHue{kHueAtom, K::Whole, true, false, -180, 180, 1, 1, "Hue", "°"};
constexpr EffectParameterInfo kSaturation{kSaturationAtom, K::Whole, true, false, 0, 200, 1, 1, "Saturation", "%"};
constexpr EffectParameterInfo kLightness{kLightnessAtom, K::Whole, true, false, 0, 200, 1, 1, "Lightness", "%"};
constexpr EffectParameterInfo kBrightness{kBrightnessAtom, K::Whole, true, false, -100, 100, 1, 1, "Brightness", ""};
constexpr EffectParameterInfo kContrast{kContrastAtom, K::Whole, true, false, -100, 100, 1, 1, "Contrast", ""};

// The order within each array is the order in which the atoms are written and in which
// ImageCodecGetParameterList numbers its entries.
constexpr std::array kCrossFadeAtoms{kPercent};
constexpr std::array kSlideAtoms{kPercent, kAngle};
constexpr std::array kExplodeAtoms{kPercent, kExplodeX, kExplodeY};
constexpr std::array kWipeAtoms{kPercent, kWipeID, kSoft, kBorderWidth, kBorderColor, kHRepeat, kVRepeat};
constexpr std::array kZoomAtoms{kPercent, kZoomVariant, kZoomX, kZoomY, kZoomDistance};
// There is no percent entry for the two colour effects, so their percent stays at its default on
// reading and is not written.
constexpr std::array kHSLAtoms{kHue, kSaturation, kLightness};
constexpr std::array kBrightnessContrastAtoms{kBrightness, kContrast};

constexpr double kFixedScale = 65536.0;
constexpr double kUnsetZoomDistance = 2;

// Fixed values carry 16 fraction bits: a raw 32768 gives 0.5. The other kinds are plain integers.
double Decode(const EffectParameterInfo& info, SInt32 raw)
{
    return info.kind == K::Fixed ? raw / kFixedScale : double(raw);
}

// Inverse of Decode, rounding to the nearest raw unit. The clamp is done in 64 bits before
// narrowing, so a Fixed 40000, which scales to 2621440000, becomes the largest SInt32 instead of
// wrapping negative.
SInt32 Encode(const EffectParameterInfo& info, double value)
{
    const double scaled = info.kind == K::Fixed ? value * kFixedScale : value;
    return SInt32(std::clamp<SInt64>(std::llround(scaled), SInt64(std::numeric_limits<SInt32>::min()),
                             SInt64(std::numeric_limits<SInt32>::max())));
}

// A read value brought into the range the effect can show.
double Bounded(const EffectParameterInfo& info, double v)
{
    // This has to come before the clamp, which would turn a 0 into the minimum magnification of 1
    // rather than 2.
    if (info.atom == kZoomDistanceAtom && v <= 0)
        return kUnsetZoomDistance; // a record that never set it
    // Enumerations and angles keep their value even outside the table's range, so an angle of 450
    // stays 450.
    if (info.kind == K::Enumeration || info.atom == kEffectAngleAtom || !std::isfinite(v))
        return std::isfinite(v) ? v : info.minimum;
    // A saturation of 300, for instance, comes back as 200.
    return std::clamp(v, info.minimum, info.maximum);
}

// Fills one field of p from the first atom of the entry's type. On false p is untouched, which is
// how a missing or malformed atom leaves the default in place.
bool ReadValue(const QTAtomReader& reader, QTAtom parent, const EffectParameterInfo& info, EffectParameters& p)
{
    const QTAtom atom = reader.FindChildByIndex(parent, info.atom, 1);
    if (atom == 0)
        return false;
    SInt32 size = 0;
    if (info.kind == K::Color) {
        const UInt8* data = reader.Data(atom, size);
        if (data == nullptr || size != 6)
            return false;
        p.borderColor = LoadRGB(data);
        return true;
    }
    SInt32 start = 0;
    SInt32 end = 0;
    if (!GetTweenAtom(reader, atom, start, end))
        return false;
    // Both ends are bounded separately. A plain atom gives the same number twice, and fields that
    // cannot tween take the end.
    SetEffectValue(p, info.atom, {Bounded(info, Decode(info, start)), Bounded(info, Decode(info, end))});
    return true;
}

// Writes one parameter as an atom with ID 1. Fields that cannot tween come from GetEffectValue
// with equal ends, so InsertTweenAtom stores them as 4 plain bytes.
OSErr InsertValue(QTAtomContainer c, const EffectParameterInfo& info, const EffectParameters& p)
{
    if (info.kind == K::Color) {
        UInt8 bytes[6];
        StoreRGB(bytes, p.borderColor);
        return QTInsertChild(c, kParentAtomIsContainer, info.atom, 1, 0, sizeof bytes, bytes, nullptr);
    }
    const EffectTween v = GetEffectValue(p, info.atom);
    return InsertTweenAtom(c, info.atom, 1, Encode(info, v.start), Encode(info, v.end));
}

// Removes the atoms of this type under the root whatever their IDs. It asks for index 1 each time
// because the next atom moves up after a removal; returning on an error also keeps the loop from
// finding the same atom forever.
OSErr RemoveAll(QTAtomContainer c, QTAtomType type)
{
    while (const QTAtom atom = QTFindChildByIndex(c, kParentAtomIsContainer, type, 1, nullptr)) {
        if (const OSErr err = QTRemoveAtom(c, atom))
            return err;
    }
    return noErr;
}

} // namespace

// The spans point into constants that last as long as the program, so callers may keep them.
// Effect types that share a table differ only in their type code here.
std::span<const EffectParameterInfo> EffectParameterAtoms(OSType type)
{
    switch (type) {
    case kCrossFadeEffect: return kCrossFadeAtoms;
    case kSlideEffect: return kSlideAtoms;
    case kExplodeEffect:
    case kImplodeEffect: return kExplodeAtoms;
    case kEdgeWipeEffect:
    case kIrisWipeEffect:
    case kRadialWipeEffect:
    case kMatrixWipeEffect: return kWipeAtoms;
    case kZoomEffect: return kZoomAtoms;
    case kHSLBalanceEffect: return kHSLAtoms;
    case kBrightnessContrastEffect: return kBrightnessContrastAtoms;
    default: return {};
    }
}

EffectParameters ReadEffectParameters(const QTAtomReader& reader, QTAtom parent, OSType type)
{
    SInt32 size = 0;
    // The type must be final before the next two steps, since it selects both the defaults and the
    // table. A 'what' atom that is not exactly 4 bytes is ignored and the caller's type stands.
    if (const UInt8* what = reader.Data(reader.FindChildByIndex(parent, kEffectWhatAtom, 1), size); what && size == 4)
        type = LoadU32(what);
    EffectParameters p = EffectParameters::Defaults(type);
    // The result of ReadValue is deliberately unused: a failed read means the default stays.
    for (const EffectParameterInfo& info : EffectParameterAtoms(type))
        ReadValue(reader, parent, info, p);
    return p;
}

// Only atoms named in this type's table, and 'what', are replaced; others in the container stay.
// Once a step fails, the remaining ones are skipped and the first error is returned.
OSErr WriteEffectParameters(QTAtomContainer container, const EffectParameters& params)
{
    const auto atoms = EffectParameterAtoms(params.type);
    OSErr err = RemoveAll(container, kEffectWhatAtom);
    // Clearing comes before any insertion, because the new atoms use ID 1 and an old one with that
    // ID would be in the way.
    for (const EffectParameterInfo& info : atoms) {
        if (err == noErr)
            err = RemoveAll(container, info.atom);
    }
    if (err != noErr)
        return err;
    UInt8 what[4];
    StoreU32(what, params.type);
    err = QTInsertChild(container, kParentAtomIsContainer, kEffectWhatAtom, 1, 0, sizeof what, what, nullptr);
    for (const EffectParameterInfo& info : atoms) {
        if (err == noErr)
            err = InsertValue(container, info, params);
    }
    return err;
}

bool GetTweenAtom(const QTAtomReader& reader, QTAtom atom, SInt32& start, SInt32& end)
{
    if (atom == 0)
        return false;
    SInt32 size = 0;
    // A 'data' child marks the tween form. If it is there with a size other than 8, the read fails
    // rather than falling back to the plain form.
    if (const QTAtom tweenData = reader.FindChildByIndex(atom, kTweenDataAtom, 1)) {
        const UInt8* data = reader.Data(tweenData, size);
        if (data == nullptr || size != 8)
            return false;
        start = LoadS32(data);
        end = LoadS32(data + 4);
        return true;
    }
    const UInt8* data = reader.Data(atom, size);
    if (data == nullptr || size != 4)
        return false;
    start = end = LoadS32(data);
    return true;
}

bool GetTweenAtom(QTAtomContainer container, QTAtom atom, SInt32& start, SInt32& end)
{
    return container != nullptr && GetTweenAtom(QTAtomReader(container), atom, start, end);
}

OSErr InsertTweenAtom(QTAtomContainer container, QTAtomType type, QTAtomID id, SInt32 start, SInt32 end)
{
    // Equal ends need no children: start and end both 65536 become one atom holding those 4 bytes,
    // which GetTweenAtom reads back as the same pair.
    if (start == end) {
        UInt8 bytes[4];
        StoreS32(bytes, start);
        return QTInsertChild(container, kParentAtomIsContainer, type, id, 0, sizeof bytes, bytes, nullptr);
    }
    // The outer atom carries no data of its own; its handle is the parent for the kind and the two
    // values.
    QTAtom tween = 0;
    if (const OSErr err = QTInsertChild(container, kParentAtomIsContainer, type, id, 0, 0, nullptr, &tween))
        return err;
    UInt8 kind[4];
    StoreS32(kind, kTweenTypeFixed);
    if (const OSErr err = QTInsertChild(container, tween, kTweenTypeAtom, 0, 0, sizeof kind, kind, nullptr))
        return err;
    UInt8 data[8];
    StoreS32(data, start);
    StoreS32(data + 4, end);
    return QTInsertChild(container, tween, kTweenDataAtom, 1, 0, sizeof data, data, nullptr);
}

// Must cover the same atoms as SetEffectValue, and each table entry except the colour needs a case
// in both. An atom without one reads as a default EffectTween.
EffectTween GetEffectValue(const EffectParameters& p, QTAtomType atom)
{
    const auto plain = [](double v) { return EffectTween{v, v}; };
    switch (atom) {
    case kEffectPercentAtom: return p.percent;
    case kEffectAngleAtom: return p.angle;
    case kEffectCentreXAtom: return p.centreX;
    case kEffectCentreYAtom: return p.centreY;
    case kWipeIDAtom: return plain(p.wipeID);
    case kWipeSoftEdgeAtom: return plain(p.softEdge ? 1 : 0);
    case kWipeBorderWidthAtom: return plain(p.borderWidth);
    case kWipeHorizontalRepeatAtom: return plain(p.horizontalRepeat);
    case kWipeVerticalRepeatAtom: return plain(p.verticalRepeat);
    case kZoomVariantAtom: return plain(p.zoomVariant);
    case kZoomDistanceAtom: return plain(p.zoomDistance);
    case kHueAtom: return p.hue;
    case kSaturationAtom: return p.saturation;
    case kLightnessAtom: return p.lightness;
    case kBrightnessAtom: return p.brightness;
    case kContrastAtom: return p.contrast;
    default: return {};
    }
}

// Fields that hold a single value take the tween's end, so a pair of 1 and 3 for the horizontal
// repeat sets 3. Atoms without a case change nothing.
void SetEffectValue(EffectParameters& p, QTAtomType atom, EffectTween v)
{
    // Rounds halves away from zero, so 2.5 becomes 3, and limits the result before it is narrowed
    // to 32 bits.
    const auto whole = [](double d) {
        return SInt32(std::clamp<SInt64>(std::llround(d), SInt64(std::numeric_limits<SInt32>::min()),
                                 SInt64(std::numeric_limits<SInt32>::max())));
    };
    switch (atom) {
    case kEffectPercentAtom: p.percent = v; break;
    case kEffectAngleAtom: p.angle = v; break;
    case kEffectCentreXAtom: p.centreX = v; break;
    case kEffectCentreYAtom: p.centreY = v; break;
    case kWipeIDAtom: p.wipeID = whole(v.end); break;
    case kWipeSoftEdgeAtom: p.softEdge = v.end != 0; break;
    case kWipeBorderWidthAtom: p.borderWidth = v.end; break;
    case kWipeHorizontalRepeatAtom: p.horizontalRepeat = whole(v.end); break;
    case kWipeVerticalRepeatAtom: p.verticalRepeat = whole(v.end); break;
    case kZoomVariantAtom: p.zoomVariant = whole(v.end); break;
    case kZoomDistanceAtom: p.zoomDistance = v.end; break;
    case kHueAtom: p.hue = v; break;
    case kSaturationAtom: p.saturation = v; break;
    case kLightnessAtom: p.lightness = v; break;
    case kBrightnessAtom: p.brightness = v; break;
    case kContrastAtom: p.contrast = v; break;
    default: break;
    }
}
