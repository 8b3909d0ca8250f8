/*
 * Draws a small model of a printed page from mFrame and the current options, working everything
 * out anew on each call. DrawSelf paints the sheet, the header and the footer, then divides the
 * body between them into cells according to the layout. Each cell's rectangle goes to
 * DrawPseudoImage and, with note lines on, a second one to DrawPseudoNotes; both skip rectangles
 * that have become too small. The right and bottom edges of a rectangle lie just outside it, hence
 * the many "- 1" terms where lines are drawn.
 */
#include "export/CHandoutPreviewView.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"

#include <algorithm>

namespace {

constexpr RGBColor kShadow{0xA800, 0xA800, 0xA800};
constexpr RGBColor kGrey{0x9000, 0x9000, 0x9000};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr SInt16 kMargin = 8;
constexpr SInt16 kBodyInset = 20;
constexpr SInt16 kRowGap = 10;
constexpr SInt16 kSideGap = 5;
constexpr SInt16 kNotesGap = 4;
constexpr SInt16 kNoteSpacing = 5;

// Leaves the colour set, so black has to be chosen again before a rule is drawn after a bar.
void Paint(const Rect& r, const RGBColor& color)
{
    RGBForeColor(&color);
    PaintRect(r);
}

// Both end pixels are drawn, so callers pass the last column inside their rectangle as right.
void Line(SInt16 left, SInt16 right, SInt16 y)
{
    MoveTo(left, y);
    LineTo(right, y);
}

} // namespace

void CHandoutPreviewView::DrawSelf()
{
    const StColorPenState savedPen;
    PenNormal();
    // The page: white, with a one-pixel shadow to the right and below.
    Rect page = mFrame;
    // For a frame from 0 to 100 the shadow covers 1 to 100 and the white page, moved back by one,
    // 0 to 99. That leaves one row and one column of shadow showing.
    page.top = SInt16(page.top + 1);
    page.left = SInt16(page.left + 1);
    Paint(page, kShadow);
    OffsetRect(page, -1, -1);
    Paint(page, kWhite);

    Rect m = mFrame;
    InsetRect(m, kMargin, kMargin);
    const SInt16 middle = SInt16(m.left + (m.right - m.left) / 2);
    const SInt16 third = SInt16((m.right - m.left) / 3);
    // Header: the name as a grey bar over a rule.
    ForeColor(blackColor);
    Line(m.left, SInt16(m.right - 1), SInt16(m.top + 9));
    Paint(Rect{m.top, m.left, SInt16(m.top + 3), middle}, kGrey);
    // Footer: a rule with the date and the page number as grey bars below it.
    const SInt16 footer = SInt16(m.bottom - 10);
    ForeColor(blackColor);
    Line(m.left, SInt16(m.right - 1), footer);
    Paint(Rect{SInt16(footer + 6), m.left, SInt16(footer + 9), SInt16(m.left + third)}, kGrey);
    Paint(Rect{SInt16(footer + 6), SInt16(m.left + 2 * third), SInt16(footer + 9), SInt16(m.right - 1)}, kGrey);

    const Rect body{SInt16(m.top + kBodyInset), m.left, SInt16(m.bottom - kBodyInset), m.right};
    // The margins take 16 pixels and the insets 40, so a frame 200 high leaves a body of 144, and
    // one of 56 or less leaves none.
    const SInt16 h = SInt16(body.bottom - body.top);
    const SInt16 w = SInt16(body.right - body.left);
    if (h <= 0 || w <= 0)
        return;
    const bool notes = mOptions.noteLines;
    // Rows and columns are divisors below, so zero or a negative number must not get through.
    const SInt16 rows = std::max<SInt16>(mOptions.rows, 1);
    const SInt16 columns = std::max<SInt16>(mOptions.columns, 1);
    switch (mOptions.layout) {
    case 1:
        if (notes) {
            // With a body of 144 the notes take the lowest 48 pixels, less the gap of 4 under the
            // picture.
            const Rect image{body.top, body.left, SInt16(body.bottom - h / 3), body.right};
            DrawPseudoImage(image);
            DrawPseudoNotes(Rect{SInt16(image.bottom + kNotesGap), body.left, body.bottom, body.right});
        } else {
            DrawPseudoImage(body);
        }
        break;
    case 2: {
        // Three rows in a body of 144 give steps of 48: a picture 38 high and a gap of 10. Pixels
        // left over by the division stay empty at the bottom.
        const SInt16 s = SInt16(h / rows);
        for (SInt16 row = 0; row < rows; ++row) {
            const SInt16 top = SInt16(body.top + row * s);
            // The picture keeps to the left half even when the notes are off.
            const Rect image{top, body.left, SInt16(top + s - kRowGap), SInt16(body.left + w / 2 - kRowGap)};
            DrawPseudoImage(image);
            if (notes)
                DrawPseudoNotes(Rect{top, SInt16(image.right + kNotesGap), image.bottom, body.right});
        }
        break;
    }
    default: {
        const SInt16 s = SInt16(h / rows);
        const SInt16 c = SInt16(w / columns);
        for (SInt16 row = 0; row < rows; ++row) {
            for (SInt16 col = 0; col < columns; ++col) {
                const SInt16 top = SInt16(body.top + row * s);
                // The side gap is taken off both sides of a cell: columns 75 wide give pictures
                // from 5 to 70 and from 80 to 145, counted from the body's left edge.
                const SInt16 left = SInt16(body.left + col * c + kSideGap);
                const SInt16 right = SInt16(body.left + (col + 1) * c - kSideGap);
                const SInt16 bottom = SInt16(top + s - kRowGap);
                if (notes) {
                    // A row step of 72 gives a picture 38 high and notes 20 high. At a step of 15
                    // or less no height remains for the picture, and DrawPseudoImage draws
                    // nothing.
                    const Rect image{top, left, SInt16(bottom - s / 3), right};
                    DrawPseudoImage(image);
                    DrawPseudoNotes(Rect{SInt16(image.bottom + kNotesGap), left, bottom, right});
                } else {
                    DrawPseudoImage(Rect{top, left, bottom, right});
                }
            }
        }
        break;
    }
    }
}

void CHandoutPreviewView::DrawPseudoImage(const Rect& r)
{
    if (r.bottom <= r.top || r.right <= r.left)
        return;
    ForeColor(blackColor);
    FrameRect(r);
    MoveTo(r.left, r.top);
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    MoveTo(SInt16(r.right - 1), r.top);
    LineTo(r.left, SInt16(r.bottom - 1));
}

void CHandoutPreviewView::DrawPseudoNotes(const Rect& r)
{
    // Only the width needs a test, since the loop draws nothing when the height is zero or less. A
    // height of 20 gives four lines, at 0, 5, 10 and 15.
    if (r.right <= r.left)
        return;
    RGBForeColor(&kGrey);
    for (SInt16 y = r.top; y < r.bottom; y = SInt16(y + kNoteSpacing))
        Line(r.left, SInt16(r.right - 1), y);
    ForeColor(blackColor);
}
