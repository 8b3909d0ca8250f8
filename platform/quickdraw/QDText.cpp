/*
 * Draws, measures and cuts text using the font state of the current port. Each drawing call
 * becomes a QString, is measured, is rendered through a device painter or as a coverage mask
 * combined with the port's pixels, and then moves the pen by the measured advance. Measuring and
 * cutting use the same rounded width, so they agree with the pen's movement. The font is rebuilt
 * from the port for each call, so a changed setting counts from the next one. Font numbers resolve
 * through a fixed table and a shared map that GetFNum fills on demand.
 */
#include "quickdraw/QDText.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDInternal.h"
#include "quickdraw/QDPorts.h"
#include "toolbox/TextEncoding.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

// Two numbers may share a name. A search by name returns the first row, so "Geneva" gives
// kFontIDGeneva and not applFont, while a search by number finds either.
struct FamilyEntry {
    SInt16 number;
    const char* name;
    QFont::StyleHint hint;
};

// The classic families and what stands in for them here.
constexpr FamilyEntry kClassicFamilies[] = {
    {systemFont, "Charcoal", QFont::SansSerif}, {kFontIDNewYork, "New York", QFont::Serif},
    {kFontIDGeneva, "Geneva", QFont::SansSerif}, {applFont, "Geneva", QFont::SansSerif},
    {kFontIDMonaco, "Monaco", QFont::Monospace}, {kFontIDTimes, "Times", QFont::Serif},
    {kFontIDHelvetica, "Helvetica", QFont::SansSerif}, {kFontIDCourier, "Courier", QFont::Monospace},
};
// Lies above the numbers in the table, so an added family cannot take a classic one's number.
constexpr SInt16 kFirstInstalledNumber = 1024;

// Installed families named by GetFNum, by number.
std::map<SInt16, std::string>& InstalledFamilies()
{
    // Built on first use and kept until the program ends. Entries are added but not removed, which
    // GetFNum relies on when it derives a new number from the size. There is no lock around it.
    static std::map<SInt16, std::string> families;
    return families;
}

QString StoredText(const void* text, SInt16 first, SInt16 count)
{
    // Unusable input becomes an empty string, which measures as zero and draws no glyphs.
    if (!text || count <= 0 || first < 0)
        return {};
    const std::string_view bytes(static_cast<const char*>(text) + first, std::size_t(count));
    return QString::fromStdString(TextEncoding::StoredToUTF8(bytes));
}

QString FromUTF8(std::string_view text)
{
    // The length is passed along, so the view needs no terminating zero.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Outline and shadow faces widen every character.
double FaceExtra(Style face)
{
    // A text that is both outlined and shadowed gains 2 pixels per character.
    return (face & outline ? 1.0 : 0.0) + (face & shadow ? 1.0 : 0.0);
}

// Fonts need a GUI application; without one (a tool, a test that draws no text) text is
// measured by an estimate and not drawn, instead of stopping the program.
bool HasFonts()
{
    // The cast gives null both when there is no application object and when it is one without a
    // GUI.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Without metrics (no fonts) the width is an estimate.
double Advance(const QFont& font, const QFontMetricsF* metrics, Style face, const QString& text)
{
    // `size()` counts UTF-16 units, so a character outside the basic plane counts twice in the
    // estimate and in the face's extra. Ten units at 12 pixels are estimated at 12 * 0.55 * 10 =
    // 66.
    const double advance = metrics ? metrics->horizontalAdvance(text) : font.pixelSize() * 0.55 * double(text.size());
    return advance + FaceExtra(face) * double(text.size());
}

SInt16 PortWidth(const QString& text)
{
    // Builds the font and its metrics anew on each call; code that measures many strings in one
    // font can keep a PortTextWidths instead.
    return QD::PortTextWidths()(text);
}

// The box around the baseline origin that the text's glyphs can touch.
QRect GlyphBox(const QFont& font, SInt16 advance)
{
    const QFontMetrics fm(font);
    // Half the line height leaves room for glyphs that lean or reach past their advance, and the
    // constants for the outline and the offset shadow. An advance of 40 with height 16 gives 40 +
    // 1 + 8 + 3 = 52. A box too small would cut glyph edges, since nothing outside it is rendered.
    const int width = advance + 1 + fm.height() / 2 + 3;
    return QRect(-2, -fm.ascent() - 2, width + 2, fm.ascent() + fm.descent() + 5);
}

// Coverage of the text's glyphs (alpha) within part of its box (baseline origin at 0,0).
QImage GlyphMask(const QFont& font, Style face, const QString& text, const QRect& part)
{
    QImage mask(part.size(), QImage::Format_Alpha8);
    if (mask.isNull())
        return mask;
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Puts the baseline origin at its place within the part: a part starting at (-2, -12) has it
    // at (2, 12) in the mask.
    painter.translate(-part.topLeft());
    // These faces stroke the glyph paths with no brush, which leaves the letters hollow. The
    // shadow is the same stroke, moved by 1.5 pixels.
    if (face & (outline | shadow)) {
        QPainterPath path;
        path.addText(0, 0, font, text);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1.0));
        if (face & shadow)
            painter.drawPath(path.translated(1.5, 1.5));
        painter.drawPath(path);
    } else {
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(QPointF(0, 0), text);
    }
    return mask;
}

