/*
 * Draws the strip at the foot of a printed page: a rule, the print time and the page number.
 * PrintPanelSelf lends the panel to mPanel while DrawSelf runs, because PageText takes the page
 * number from there. The page count must be set before printing.
 */
#include "export/CPrintFooterView.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/UTextDrawing.h"
#include "quickdraw/UTextTraits.h"
#include "toolbox/DateTimeUtils.h"
#include "toolbox/Ticks.h"
#include "toolbox/TimeString.h"

namespace {
constexpr ResIDT kFooterTextTraits = 135;
constexpr SInt16 kTextInset = 2;
} // namespace

// Taken once here and not while drawing, so that all pages of a print show the same time.
CPrintFooterView::CPrintFooterView() : mPrintTime(GetDateTime()) {}

CPrintFooterView::CPrintFooterView(const LLayoutData& data) : LView(data), mPrintTime(GetDateTime()) {}

std::string CPrintFooterView::PageText() const
{
    return "Page: " + std::to_string(mPanel.pageNumber) + "/" + std::to_string(mPageCount);
}

std::string CPrintFooterView::TimeText() const
{
    Str255 time;
    Str255 date;
    TimeString(mPrintTime, true, time);
    DateString(mPrintTime, abbrevDate, date);
    return time.ToString() + " " + date.ToString();
}

void CPrintFooterView::DrawSelf()
{
    const StColorPenState savedPen;
    PenNormal();
    MoveTo(mFrame.left, mFrame.top);
    // LineTo also paints its end point, so the rule stops one short of the frame's right edge.
    LineTo(SInt16(mFrame.right - 1), mFrame.top);
    UTextTraits::SetPortTextTraits(kFooterTextTraits);
    Rect box = mFrame;
    box.top = SInt16(box.top + kTextInset);
    const std::string page = PageText();
    UTextDrawing::DrawWithJustification(page.data(), SInt32(page.size()), box, teFlushRight);
    const std::string time = TimeText();
    UTextDrawing::DrawWithJustification(time.data(), SInt32(time.size()), box, teFlushDefault);
}

void CPrintFooterView::PrintPanelSelf(const PanelSpec& panel)
{
    mPanel = panel;
    DrawSelf();
    mPanel = PanelSpec{};
}
