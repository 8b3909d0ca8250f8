/*
 * Turns text and style runs into measured lines, then draws those lines. TEStyleInsert appends
 * text and runs, tidies the runs and calls TECalText, which rebuilds the lines from nothing.
 * TEUpdate and TEGetHeight only read that result, so a change to the text, the runs or the width
 * of destRect needs TECalText before they are used again. Measuring and drawing both set the
 * current port's font through ApplyStyle, so TECalText and TEUpdate hold an StTextState that puts
 * it back. Offsets count bytes of UTF-8, not characters.
 */
#include "quickdraw/TextEdit.h"

#include "quickdraw/MacRegion.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StTextState.h"
#include "toolbox/TextEncoding.h"

#include <algorithm>
#include <string_view>

namespace {

SInt32 ReadS32(const UInt8* p) { return SInt32(UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3]); }
SInt16 ReadS16(const UInt8* p) { return SInt16(UInt16(p[0] << 8 | p[1])); }
UInt16 ReadU16(const UInt8* p) { return UInt16(p[0] << 8 | p[1]); }

bool IsBreak(char c) { return c == '\r' || c == '\n'; }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void ApplyStyle(const ScrpSTElement& run)
{
    TextFont(run.scrpFont);
    TextSize(run.scrpSize);
    TextFace(run.scrpFace);
    RGBForeColor(&run.scrpColor);
}

// The run that holds byte pos (the last run whose start is not after it).
std::size_t RunAt(const TERec& te, SInt32 pos)
{
    // With runs starting at 0, 5 and 5, byte 7 gives index 2: of runs with the same start the last
    // one wins. An empty list gives 0 as well, so callers check for that before indexing.
    std::size_t i = 0;
    while (i + 1 < te.runs.size() && te.runs[i + 1].scrpStartChar <= pos)
        ++i;
    return i;
}

// Calls f(run, from, to) for each piece of [from, to) that lies in one run.
template <class F>
void ForEachPiece(const TERec& te, SInt32 from, SInt32 to, F&& f)
{
    for (std::size_t i = RunAt(te, from); from < to && i < te.runs.size(); ++i) {
        // The last run reaches to the end of the text. With runs at 0 and 5, the range 3 to 8
        // gives the pieces 3 to 5 and 5 to 8; a run that covers no bytes gives none.
        const SInt32 runEnd = i + 1 < te.runs.size() ? te.runs[i + 1].scrpStartChar : SInt32(te.text.size());
        const SInt32 pieceEnd = std::min(to, runEnd);
        if (pieceEnd > from)
            f(te.runs[i], from, pieceEnd);
        from = pieceEnd;
    }
}

SInt32 Width(const TERec& te, SInt32 from, SInt32 to)
{
    SInt32 width = 0;
    ForEachPiece(te, from, to, [&](const ScrpSTElement& run, SInt32 a, SInt32 b) {
        ApplyStyle(run);
        width += UTF8Width(std::string_view(te.text).substr(std::size_t(a), std::size_t(b - a)));
    });
    return width;
}

// Where a word wider than the line is broken: as many whole characters as fit, at least one.
SInt32 FitCharacters(const TERec& te, SInt32 from, SInt32 to, SInt32 lineWidth)
{
    SInt32 end = from;
    for (SInt32 next = from; next < to;) {
        ++next;
        while (next < to && IsContinuation(te.text[std::size_t(next)]))
            ++next;
        // The first character is taken without measuring, so that a line moves forward even where
        // nothing fits.
        if (end > from && Width(te, from, next) > lineWidth)
            break;
        end = next;
    }
    return end;
}

// Where the line that starts at pos ends: after the last word that fits and its spaces, or at
// a line break.
SInt32 LineContentEnd(const TERec& te, SInt32 pos, SInt32 lineWidth)
{
    const auto n = SInt32(te.text.size());
    SInt32 end = pos;
    while (end < n && !IsBreak(te.text[std::size_t(end)])) {
        SInt32 wordEnd = end;
        while (wordEnd < n && !IsSpace(te.text[std::size_t(wordEnd)]) && !IsBreak(te.text[std::size_t(wordEnd)]))
            ++wordEnd;
        SInt32 spaceEnd = wordEnd;
        while (spaceEnd < n && IsSpace(te.text[std::size_t(spaceEnd)]))
            ++spaceEnd;
        // Only the word is measured, not the spaces after it, so those may hang past the edge. In
        // "one two", if "one" fits and "one two" does not, the line ends at 4, after the space.
        if (Width(te, pos, wordEnd) > lineWidth)
            return end == pos ? FitCharacters(te, pos, wordEnd, lineWidth) : end;
        end = spaceEnd;
    }
    return end;
}