// srcCopy text first fills its line's cell with the background colour.
void EraseCell(GrafPort& port, const QFont& font, QPoint atPixel, SInt16 advance)
{
    const QFontMetrics fm(font);
    QD::PaintSource back = QD::BackSource(port);
    // A pattern with no set bits makes patCopy paint the plain background colour, whatever `bkPat`
    // holds.
    back.pattern = Pattern{};
    QD::PaintShape(port, QRegion(atPixel.x(), atPixel.y() - fm.ascent(), advance, fm.ascent() + fm.descent()),
                   patCopy, back);
}

void RenderText(GrafPort& port, const QFont& font, const QString& text, SInt16 advance)
{
    if (const QD::DeviceDrawing device{port}) {
        // The device gets the text itself: its glyphs at the device's resolution.
        const QPoint atPixel = QD::LocalToPixel(port, port.pen.pnLoc);
        // The cell has to be filled before the text is drawn, or it would cover the glyphs.
        if (port.txMode == srcCopy)
            EraseCell(port, font, atPixel, advance);
        device->setFont(font);
        device->setPen(QD::ToQColor(port.foreColor));
        device->drawText(atPixel, text);
        return;
    }
    const QD::Surface surface = QD::DrawSurface(port);
    if (!surface.image || surface.image->isNull() || text.isEmpty() || !HasFonts())
        return;
    const QPoint atPixel = QD::LocalToPixel(port, port.pen.pnLoc);
    if (port.txMode == srcCopy)
        EraseCell(port, font, atPixel, advance);
    const QPoint at = atPixel - surface.origin;
    // Only the visible part of the glyphs is rendered, however large the text.
    const QRegion area = QRegion(GlyphBox(font, advance).translated(at)) & QD::SurfaceClip(port, surface);
    if (area.isEmpty())
        return;
    // Back to coordinates relative to the baseline origin, which GlyphMask expects.
    const QRect part = area.boundingRect().translated(-at);
    const QImage mask = GlyphMask(font, port.txFace, text, part);
    if (mask.isNull())
        return;
    // The background is already in place, so only ink is left to add. srcCopy would also tint with
    // the black source built below, whereas srcOr uses the foreground colour.
    const SInt16 mode = port.txMode == srcCopy ? SInt16(srcOr) : port.txMode;
    const QRgb fore = QD::ToQRgb(port.foreColor);
    const QRgb back = QD::ToQRgb(port.backColor);
    const QRgb weight = QD::ToQRgb(port.opColor);
    // Equals the top-left of the area's bounding rectangle, so each pixel of `area` has a matching
    // pixel in the mask.
    const QPoint maskOrigin = at + part.topLeft();
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(surface.image->scanLine(y));
            // The pointer is shifted left by the mask's origin so that `cov` can be indexed with
            // the surface's x: with an origin of 30, cov[30] is the mask's first byte.
            const uchar* cov = mask.constScanLine(y - maskOrigin.y()) - maskOrigin.x();
            for (int x = r.left(); x <= r.right(); ++x) {
                // Coverage travels as the alpha of a black source, so ApplySourceMode finds a
                // darkness equal to the coverage.
                if (cov[x])
                    line[x] = QD::ApplySourceMode(line[x], qRgba(0, 0, 0, cov[x]), mode, fore, back, weight);
            }
        }
    }
}

void DrawQString(const QString& text)
{
    GrafPort& port = CurrentPort();
    const QD::PortTextWidths measure;
    const SInt16 advance = measure(text);
    // A hidden pen skips only the rendering. The pen still advances, so text that follows lands in
    // the same place either way.
    if (port.pnVisLevel >= 0 || port.GetImpl().recording)
        RenderText(port, measure.Font(), text, advance);
    // Must come after rendering, which reads the pen's location as its baseline.
    Move(advance, 0);
}

} // namespace

