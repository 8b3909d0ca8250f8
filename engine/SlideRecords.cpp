#include "engine/SlideRecords.h"

#include "engine/RecordBytes.h"
#include "toolbox/TextEncoding.h"

#include <algorithm>
#include <cstring>

using namespace RecordBytes;

bool IsSMPTEEffect(OSType type)
{
    return type == kEffectSMPTE || type == kEffectSMPTE2 || type == kEffectSMPTE3 || type == kEffectSMPTE4;
}

// --- MyEffectParamsRec --------------------------------------------------------------------

void MyEffectParamsRec::Store(UInt8* out) const
{
    std::memset(out, 0, kStoredSize);
    PutU32(out + 0, type);
    PutU32(out + 4, randomPick);
    PutS32(out + 8, percentStart);
    PutS32(out + 12, percentEnd);
    PutS32(out + 16, p1);
    PutS32(out + 20, type == kEffectPlugIn ? 0 : p2);
    PutS32(out + 24, p3);
    PutS32(out + 28, p4);
    PutRGB(out + 32, borderColor);
    out[38] = softEdge;
}

MyEffectParamsRec MyEffectParamsRec::Load(const UInt8* in)
{
    MyEffectParamsRec r;
    r.type = GetU32(in + 0);
    r.randomPick = GetU32(in + 4);
    r.percentStart = GetS32(in + 8);
    r.percentEnd = GetS32(in + 12);
    r.p1 = GetS32(in + 16);
    r.p2 = r.type == kEffectPlugIn ? 0 : GetS32(in + 20);
    r.p3 = GetS32(in + 24);
    r.p4 = GetS32(in + 28);
    r.borderColor = GetRGB(in + 32);
    r.softEdge = in[38];
    return r;
}

// --- ImageTransData -----------------------------------------------------------------------

ImageTransData ImageTransData::LoadTableRecord(const UInt8* in)
{
    ImageTransData d;
    d.name.AssignStored(in, 32);
    d.type = GetU32(in + 32);
    d.iconID = GetS16(in + 36);
    for (std::size_t i = 0; i < kWordCount; ++i)
        d.words[i] = GetS32(in + kFirstWord + 4 * i);
    d.color = GetRGB(in + 80);
    return d;
}

// --- Text layer ---------------------------------------------------------------------------

void TextStyleHead::Store(UInt8* out) const
{
    std::memset(out, 0, kStoredSize);
    out[0] = enabled;
    out[1] = ownStyle;
    PutS16(out + 2, reserved2);
    styleName.StoreTo(out + 4);
    PutS16(out + 36, position);
    PutS16(out + 38, hOffset);
    PutS16(out + 40, vOffset);
    PutS16(out + 42, reserved42);
    text.StoreTo(out + 44);
}

TextStyleHead TextStyleHead::Load(const UInt8* in)
{
    TextStyleHead h;
    h.enabled = in[0];
    h.ownStyle = in[1];
    h.reserved2 = GetS16(in + 2);
    h.styleName.AssignStored(in + 4, 32);
    h.position = GetS16(in + 36);
    h.hOffset = GetS16(in + 38);
    h.vOffset = GetS16(in + 40);
    h.reserved42 = GetS16(in + 42);
    h.text.AssignStored(in + 44, 64);
    return h;
}

void TextStyleBody::Store(UInt8* out, SInt16 bodyLength) const
{
    std::memset(out, 0, kStoredSize);
    out[0] = enabled;
    out[1] = bulletsOff;
    out[2] = bulletChar;
    out[3] = ownStyle;
    styleName.StoreTo(out + 4);
    PutS16(out + 36, position);
    PutS16(out + 38, hOffset);
    PutS16(out + 40, vOffset);
    PutS16(out + 42, bodyLength);
}

TextStyleBody TextStyleBody::Load(const UInt8* in)
{
    TextStyleBody b;
    b.enabled = in[0];
    b.bulletsOff = in[1];
    b.bulletChar = in[2];
    b.ownStyle = in[3];
    b.styleName.AssignStored(in + 4, 32);
    b.position = GetS16(in + 36);
    b.hOffset = GetS16(in + 38);
    b.vOffset = GetS16(in + 40);
    return b;
}

void TextLayerRec::SetBodyText(std::string text)
{
    text.resize(TextEncoding::CutLength(text, kMaxBodyLength));
    bodyText = std::move(text);
}

void TextLayerRec::Store(UInt8* out) const
{
    std::memcpy(out, reserved.data(), reserved.size());
    head.Store(out + 16);
    subhead.Store(out + 124);
    const auto length = std::min(bodyText.size(), kMaxBodyLength);
    body.Store(out + 232, static_cast<SInt16>(length));
}

TextLayerRec TextLayerRec::Load(const UInt8* in)
{
    TextLayerRec r;
    std::memcpy(r.reserved.data(), in, r.reserved.size());
    r.head = TextStyleHead::Load(in + 16);
    r.subhead = TextStyleHead::Load(in + 124);
    r.body = TextStyleBody::Load(in + 232);
    return r;
}