void MeasureLine(const TERec& te, TERec::Line& line)
{
    SInt16 ascent = 0, descent = 0, leading = 0;
    // Each maximum is taken on its own, so a line of mixed fonts has room for the tallest ascent
    // and the deepest descent even when they come from different runs.
    auto measure = [&](const ScrpSTElement& run) {
        ApplyStyle(run);
        FontInfo info;
        GetFontInfo(&info);
        ascent = std::max(ascent, info.ascent);
        descent = std::max(descent, info.descent);
        leading = std::max(leading, info.leading);
    };
    // An empty line still needs a height and takes it from the run at its start; with no runs at
    // all the height stays 0.
    if (line.end > line.start)
        ForEachPiece(te, line.start, line.end, [&](const ScrpSTElement& run, SInt32, SInt32) { measure(run); });
    else if (!te.runs.empty())
        measure(te.runs[RunAt(te, line.start)]);
    line.ascent = ascent;
    line.height = SInt16(ascent + descent + leading);
}

// Run starts kept ascending, within the text and on character boundaries.
void CleanRuns(TERec& te)
{
    const auto n = SInt32(te.text.size());
    for (ScrpSTElement& run : te.runs) {
        run.scrpStartChar = std::clamp(run.scrpStartChar, SInt32(0), n);
        while (run.scrpStartChar < n && IsContinuation(te.text[std::size_t(run.scrpStartChar)]))
            ++run.scrpStartChar;
    }
    // Stable, so that of runs with equal starts the one added last stays last, where RunAt picks
    // it.
    std::stable_sort(te.runs.begin(), te.runs.end(),
                     [](const ScrpSTElement& a, const ScrpSTElement& b) { return a.scrpStartChar < b.scrpStartChar; });
    if (!te.runs.empty())
        te.runs.front().scrpStartChar = 0;
}

ScrpSTElement PortStyle()
{
    const GrafPort& port = CurrentPort();
    ScrpSTElement run;
    run.scrpFont = port.txFont;
    run.scrpSize = port.txSize;
    run.scrpFace = port.txFace;
    run.scrpColor = port.foreColor;
    return run;
}

} // namespace

std::vector<ScrpSTElement> ReadStyleScrap(const UInt8* data, std::size_t size)
{
    std::vector<ScrpSTElement> runs;
    if (data == nullptr || size < 2)
        return runs;
    // The count takes the first two bytes: 47 bytes hold (47 - 2) / 20 = 2 whole runs, even if the
    // stored count is larger.
    const std::size_t count = std::min<std::size_t>(ReadU16(data), (size - 2) / kScrpSTElementSize);
    for (std::size_t i = 0; i < count; ++i) {
        const UInt8* p = data + 2 + i * kScrpSTElementSize;
        ScrpSTElement run;
        run.scrpStartChar = ReadS32(p);
        run.scrpHeight = ReadS16(p + 4);
        run.scrpAscent = ReadS16(p + 6);
        run.scrpFont = ReadS16(p + 8);
        run.scrpFace = p[10];
        run.scrpSize = ReadS16(p + 12);
        run.scrpColor = RGBColor{ReadU16(p + 14), ReadU16(p + 16), ReadU16(p + 18)};
        runs.push_back(run);
    }
    return runs;
}

TEHandle TEStyleNew(const Rect& destRect, const Rect& viewRect)
{
    auto* te = new TERec;
    te->destRect = destRect;
    te->viewRect = viewRect;
    TECalText(te);
    return te;
}

void TEDispose(TEHandle te) { delete te; }