namespace QD {

// Lists families in order of preference: one registered by GetFNum, the classic name, then a
// fallback chosen by the style hint. An unknown number gets just the sans-serif fallback.
QFont PortFont(const GrafPort& port)
{
    QFont font;
    QStringList families;
    QFont::StyleHint hint = QFont::SansSerif;
    const auto installed = InstalledFamilies().find(port.txFont);
    if (installed != InstalledFamilies().end())
        families << QString::fromStdString(installed->second);
    for (const auto& entry : kClassicFamilies) {
        if (entry.number == port.txFont) {
            families << QString::fromLatin1(entry.name);
            hint = entry.hint;
        }
    }
    families << (hint == QFont::Serif ? "DejaVu Serif" : hint == QFont::Monospace ? "DejaVu Sans Mono" : "DejaVu Sans");
    font.setFamilies(families);
    font.setStyleHint(hint);
    // A size of zero or below means 12 pixels.
    font.setPixelSize(port.txSize > 0 ? port.txSize : 12);
    font.setBold(port.txFace & bold);
    font.setItalic(port.txFace & italic);
    font.setUnderline(port.txFace & underline);
    // When both bits are set, condense wins.
    if (port.txFace & condense)
        font.setStretch(QFont::SemiCondensed);
    else if (port.txFace & extend)
        font.setStretch(QFont::SemiExpanded);
    return font;
}

// Takes a snapshot of the current port's font and face. Later changes to the port do not reach
// this object.
PortTextWidths::PortTextWidths()
    : mFont(PortFont(CurrentPort()))
    , mFace(CurrentPort().txFace)
{
    if (HasFonts())
        mMetrics.emplace(mFont);
}

SInt16 PortTextWidths::operator()(const QString& text) const
{
    // Rounds to the nearest pixel before the value narrows to SInt16, so 66.5 becomes 67.
    return ClampCoordinate(std::lround(Advance(mFont, mMetrics ? &*mMetrics : nullptr, mFace, text)));
}

} // namespace QD

// The setters store the value unchecked; PortFont deals with unknown numbers and sizes when the
// font is next needed.
void TextFont(SInt16 font) { CurrentPort().txFont = font; }
void TextSize(SInt16 size) { CurrentPort().txSize = size; }
void TextFace(Style face) { CurrentPort().txFace = face; }
void TextMode(SInt16 mode) { CurrentPort().txMode = mode; }

SInt16 GetFNum(std::string_view name)
{
    // Classic names are answered from the table without asking whether the family is installed.
    for (const auto& entry : kClassicFamilies) {
        if (TextEncoding::EqualIgnoringCase(name, entry.name))
            return entry.number;
    }
    for (const auto& [number, family] : InstalledFamilies()) {
        if (TextEncoding::EqualIgnoringCase(name, family))
            return number;
    }
    const QString wanted = FromUTF8(name);
    for (const QString& family : HasFonts() ? QFontDatabase::families() : QStringList()) {
        if (family.compare(wanted, Qt::CaseInsensitive) == 0) {
            // The first added family gets 1024, the next 1025. The size has to be read before the
            // insertion below, which increases it.
            const SInt16 number = SInt16(kFirstInstalledNumber + InstalledFamilies().size());
            InstalledFamilies()[number] = family.toStdString();
            return number;
        }
    }
    // 0 is also systemFont, so a caller cannot tell an unknown name from "Charcoal" by the number
    // alone.
    return 0;
}

// `familyID` is written without a check and must not be null.
void GetFNum(const Str255& name, SInt16* familyID)
{
    *familyID = GetFNum(name.ToString());
}

// Can name an added family only once GetFNum has registered it; a number found nowhere gives an
// empty name.
void GetFontName(SInt16 familyID, Str255& name)
{
    const auto installed = InstalledFamilies().find(familyID);
    if (installed != InstalledFamilies().end()) {
        name.Assign(installed->second);
        return;
    }
    name = "";
    for (const auto& entry : kClassicFamilies) {
        if (entry.number == familyID) {
            name = entry.name;
            return;
        }
    }
}

void DrawString(const Str255& text) { DrawQString(QString::fromStdString(text.ToString())); }
// Takes stored bytes that need converting, as DrawChar does through it, while DrawString and
// DrawUTF8 treat their text as UTF-8 already.
void DrawText(const void* textBuf, SInt16 firstByte, SInt16 byteCount) { DrawQString(StoredText(textBuf, firstByte, byteCount)); }
void DrawChar(char ch) { DrawText(&ch, 0, 1); }
void DrawUTF8(std::string_view text) { DrawQString(FromUTF8(text)); }

// Each width call converts its text just as its drawing counterpart does, so the answer is how far
// the pen would move.
SInt16 StringWidth(const Str255& text) { return PortWidth(QString::fromStdString(text.ToString())); }
SInt16 TextWidth(const void* textBuf, SInt16 firstByte, SInt16 byteCount) { return PortWidth(StoredText(textBuf, firstByte, byteCount)); }
SInt16 CharWidth(char ch) { return TextWidth(&ch, 0, 1); }
SInt16 UTF8Width(std::string_view text) { return PortWidth(FromUTF8(text)); }

