/*
 * Keeps a copy of the name it was last given and draws it near the top of its frame, above a rule
 * along the bottom edge.
 */
#include "export/CPrintHeaderView.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/UTextDrawing.h"
#include "quickdraw/UTextTraits.h"

namespace {
constexpr ResIDT kHeaderTextTraits = 135;
constexpr SInt16 kTextInset = 5;
} // namespace

void CPrintHeaderView::SetHeaderInfo(const Str255& name, UInt32, SInt32)
{
    mName = name;
}

void CPrintHeaderView::DrawSelf()
{
    const StColorPenState savedPen;
    PenNormal();
    UTextTraits::SetPortTextTraits(kHeaderTextTraits);
    Rect box = mFrame;
    box.top = SInt16(box.top + kTextInset);
    const std::string name = mName.ToString();
    UTextDrawing::DrawWithJustification(name.data(), SInt32(name.size()), box, teFlushDefault);
    // The pen hangs below and right of its point, so a frame from 0, 0 to 500 wide and 40 high
    // gets its rule at y 39, ending at x 499.
    MoveTo(mFrame.left, SInt16(mFrame.bottom - 1));
    LineTo(SInt16(mFrame.right - 1), SInt16(mFrame.bottom - 1));
}
