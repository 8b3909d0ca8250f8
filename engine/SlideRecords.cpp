/*
 * Converts the records of a slide or set between structs and fixed-size stored images, each Store
 * paired with a Load that uses the same offsets. Buffers carry no length, so the caller provides
 * at least kStoredSize bytes (kTableRecordSize for a transition table entry). Records with unnamed
 * bytes are cleared before their fields are written, which keeps stale memory out of the file.
 * Body text is the exception to the fixed layout: its record holds only the length, and the caller
 * moves the text itself.
 */
#include "engine/SlideRecords.h"

#include "toolbox/ByteOrder.h"
#include "toolbox/TextEncoding.h"

#include <algorithm>
#include <cstring>

bool IsSMPTEEffect(OSType type)
{
    return type == kEffectSMPTE || type == kEffectSMPTE2 || type == kEffectSMPTE3 || type == kEffectSMPTE4;
}

void MyEffectParamsRec::Store(UInt8* out) const
{
    // Byte 39 belongs to no field, so only this clearing gives it a defined value.
    std::memset(out, 0, kStoredSize);
    StoreU32(out + 0, type);
    StoreU32(out + 4, randomPick);
    StoreS32(out + 8, percentStart);
    StoreS32(out + 12, percentEnd);
    StoreS32(out + 16, p1);
    StoreS32(out + 20, type == kEffectPlugIn ? 0 : p2);
    StoreS32(out + 24, p3);
    StoreS32(out + 28, p4);
    StoreRGB(out + 32, borderColor);
    out[38] = softEdge;
}

MyEffectParamsRec MyEffectParamsRec::Load(const UInt8* in)
{
    MyEffectParamsRec r;
    r.type = LoadU32(in + 0);
    r.randomPick = LoadU32(in + 4);
    r.percentStart = LoadS32(in + 8);
    r.percentEnd = LoadS32(in + 12);
    r.p1 = LoadS32(in + 16);
    // The type has to be loaded before this line, since it decides whether the stored p2 counts.
    // Dropping it for a plug-in keeps a stale in-memory value from coming back out of a file.
    r.p2 = r.type == kEffectPlugIn ? 0 : LoadS32(in + 20);
    r.p3 = LoadS32(in + 24);
    r.p4 = LoadS32(in + 28);
    r.borderColor = LoadRGB(in + 32);
    r.softEdge = in[38];
    return r;
}

// Fills only what the table holds; plugInIcon and defaultOptionData stay empty. Bytes 38, 39, 86
// and 87 are skipped.
ImageTransData ImageTransData::LoadTableRecord(const UInt8* in)
{
    ImageTransData d;
    d.name.AssignStored(in, 32);
    d.type = LoadU32(in + 32);
    d.iconID = LoadS16(in + 36);
    // Index i matches Word's arithmetic: offset 44 is read into words[1], and Word(44) computes
    // (44 - 40) / 4 = 1.
    for (std::size_t i = 0; i < kWordCount; ++i)
        d.words[i] = LoadS32(in + kFirstWord + 4 * i);
    d.color = LoadRGB(in + 80);
    return d;
}

void TextStyleHead::Store(UInt8* out) const
{
    std::memset(out, 0, kStoredSize);
    out[0] = enabled;
    out[1] = ownStyle;
    StoreS16(out + 2, reserved2);
    styleName.StoreTo(out + 4);
    StoreS16(out + 36, position);
    StoreS16(out + 38, hOffset);
    StoreS16(out + 40, vOffset);
    StoreS16(out + 42, reserved42);
    text.StoreTo(out + 44);
}

TextStyleHead TextStyleHead::Load(const UInt8* in)
{
    TextStyleHead h;
    h.enabled = in[0];
    h.ownStyle = in[1];
    h.reserved2 = LoadS16(in + 2);
    h.styleName.AssignStored(in + 4, 32);
    h.position = LoadS16(in + 36);
    h.hOffset = LoadS16(in + 38);
    h.vOffset = LoadS16(in + 40);
    h.reserved42 = LoadS16(in + 42);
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
    StoreS16(out + 36, position);
    StoreS16(out + 38, hOffset);
    StoreS16(out + 40, vOffset);
    // The length comes from the layer because this part doesn't own the text. The clearing above
    // leaves the pointer field at 44 to 47 zero.
    StoreS16(out + 42, bodyLength);
}

// The length at 42 isn't kept here; TextLayerRec::StoredBodyLength reads it from the whole layer
// record.
TextStyleBody TextStyleBody::Load(const UInt8* in)
{
    TextStyleBody b;
    b.enabled = in[0];
    b.bulletsOff = in[1];
    b.bulletChar = in[2];
    b.ownStyle = in[3];
    b.styleName.AssignStored(in + 4, 32);
    b.position = LoadS16(in + 36);
    b.hOffset = LoadS16(in + 38);
    b.vOffset = LoadS16(in + 40);
    return b;
}

void TextLayerRec::SetBodyText(std::string text)
{
    // CutLength picks the cut so that a multi-byte character at the limit is dropped whole, which
    // can leave the text slightly shorter than 2048 bytes.
    text.resize(TextEncoding::CutLength(text, kMaxBodyLength));
    bodyText = std::move(text);
}