void GetFontInfo(FontInfo* info)
{
    const QFont font = QD::PortFont(CurrentPort());
    if (!HasFonts()) {
        // The estimate for 12 pixels is ascent 10, descent 4, widest character 12 and leading 0.
        const int size = font.pixelSize();
        *info = FontInfo{SInt16(size * 3 / 4 + 1), SInt16(size / 4 + 1), SInt16(size), 0};
        return;
    }
    const QFontMetrics fm(font);
    info->ascent = SInt16(fm.ascent());
    info->descent = SInt16(fm.descent());
    // Fonts may report negative leading, which is raised to 0.
    info->leading = SInt16(std::max(0, fm.leading()));
    info->widMax = SInt16(fm.maxWidth());
}

namespace {

// Splits at what a reader sees as characters, so a letter and its combining accent stay in one
// part. Empty text gives no parts.
std::vector<QString> Graphemes(const QString& text)
{
    std::vector<QString> parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        parts.push_back(text.mid(start, finder.position() - start));
        start = finder.position();
    }
    return parts;
}

// `head` and `tail` together must not exceed the number of parts: more would repeat parts, and a
// larger `tail` alone would wrap the unsigned start index.
QString Join(const std::vector<QString>& parts, std::size_t head, std::size_t tail)
{
    QString s;
    for (std::size_t i = 0; i < head; ++i)
        s += parts[i];
    s += QChar(0x2026);
    for (std::size_t i = parts.size() - tail; i < parts.size(); ++i)
        s += parts[i];
    return s;
}

// Qt's elision of the text in the port's font, which shapes it once; nothing when the port's
// face widens characters beyond the font or what it gives is not within the limits.
std::optional<QString> Elided(const QString& text, SInt16 width, SInt16 where, std::size_t maxBytes)
{
    const GrafPort& port = CurrentPort();
    if (!HasFonts() || FaceExtra(port.txFace) != 0)
        return std::nullopt;
    // PortWidth rounds: a text up to half a pixel wider than the limit still fits.
    const QString elided = QFontMetricsF(QD::PortFont(port))
                               .elidedText(text, where == truncMiddle ? Qt::ElideMiddle : Qt::ElideRight, width + 0.49);
    // Qt's answer is taken only if it really cut the text and meets both limits under this file's
    // own measuring; otherwise the caller searches for itself.
    if (elided.isEmpty() || elided == text || PortWidth(elided) > width
        || std::size_t(elided.toUtf8().size()) > maxBytes)
        return std::nullopt;
    return elided;
}

// Keeps as many characters as fit, beside one ellipsis, within width and maxBytes. A text
// only widens as characters are kept, so the count is found by halving the range.
QString Truncate(const QString& text, SInt16 width, SInt16 where, std::size_t maxBytes)
{
    if (auto elided = Elided(text, width, where, maxBytes))
        return *elided;
    const auto parts = Graphemes(text);
    const auto candidate = [&](std::size_t keep) {
        // For a middle cut the odd character goes to the front: keeping 5 gives 3 before the
        // ellipsis and 2 after.
        const std::size_t head = where == truncMiddle ? (keep + 1) / 2 : keep;
        return Join(parts, head, keep - head);
    };
    const auto fits = [&](const QString& s) {
        return PortWidth(s) <= width && std::size_t(s.toUtf8().size()) <= maxBytes;
    };
    // When not even the ellipsis fits, the result is empty.
    if (PortWidth(candidate(0)) > width)
        return {};
    // Kept counts up to `low` fit; from `high` on they do not.
    std::size_t low = 0;
    // Keeping all parts counts as not fitting, as callers come here only with text that is too
    // wide. For empty text the 1 keeps the loop from running.
    std::size_t high = parts.empty() ? 1 : parts.size();
    // With 10 parts of which 6 fit, the middles tried are 5 (fits), 7 (does not) and 6 (fits),
    // leaving `low` at 6.
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (fits(candidate(middle)))
            low = middle;
        else
            high = middle;
    }
    return candidate(low);
}

} // namespace

SInt16 TruncateUTF8(SInt16 width, std::string& text, SInt16 truncWhere)
{
    if (width < 0)
        return truncErr;
    const QString s = FromUTF8(text);
    if (PortWidth(s) <= width)
        return notTruncated;
    // `npos` stands for no byte limit. `text` is changed only on this path; the other results
    // leave it as it was.
    text = Truncate(s, width, truncWhere, std::string::npos).toStdString();
    return truncated;
}

SInt16 TruncString(SInt16 width, Str255& text, SInt16 truncWhere)
{
    if (width < 0)
        return truncErr;
    const QString s = QString::fromStdString(text.ToString());
    if (PortWidth(s) <= width)
        return notTruncated;
    // The limit counts UTF-8 bytes, of which the ellipsis alone takes three, so Str255 is not
    // asked to hold more than it can.
    text.Assign(Truncate(s, width, truncWhere, Str255::kMaxLength).toStdString());
    return truncated;
}