SInt16 TextLayerRec::StoredBodyLength(const UInt8* in)
{
    return GetS16(in + 232 + 42);
}

// --- ChromatoneSet, MyTextStyle -----------------------------------------------------------

void ChromatoneSet::Store(UInt8* out) const
{
    PutS32(out + 0, redInstrument);
    PutS32(out + 4, blueInstrument);
    PutS32(out + 8, greenInstrument);
    PutS32(out + 12, sensitivity);
    PutS32(out + 16, tolerance);
    PutS32(out + 20, key);
    PutS32(out + 24, scale);
}

ChromatoneSet ChromatoneSet::Load(const UInt8* in)
{
    ChromatoneSet c;
    c.redInstrument = GetS32(in + 0);
    c.blueInstrument = GetS32(in + 4);
    c.greenInstrument = GetS32(in + 8);
    c.sensitivity = GetS32(in + 12);
    c.tolerance = GetS32(in + 16);
    c.key = GetS32(in + 20);
    c.scale = GetS32(in + 24);
    return c;
}

void MyTextStyle::Store(UInt8* out) const
{
    std::memset(out, 0, kStoredSize);
    name.StoreTo(out);
    fontName.StoreTo(out + 32);
    PutS16(out + 96, size);
    PutU16(out + 98, face);
    PutS32(out + 100, reserved);
    PutRGB(out + 104, color);
}

MyTextStyle MyTextStyle::Load(const UInt8* in)
{
    MyTextStyle s;
    s.name.AssignStored(in, 32);
    s.fontName.AssignStored(in + 32, 64);
    s.size = GetS16(in + 96);
    s.face = GetU16(in + 98);
    s.reserved = GetS32(in + 100);
    s.color = GetRGB(in + 104);
    return s;
}

// --- TransStatus, ImageLinkRec, ScoreRec --------------------------------------------------

void TransStatus::Store(UInt8* out) const
{
    out[0] = flipHorizontal;
    out[1] = flipVertical;
    out[2] = static_cast<UInt8>(rotation);
    out[3] = reserved;
}

TransStatus TransStatus::Load(const UInt8* in)
{
    return {in[0], in[1], static_cast<SInt8>(in[2]), in[3]};
}

OSType ImageLinkRec::GetTargetCommand() const
{
    return GetU32(target.data());
}

void ImageLinkRec::SetTargetCommand(OSType command)
{
    target.fill(0);
    PutU32(target.data(), command);
}

Str255 ImageLinkRec::GetTargetFileName() const
{
    Str255 name;
    name.AssignStored(target.data(), target.size());
    return name;
}

void ImageLinkRec::SetTargetFileName(const Str255& name)
{
    name.StoreTo(target.data(), target.size());
}

SInt16 ImageLinkRec::GetTargetSlide() const
{
    return GetS16(target.data());
}

void ImageLinkRec::SetTargetSlide(SInt16 slide)
{
    target.fill(0);
    PutS16(target.data(), slide);
}

void ImageLinkRec::Store(UInt8* out) const
{
    PutU32(out + 0, recordSize);
    PutS16(out + 4, kind);
    PutU16(out + 6, reserved6);
    std::memcpy(out + 8, target.data(), target.size());
    PutS16(out + 264, shape);
    PutS16(out + 266, reserved266);
    PutRect(out + 268, area);
    std::memcpy(out + 276, reserved276.data(), reserved276.size());
}

ImageLinkRec ImageLinkRec::Load(const UInt8* in)
{
    ImageLinkRec r;
    r.recordSize = GetU32(in + 0);
    r.kind = GetS16(in + 4);
    r.reserved6 = GetU16(in + 6);
    std::memcpy(r.target.data(), in + 8, r.target.size());
    r.shape = GetS16(in + 264);
    r.reserved266 = GetS16(in + 266);
    r.area = GetRect(in + 268);
    std::memcpy(r.reserved276.data(), in + 276, r.reserved276.size());
    return r;
}

SInt32 ScoreRec::Total() const
{
    SInt32 total = 0;
    for (SInt8 s : scores)
        total += s;
    return total;
}

void ScoreRec::Store(UInt8* out) const
{
    out[0] = scored;
    std::memcpy(out + 1, reserved1.data(), reserved1.size());
    for (std::size_t i = 0; i < kCriteria; ++i)
        out[4 + i] = static_cast<UInt8>(scores[i]);
    std::memcpy(out + 9, reserved9.data(), reserved9.size());
}

ScoreRec ScoreRec::Load(const UInt8* in)
{
    ScoreRec s;
    s.scored = in[0];
    std::memcpy(s.reserved1.data(), in + 1, s.reserved1.size());
    for (std::size_t i = 0; i < kCriteria; ++i)
        s.scores[i] = static_cast<SInt8>(in[4 + i]);
    std::memcpy(s.reserved9.data(), in + 9, s.reserved9.size());
    return s;
}