void TextLayerRec::Store(UInt8* out) const
{
    // The parts follow one another: 16 + 108 = 124, 124 + 108 = 232, 232 + 48 = 280.
    std::memcpy(out, reserved.data(), reserved.size());
    head.Store(out + 16);
    subhead.Store(out + 124);
    // bodyText is public and can be set without SetBodyText, so the length is capped again, which
    // also keeps it within SInt16. A 3000-byte text is recorded as 2048, and the caller must then
    // write exactly that many bytes after the record.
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
    // 232 is where the body part starts and 42 its length field, so this reads offset 274. The
    // value is returned signed and as stored, without applying kMaxBodyLength.
    return LoadS16(in + 232 + 42);
}

void ChromatoneSet::Store(UInt8* out) const
{
    StoreS32(out + 0, redInstrument);
    // Blue sits at 4 and green at 8; Load relies on the same order.
    StoreS32(out + 4, blueInstrument);
    StoreS32(out + 8, greenInstrument);
    StoreS32(out + 12, sensitivity);
    StoreS32(out + 16, tolerance);
    StoreS32(out + 20, key);
    StoreS32(out + 24, scale);
}

ChromatoneSet ChromatoneSet::Load(const UInt8* in)
{
    ChromatoneSet c;
    c.redInstrument = LoadS32(in + 0);
    c.blueInstrument = LoadS32(in + 4);
    c.greenInstrument = LoadS32(in + 8);
    c.sensitivity = LoadS32(in + 12);
    c.tolerance = LoadS32(in + 16);
    c.key = LoadS32(in + 20);
    c.scale = LoadS32(in + 24);
    return c;
}

void MyTextStyle::Store(UInt8* out) const
{
    // The colour ends at 110, so the last two bytes of the record get their zeros here.
    std::memset(out, 0, kStoredSize);
    name.StoreTo(out);
    fontName.StoreTo(out + 32);
    StoreS16(out + 96, size);
    StoreU16(out + 98, face);
    StoreS32(out + 100, reserved);
    StoreRGB(out + 104, color);
}

MyTextStyle MyTextStyle::Load(const UInt8* in)
{
    MyTextStyle s;
    s.name.AssignStored(in, 32);
    s.fontName.AssignStored(in + 32, 64);
    s.size = LoadS16(in + 96);
    s.face = LoadU16(in + 98);
    s.reserved = LoadS32(in + 100);
    s.color = LoadRGB(in + 104);
    return s;
}

void TransStatus::Store(UInt8* out) const
{
    out[0] = flipHorizontal;
    out[1] = flipVertical;
    out[2] = static_cast<UInt8>(rotation);
    out[3] = reserved;
}

TransStatus TransStatus::Load(const UInt8* in)
{
    // Rotation is signed: -1 is stored as 0xFF, and the cast turns it back into -1 instead of 255.
    return {in[0], in[1], static_cast<SInt8>(in[2]), in[3]};
}

OSType ImageLinkRec::GetTargetCommand() const
{
    // The target bytes are shared by commands, file names and slide numbers. No accessor checks or
    // sets kind, so the caller must keep kind in step with the accessor it uses.
    return LoadU32(target.data());
}

void ImageLinkRec::SetTargetCommand(OSType command)
{
    // Clearing removes the rest of a longer earlier target, such as a file name, which would
    // otherwise be stored and make equal links compare unequal.
    target.fill(0);
    StoreU32(target.data(), command);
}

Str255 ImageLinkRec::GetTargetFileName() const
{
    Str255 name;
    name.AssignStored(target.data(), target.size());
    return name;
}

void ImageLinkRec::SetTargetFileName(const Str255& name)
{
    // The 256 bytes hold a length byte and up to 255 characters, so the longest Str255 fits.
    name.StoreTo(target.data(), target.size());
}

SInt16 ImageLinkRec::GetTargetSlide() const
{
    return LoadS16(target.data());
}

void ImageLinkRec::SetTargetSlide(SInt16 slide)
{
    target.fill(0);
    // Slide 5 becomes the bytes 00 05 at the start of the target, followed by zeros.
    StoreS16(target.data(), slide);
}

void ImageLinkRec::Store(UInt8* out) const
{
    // recordSize is written as held, so a loaded value survives a round trip even if it differs
    // from kStoredSize.
    StoreU32(out + 0, recordSize);
    StoreS16(out + 4, kind);
    StoreU16(out + 6, reserved6);
    std::memcpy(out + 8, target.data(), target.size());
    StoreS16(out + 264, shape);
    StoreS16(out + 266, reserved266);
    StoreRect(out + 268, area);
    std::memcpy(out + 276, reserved276.data(), reserved276.size());
}

ImageLinkRec ImageLinkRec::Load(const UInt8* in)
{
    ImageLinkRec r;
    r.recordSize = LoadU32(in + 0);
    r.kind = LoadS16(in + 4);
    r.reserved6 = LoadU16(in + 6);
    std::memcpy(r.target.data(), in + 8, r.target.size());
    r.shape = LoadS16(in + 264);
    r.reserved266 = LoadS16(in + 266);
    r.area = LoadRect(in + 268);
    std::memcpy(r.reserved276.data(), in + 276, r.reserved276.size());
    return r;
}

// Adds the signed criteria without consulting scored; five values of -128 to 127 give a total from
// -640 to 635.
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
    // The five scores fill bytes 4 to 8, directly before reserved9; a score of -1 is stored as
    // 0xFF.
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
