#include "quickdraw/UTextDrawing.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/Regions.h"
#include "toolbox/TextEncoding.h"

#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

SInt16 Width(const QString& s)
{
    return UTF8Width(s.toStdString());
}

QString TrimEnd(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return s.left(end);
}

// Breaks one paragraph into lines no wider than width.
void WrapParagraph(const QString& para, SInt16 width, std::vector<std::string>& lines)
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
    while (breaks.toNextBoundary() != -1) {
        const QString word = para.mid(start, breaks.position() - start);
        start = breaks.position();
        if (Width(TrimEnd(line + word)) <= width || line.isEmpty()) {
            line += word;
        } else {
            flush();
            line = word;
        }
        // A word wider than the box is broken between characters.
        while (Width(TrimEnd(line)) > width && TrimEnd(line).size() > 1) {
            QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, line);
            qsizetype fit = 0;
            while (chars.toNextBoundary() != -1 && Width(line.left(chars.position())) <= width)
                fit = chars.position();
            if (fit == 0) {
                chars.toStart();
                fit = chars.toNextBoundary();
            }
            lines.push_back(line.left(fit).toStdString());
            line = line.mid(fit);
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

std::vector<std::string> UTextDrawing::WrapLines(const std::string& utf8, SInt16 width)
{
    std::vector<std::string> lines;
    QString text = QString::fromStdString(utf8);
    text.replace("\r\n", "\r");
    text.replace('\n', '\r');
    for (const QString& para : text.split('\r'))
        WrapParagraph(para, width, lines);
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
    for (const std::string& line : WrapLines(utf8, SInt16(box.Width()))) {
        if (baseline - info.ascent >= box.bottom)
            break;
        MoveTo(LineLeft(box, UTF8Width(line), justification), ClampCoordinate(baseline));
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
