#include "quickdraw/UTextDrawing.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDInternal.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/Regions.h"
#include "toolbox/TextEncoding.h"

#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

QString TrimEnd(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return s.left(end);
}

// Where to break text that is wider than width between characters: after its longest start
// that fits (after its first character when none does); 0 when the whole text fits. Widths
// grow with the text, so the start is found by doubling it, then halving: a long word costs
// a few measurements per line, not one per character.
qsizetype BreakPosition(const QString& text, SInt16 width, const QD::PortTextWidths& measure)
{
    std::vector<qsizetype> ends;
    QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = chars.toNextBoundary(); end != -1; end = chars.toNextBoundary())
        ends.push_back(end);
    const auto fits = [&](std::size_t i) { return measure(text.left(ends[i])) <= width; };
    std::size_t good = 0;           // the starts ending before ends[good] fit
    std::size_t bad = ends.size();  // the start ending at ends[bad] does not
    for (std::size_t step = 1; good < bad; step *= 2) {
        const std::size_t probe = std::min(good + step, bad) - 1;
        if (!fits(probe)) {
            bad = probe;
            break;
        }
        good = probe + 1;
    }
    while (good < bad) {
        const std::size_t middle = good + (bad - good) / 2;
        if (fits(middle))
            good = middle + 1;
        else
            bad = middle;
    }
    if (good == ends.size())
        return 0;
    return good == 0 ? ends.front() : ends[good - 1];
}

// Breaks one paragraph into lines no wider than width, until there are maxLines lines.
void WrapParagraph(const QString& para, SInt16 width, std::size_t maxLines, const QD::PortTextWidths& measure,
                   std::vector<std::string>& lines)
{
    if (para.isEmpty()) {
        lines.emplace_back();
        return;
    }
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, para);
    QString line;
    qsizetype start = 0;
    const auto flush = [&] {
        // Spaces at the end of a line take no room.
        lines.push_back(TrimEnd(line).toStdString());
        line.clear();
    };
    while (lines.size() < maxLines && breaks.toNextBoundary() != -1) {
        const QString word = para.mid(start, breaks.position() - start);
        start = breaks.position();
        if (!line.isEmpty() && measure(TrimEnd(line + word)) <= width) {
            line += word;
            continue;
        }
        if (!line.isEmpty())
            flush();
        line = word;
        // A word wider than the box is broken between characters.
        if (measure(TrimEnd(line)) <= width)
            continue;
        for (qsizetype at = 0;
             lines.size() < maxLines && TrimEnd(line).size() > 1 && (at = BreakPosition(TrimEnd(line), width, measure)) > 0;) {
            lines.push_back(line.left(at).toStdString());
            line = line.mid(at);
        }
    }
    if (!line.isEmpty())
        flush();
}

SInt16 LineLeft(const Rect& box, SInt16 lineWidth, SInt16 justification)
{
    switch (justification) {
    case teCenter: return SInt16(box.left + (box.Width() - lineWidth) / 2);
    case teFlushRight: return SInt16(box.right - lineWidth);
    default: return box.left;
    }
}

// Clips drawing to the box (within the clip already set) until destroyed.
class StBoxClip {
public:
    explicit StBoxClip(const Rect& box)
    {
        GetClip(mSaved);
        StRegion boxRgn(box);
        StRegion clip;
        SectRgn(mSaved, boxRgn, clip);
        SetClip(clip);
    }
    ~StBoxClip() { SetClip(mSaved); }
    StBoxClip(const StBoxClip&) = delete;
    StBoxClip& operator=(const StBoxClip&) = delete;

private:
    StRegion mSaved;
};

} // namespace

std::vector<std::string> UTextDrawing::WrapLines(const std::string& utf8, SInt16 width, std::size_t maxLines)
{
    std::vector<std::string> lines;
    QString text = QString::fromStdString(utf8);
    text.replace("\r\n", "\r");
    text.replace('\n', '\r');
    const QD::PortTextWidths measure;
    for (const QString& para : text.split('\r')) {
        if (lines.size() >= maxLines)
            break;
        WrapParagraph(para, width, maxLines, measure, lines);
    }
    if (lines.size() > maxLines)
        lines.resize(maxLines);
    return lines;
}

void UTextDrawing::DrawWithJustification(const char* text, SInt32 length, const Rect& box,
                                         SInt16 justification, bool firstLineLeading)
{
    if (!text || length <= 0 || EmptyRect(box))
        return;
    const std::string utf8 = TextEncoding::StoredToUTF8(std::string_view(text, std::size_t(length)));
    FontInfo info;
    GetFontInfo(&info);
    const SInt32 lineHeight = info.ascent + info.descent + info.leading;
    StBoxClip clip(box);
    SInt32 baseline = box.top + info.ascent + (firstLineLeading ? info.leading : 0);
    // Only the lines that start inside the box are wrapped: a long text in a small box costs
    // what is drawn.
    const SInt32 room = box.bottom - (baseline - info.ascent);
    const std::size_t visible = lineHeight <= 0 ? std::numeric_limits<std::size_t>::max()
                                                : std::size_t(std::max<SInt32>(0, (room + lineHeight - 1) / lineHeight));
    for (const std::string& line : WrapLines(utf8, SInt16(box.Width()), visible)) {
        if (baseline - info.ascent >= box.bottom)
            break;
        // Only centred and right-aligned lines need their width.
        const bool measured = justification == teCenter || justification == teFlushRight;
        MoveTo(LineLeft(box, measured ? UTF8Width(line) : 0, justification), ClampCoordinate(baseline));
        DrawUTF8(line);
        baseline += lineHeight;
    }
}

void UTextDrawing::DrawTruncatedWithJust(const Str255& text, const Rect& box, SInt16 justification,
                                         bool firstLineLeading, SInt16 truncWhere)
{
    if (EmptyRect(box))
        return;
    std::string line = text.ToString();
    TruncateUTF8(SInt16(box.Width()), line, truncWhere);
    FontInfo info;
    GetFontInfo(&info);
    StBoxClip clip(box);
    MoveTo(LineLeft(box, UTF8Width(line), justification),
           ClampCoordinate(SInt32(box.top) + info.ascent + (firstLineLeading ? info.leading : 0)));
    DrawUTF8(line);
}
