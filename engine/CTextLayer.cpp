#include "engine/CTextLayer.h"

#include "engine/CEngineHost.h"
#include "engine/CTextStyleList.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDText.h"
#include "quickdraw/StTextState.h"
#include "quickdraw/UTextDrawing.h"
#include "streams/LStream.h"
#include "toolbox/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Insets of the three bands from the left edge (the right one is the same for all); they do
// not scale with the drawing.
constexpr SInt32 kHeadInset = 36;
constexpr SInt32 kSubheadInset = 72;
constexpr SInt32 kBodyInset = 108;
constexpr SInt32 kRightInset = 36;
constexpr SInt64 kMinTextSize = 2;
// Offsets past this move a part off any drawing.
constexpr SInt64 kOffsetLimit = 2 * kMaxCoordinate;
constexpr char kReturn = '\r';

struct DrawScale {
    double text;   // the text size's factor
    double h;      // the offsets' factors
    double v;
};

Rect MakeRect(SInt64 top, SInt64 left, SInt64 bottom, SInt64 right)
{
    return Rect{ClampCoordinate(top), ClampCoordinate(left), ClampCoordinate(bottom), ClampCoordinate(right)};
}

Rect Band(const Rect& r, SInt32 top, SInt32 bottom, SInt32 leftInset)
{
    return MakeRect(top, SInt32(r.left) + leftInset, bottom, SInt32(r.right) - kRightInset);
}

// Columns of the 3 x 3 grid: left (the system's default), centre, right.
SInt16 Justification(SInt16 position)
{
    switch (position) {
    case 1: case 4: case 7: return teCenter;
    case 2: case 5: case 8: return teFlushRight;
    default: return teFlushDefault;
    }
}

// Rows of the grid: the top of text that high at the band's top, middle or bottom.
SInt32 PlacedTop(const Rect& band, SInt16 position, SInt32 textHeight)
{
    if (position >= 3 && position <= 5)
        return band.top + band.Height() / 2 - textHeight / 2;
    if (position >= 6 && position <= 8)
        return band.bottom - textHeight;
    return band.top;
}

// v x scale truncated toward zero, kept within [low, high]; a scale that is not a number counts as 0.
SInt64 Scaled(SInt32 v, double scale, SInt64 low, SInt64 high)
{
    const double x = std::isnan(scale) ? 0.0 : std::trunc(double(v) * scale);
    return SInt64(std::clamp(x, double(low), double(high)));
}

void ApplyStyle(const MyTextStyle& style, double scale)
{
    TextFont(GetFNum(style.fontName.ToString()));
    TextSize(SInt16(Scaled(style.size, scale, kMinTextSize, kMaxCoordinate)));
    TextFace(Style(style.face));
    RGBForeColor(&style.color);
}

// Draws one part (heading, subheading or body: they share these fields) in its band.
template <typename Part>
void DrawPart(const Part& part, std::string_view text, const Rect& band, const DrawScale& scale,
              const CTextStyleList& styles)
{
    MyTextStyle style;
    styles.GetTextStyleByName(Str255(part.styleName), style);
    ApplyStyle(style, scale.text);
    FontInfo info;
    GetFontInfo(&info);
    const SInt32 lines = 1 + SInt32(std::count(text.begin(), text.end(), kReturn));
    const SInt32 lineHeight = info.ascent + info.descent + info.leading;
    const SInt64 top = PlacedTop(band, part.position, lineHeight * lines);
    const SInt64 dh = Scaled(part.hOffset, scale.h, -kOffsetLimit, kOffsetLimit);
    const SInt64 dv = Scaled(part.vOffset, scale.v, -kOffsetLimit, kOffsetLimit);
    const Rect box = MakeRect(top + dv, band.left + dh, band.bottom + dv, band.right + dh);
    UTextDrawing::DrawWithJustification(text.data(), SInt32(text.size()), box, Justification(part.position), true);
}

} // namespace

CTextLayer::CTextLayer(CEngineHost* app)
    : mApp(app)
{
}

void CTextLayer::SetData(TextLayerRec&& rec)
{
    std::string body = std::move(rec.bodyText);
    rec.bodyText.clear();
    mRec = std::move(rec);
    mRec.SetBodyText(std::move(body));
}

std::string CTextLayer::BulletedText(std::string_view body, UInt8 bulletChar)
{
    const std::string raw(1, char(bulletChar));
    const std::string bullet = (TextEncoding::IsValidUTF8(body) ? TextEncoding::MacRomanToUTF8(raw) : raw) + ' ';
    std::string out;
    out.reserve(body.size() * 2);
    bool lineStart = true;
    for (char c : body) {
        if (lineStart && c != kReturn)
            out += bullet;
        out += c;
        lineStart = c == kReturn;
    }
    return out;
}

void CTextLayer::DrawText(const Rect& r, double sx, double sy) const
{
    StTextState textState;
    const DrawScale scale{sx == 1.0 && sy == 1.0 ? 1.0 : std::min(sx, sy), sx, sy};
    const CTextStyleList noStyles;
    const CTextStyleList& styles = mApp ? *mApp->GetTextStyleList() : noStyles;
    const SInt32 g = r.Height() / 5;
    if (mRec.head.enabled)
        DrawPart(mRec.head, mRec.head.text.Bytes(), Band(r, r.top, r.top + g, kHeadInset), scale, styles);
    if (mRec.subhead.enabled)
        DrawPart(mRec.subhead, mRec.subhead.text.Bytes(), Band(r, r.top + g, r.top + 2 * g, kSubheadInset), scale,
                 styles);
    if (mRec.body.enabled && !mRec.bodyText.empty()) {
        const bool bullets = mRec.body.bulletsOff == 0 && mRec.body.bulletChar != 0;
        const std::string text = bullets ? BulletedText(mRec.bodyText, mRec.body.bulletChar) : mRec.bodyText;
        DrawPart(mRec.body, text, Band(r, r.top + 2 * g, r.bottom, kBodyInset), scale, styles);
    }
}

SInt32 CTextLayer::GetWriteSize() const
{
    return SInt32(TextLayerRec::kStoredSize) + SInt32(mRec.bodyText.size());
}

void CTextLayer::Save(LStream& stream) const
{
    std::vector<UInt8> block(TextLayerRec::kStoredSize);
    mRec.Store(block.data());
    block.insert(block.end(), mRec.bodyText.begin(), mRec.bodyText.end());
    stream.WriteBlock(block.data(), SInt32(block.size()));
}

void CTextLayer::Read(LStream& stream, SInt32 byteCount)
{
    std::vector<UInt8> record(TextLayerRec::kStoredSize);
    stream.ReadBlock(record.data(), SInt32(record.size()));
    mRec = TextLayerRec::Load(record.data());
    const SInt32 room = std::max<SInt32>(byteCount - SInt32(TextLayerRec::kStoredSize), 0);
    const SInt32 length = std::clamp<SInt32>(TextLayerRec::StoredBodyLength(record.data()), 0, room);
    std::string body(static_cast<std::size_t>(length), '\0');
    stream.ReadBlock(body.data(), length);
    mRec.SetBodyText(std::move(body));
}