void TEStyleInsert(const void* text, SInt32 length, const HandleBlock* styles, TEHandle te)
{
    if (te == nullptr || text == nullptr || length <= 0)
        return;
    const std::string_view stored(static_cast<const char*>(text), std::size_t(length));
    const auto offset = SInt32(te->text.size());
    std::vector<ScrpSTElement> runs =
        styles != nullptr ? ReadStyleScrap(styles->bytes.data(), styles->bytes.size()) : std::vector<ScrpSTElement>{};
    if (TextEncoding::IsValidUTF8(stored)) {
        te->text.append(stored);
    } else {
        // Mac Roman text grows as it becomes UTF-8: each run's start moves with its bytes.
        for (ScrpSTElement& run : runs) {
            // The bytes before the run are converted and counted to find its new start. In a Mac
            // Roman "café bar" a run at byte 5 moves to 6, because the é takes two bytes in UTF-8.
            const auto start = std::size_t(std::clamp(run.scrpStartChar, SInt32(0), length));
            run.scrpStartChar = SInt32(TextEncoding::StoredToUTF8(stored.substr(0, start)).size());
        }
        te->text += TextEncoding::StoredToUTF8(stored);
    }
    // Without a run, the first text put in without styles would be neither measured nor drawn,
    // since ForEachPiece goes by runs.
    if (runs.empty())
        runs.push_back(PortStyle());
    for (ScrpSTElement& run : runs) {
        run.scrpStartChar += offset;
        te->runs.push_back(run);
    }
    CleanRuns(*te);
    TECalText(te);
}

void TECalText(TEHandle te)
{
    if (te == nullptr)
        return;
    StTextState savedText;
    te->lines.clear();
    const SInt32 lineWidth = te->destRect.Width();
    const auto n = SInt32(te->text.size());
    SInt32 pos = 0;
    for (;;) {
        TERec::Line line;
        line.start = pos;
        line.end = LineContentEnd(*te, pos, lineWidth);
        const bool brokeHere = line.end < n && IsBreak(te->text[std::size_t(line.end)]);
        if (brokeHere) {
            const bool pair = te->text[std::size_t(line.end)] == '\r' && line.end + 1 < n
                              && te->text[std::size_t(line.end) + 1] == '\n';
            // A pair is one break: in "a\r\nb" the first line ends at 3, where the next one
            // starts. A line feed followed by a carriage return counts as two breaks.
            line.end += pair ? 2 : 1;
        }
        MeasureLine(*te, line);
        te->lines.push_back(line);
        pos = line.end;
        // A break at the very end opens one more, empty line.
        if ((pos >= n && !brokeHere) || te->lines.size() >= std::size_t(kMaxCoordinate))
            break;
    }
    te->nLines = SInt16(te->lines.size());
}

SInt32 TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle te)
{
    if (te == nullptr || te->lines.empty())
        return 0;
    const auto last = SInt32(te->lines.size());
    SInt32 from = std::clamp(std::min(startLine, endLine), SInt32(1), last);
    const SInt32 to = std::clamp(std::max(startLine, endLine), SInt32(1), last);
    SInt32 height = 0;
    for (; from <= to; ++from)
        height += te->lines[std::size_t(from - 1)].height;
    return height;
}

void TEUpdate(const Rect& updateRect, TEHandle te)
{
    if (te == nullptr)
        return;
    Rect area;
    if (!SectRect(updateRect, te->viewRect, area))
        return;
    StTextState savedText;
    MacRegion savedClip;
    GetClip(&savedClip);
    MacRegion clip;
    RectRgn(&clip, area);
    // Narrows the clip the port already has instead of replacing it, so that nothing is drawn
    // where the caller had ruled it out.
    SectRgn(&clip, &savedClip, &clip);
    SetClip(&clip);

    SInt32 top = te->destRect.top;
    for (const TERec::Line& line : te->lines) {
        if (top >= area.bottom)
            break;
        // A line above the area is not drawn, but its height is still added below, since the place
        // of the next line depends on it.
        if (top + line.height > area.top) {
            const auto baseline = SInt16(top + line.ascent);
            MoveTo(te->destRect.left, baseline);
            SInt32 contentEnd = line.end;
            // The break characters belong to the line but are not drawn; spaces at its end are.
            while (contentEnd > line.start && IsBreak(te->text[std::size_t(contentEnd - 1)]))
                --contentEnd;
            // MoveTo places only the first piece; the others rely on DrawUTF8 leaving the pen at
            // the end of what it drew.
            ForEachPiece(*te, line.start, contentEnd, [&](const ScrpSTElement& run, SInt32 a, SInt32 b) {
                ApplyStyle(run);
                DrawUTF8(std::string_view(te->text).substr(std::size_t(a), std::size_t(b - a)));
            });
        }
        top += line.height;
    }
    SetClip(&savedClip);
}
