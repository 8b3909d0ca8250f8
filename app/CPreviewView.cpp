#include "app/CPreviewView.h"

#include "app/CScalePanelView.h"
#include "app/CSlidaraApp.h"
#include "engine/CImageMedia.h"
#include "events/Events.h"
#include "events/KeyCodes.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/StTextState.h"
#include "resources/StringResources.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr SInt16 kNoSlideImageSize = 5;
constexpr ResIDT kHandCursor = 1001;
constexpr ResIDT kCrossCursor = 1006;

// Menu item texts of string list 201.
constexpr SInt16 kClearDisabledItem = 26;
constexpr SInt16 kClearEnabledItem = 28;
constexpr SInt16 kCopyDisabledItem = 29;
constexpr SInt16 kCopyEnabledItem = 30;

constexpr RGBColor kOutlineGray{43008, 43008, 43008};
constexpr SInt16 kOutlineFont = 3; // Geneva
constexpr SInt16 kOutlineFontSize = 9;
// Link areas are laid over the picture at 60 %.
constexpr RGBColor kLinkBlendWeight{0x9999, 0x9999, 0x9999};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

SInt32 Scaled(SInt32 length, double scale) { return SInt32(std::trunc(length * scale)); }

// While it lives, the current port draws in the view's image coordinates: the image's
// top-left is (0, 0) wherever scrolling has put it. The clip stays on the same pixels.
class StImageCoordinates {
public:
    explicit StImageCoordinates(SPoint32 imageLocation)
        : mH(ClampCoordinate(imageLocation.h)), mV(ClampCoordinate(imageLocation.v))
    {
        SetOrigin(SInt16(-mH), SInt16(-mV));
        OffsetRgn(CurrentPort().GetClipRgn(), SInt16(-mH), SInt16(-mV));
    }
    ~StImageCoordinates()
    {
        OffsetRgn(CurrentPort().GetClipRgn(), mH, mV);
        SetOrigin(0, 0);
    }
    StImageCoordinates(const StImageCoordinates&) = delete;
    StImageCoordinates& operator=(const StImageCoordinates&) = delete;

private:
    SInt16 mH;
    SInt16 mV;
};

void PaintColor(const Rect& r, const RGBColor& color)
{
    StColorPenState saved;
    StColorPenState::Normalize();
    RGBForeColor(&color);
    PaintRect(r);
}

} // namespace

CPreviewView::CPreviewView(const LLayoutData& data) : LView(data)
{
    AdjustViewSizeForMedia();
}

CPreviewView::~CPreviewView()
{
    // The controller is a subpane: it goes before the view deletes its subpanes.
    DisposeMovie();
}

void CPreviewView::FinishCreateSelf()
{
    // Commands the canvas does not handle go on to its window.
    if (GetSuperCommander() == nullptr)
        SetSuperCommander(GetContainingWindow());
}

LView* CPreviewView::GetTargetView() const { return const_cast<CPreviewView*>(this); }

Boolean CPreviewView::ScreenLayout() const
{
    return mApp != nullptr && mApp->GetShowOptions()->screenLayout == 1;
}

Boolean CPreviewView::TextOnScreen() const
{
    return mApp != nullptr && mApp->GetShowOptions()->textOnScreen == 1;
}

void CPreviewView::GetSlideRect(Rect& r) const
{
    if (ScreenLayout())
        CSlidaraApp::GetMainDeviceRect(r);
    else
        mCurMedia->GetPosterRect(r);
}

void CPreviewView::DisposeCurMedia()
{
    DisposeMovie();
    mSlideImage.reset();
    mCurMedia = nullptr;
}

// The link panel of the option palette, which shows the selected link area, comes with the
// option palette; until then there is nothing to refresh when the selection changes.
void CPreviewView::SetCurMedia(CImageMedia* slide, Boolean resetZoom, Boolean fitView,
                               Boolean rebuildThumbnail)
{
    DisposeMovie();
    mSlideImage.reset();
    mDrawnRect = Rect{};
    mPictureRect = Rect{};
    mCurrentLinkItem = 0;
    LinkSelectionChanged();
    mCurMedia = slide;
    // A movie that cannot play leaves its poster on the canvas.
    if (mCurMedia != nullptr && (!mCurMedia->IsMovie() || !ShowMovie()))
        ComposeSlide(rebuildThumbnail);
    if (resetZoom) {
        ChangeViewScale(1.0);
        if (mScalePanel != nullptr)
            mScalePanel->ChangeViewScale(1.0);
    } else if (fitView) {
        AdjustViewSizeForMedia();
        ScrollImageTo(0, 0, false);
    }
    Refresh();
}

void CPreviewView::ComposeSlide(Boolean rebuildThumbnail)
{
    try {
        Rect canvasRect;
        GetSlideRect(canvasRect);
        mSlideImage = std::make_unique<LGWorld>(canvasRect, 32, useTempMem);
        const UniquePicture poster(mCurMedia->GetPoster());
        if (poster) {
            ComposeWithPoster(poster.get(), canvasRect, rebuildThumbnail);
        } else if (mCurMedia->GetTextOnly()) {
            StGWorldDrawing drawing(*mSlideImage);
            FillBackground(canvasRect);
            DrawTextLayer(canvasRect);
        } else {
            mSlideImage.reset();
        }
    } catch (const LException& e) {
        mSlideImage.reset();
        if (e.GetErrorCode() == memFullErr)
            CSlidaraApp::ShowMemoryWarning();
    } catch (const std::bad_alloc&) {
        mSlideImage.reset();
        CSlidaraApp::ShowMemoryWarning();
    }
}

void CPreviewView::ComposeWithPoster(PicHandle poster, Rect& canvasRect, Boolean rebuildThumbnail)
{
    const Boolean screen = ScreenLayout();
    if (!screen) {
        // Making the poster may have given the slide its true size only now.
        Rect posterRect;
        mCurMedia->GetPosterRect(posterRect);
        if (posterRect != canvasRect) {
            mSlideImage.reset();
            canvasRect = posterRect;
            mSlideImage = std::make_unique<LGWorld>(canvasRect, 32, useTempMem);
        }
    }
    if (rebuildThumbnail)
        mCurMedia->UpdateThumbnail(poster);
    StGWorldDrawing drawing(*mSlideImage);
    Rect landed;
    if (screen) {
        FillBackground(canvasRect);
        if (!(mCurMedia->GetTextOnly() && mCurMedia->GetUseMasterSlide()))
            DrawMasterSlide(canvasRect);
        CImageMedia::DrawPictureMode(poster, canvasRect, 2, &landed);
        mPictureRect = landed;
        OffsetRect(mPictureRect, SInt16(-canvasRect.left), SInt16(-canvasRect.top));
    } else {
        mCurMedia->DrawPoster(canvasRect, 1.0, nullptr, poster, false, &landed);
    }
    DrawTextLayer(TextOnScreen() ? canvasRect : landed);
}

void CPreviewView::FillBackground(const Rect& r) const
{
    RGBColor color = mApp != nullptr ? mApp->GetShowOptions()->backColor : RGBColor{};
    if (mCurMedia->GetUseBackColor())
        mCurMedia->GetBackColor(color);
    PaintColor(r, color);
}

void CPreviewView::DrawMasterSlide(const Rect& r) const
{
    if (mApp == nullptr || !mCurMedia->GetUseMasterSlide())
        return;
    CImageMedia* master = mApp->GetMasterSlide();
    const PicHandle poster = mApp->GetMasterSlidePoster();
    if (master != nullptr && poster != nullptr)
        master->DrawPoster(r, 1.0, nullptr, poster, false, nullptr);
}

void CPreviewView::DrawTextLayer(const Rect& r) const
{
    if (const CTextLayer* layer = mCurMedia->GetTextLayer())
        layer->DrawText(r, 1.0, 1.0);
}

void CPreviewView::AdjustViewSizeForMedia()
{
    SInt32 width = kNoSlideImageSize;
    SInt32 height = kNoSlideImageSize;
    if (mMovie != nullptr) {
        width = GetFrameWidth();
        height = GetFrameHeight();
    } else if (mCurMedia != nullptr) {
        Rect base;
        GetSlideRect(base);
        width = Scaled(base.Width(), mScale);
        height = Scaled(base.Height(), mScale);
    }
    ResizeImageTo(width, height, false);
}

void CPreviewView::ChangeViewScale(double scale)
{
    mScale = scale;
    AdjustViewSizeForMedia();
    ScrollImageTo(0, 0, false);
}

void CPreviewView::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    StColorPenState saved;
    StColorPenState::Normalize();
    PaintRect(frame);
    // The controller draws the movie; the zoom and the screen outline are for still slides.
    if (mMovie != nullptr)
        return;
    const StImageCoordinates inImage(GetImageLocation());
    SPoint32 scroll;
    GetScrollPosition(scroll);
    Rect imageFrame = frame;
    OffsetRect(imageFrame, SInt16(scroll.h - frame.left), SInt16(scroll.v - frame.top));
    if (mCurMedia != nullptr && mSlideImage != nullptr) {
        mCurMedia->DrawPoster(imageFrame, mScale, mSlideImage.get(), nullptr, true, &mDrawnRect);
        DrawLinkAreas();
    }
    if (ScreenLayout())
        DrawScreenOutline(imageFrame);
}

void CPreviewView::DrawScreenOutline(const Rect& frame) const
{
    Rect screen;
    CSlidaraApp::GetMainDeviceRect(screen);
    const SInt32 sw = Scaled(screen.Width(), mScale);
    const SInt32 sh = Scaled(screen.Height(), mScale);
    const SInt32 fw = frame.Width();
    const SInt32 fh = frame.Height();
    if (fw <= sw && fh <= sh)
        return;
    Rect outline{0, 0, ClampCoordinate(sh), ClampCoordinate(sw)};
    if (fw > sw && fh > sh)
        OffsetRect(outline, SInt16((fw - sw) / 2), SInt16((fh - sh) / 2));
    InsetRect(outline, -1, -1);
    StColorPenState savedPen;
    StTextState savedText;
    StColorPenState::Normalize();
    RGBForeColor(&kOutlineGray);
    FrameRect(outline);
    TextFont(kOutlineFont);
    TextSize(kOutlineFontSize);
    TextFace(normal);
    char label[64];
    std::snprintf(label, sizeof label, "Screen Dimension: %d x %d", int(screen.Width()), int(screen.Height()));
    MoveTo(SInt16(outline.left + 1), SInt16(outline.bottom + 12));
    DrawUTF8(label);
}

Point CPreviewView::PictureOrigin() const
{
    return Point{ClampCoordinate(SInt64(std::trunc(mPictureRect.top * mScale + mDrawnRect.top))),
                 ClampCoordinate(SInt64(std::trunc(mPictureRect.left * mScale + mDrawnRect.left)))};
}

Rect CPreviewView::LinkCanvasRect(const ImageLinkRec& link) const
{
    const Point origin = PictureOrigin();
    return Rect{ClampCoordinate(Scaled(link.area.top, mScale) + origin.v),
                ClampCoordinate(Scaled(link.area.left, mScale) + origin.h),
                ClampCoordinate(Scaled(link.area.bottom, mScale) + origin.v),
                ClampCoordinate(Scaled(link.area.right, mScale) + origin.h)};
}

void CPreviewView::DrawLinkAreas() const
{
    const std::vector<ImageLinkRec>& links = mCurMedia->GetLinks();
    if (links.empty() || mApp == nullptr)
        return;
    const MiscPrefRec& prefs = *mApp->GetPrefs();
    StColorPenState saved;
    OpColor(&kLinkBlendWeight);
    PenMode(blend);
    PenSize(2, 2);
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Boolean current = SInt32(i) + 1 == mCurrentLinkItem;
        const Rect r = LinkCanvasRect(links[i]);
        RGBForeColor(current ? &prefs.currentLinkColor : &prefs.linkColor);
        DrawLinkShape(links[i].shape, r);
        if (current)
            DrawHandles(r, prefs.handleColor);
    }
    OpColor(&kWhite);
}

void CPreviewView::DrawLinkShape(SInt16 shape, const Rect& r) const
{
    const bool filled = mLinkDrawMode == kLinksFilled;
    if (shape == kLinkShapeRect) {
        if (filled)
            PaintRect(r);
        else
            FrameRect(r);
    } else if (shape == kLinkShapeOval) {
        if (filled)
            PaintOval(r);
        else
            FrameOval(r);
    }
}

void CPreviewView::DrawHandles(const Rect& r, const RGBColor& color) const
{
    RGBForeColor(&color);
    PenMode(patCopy);
    Rect handles[4];
    CalcHandleRects(r, handles);
    for (const Rect& handle : handles)
        PaintRect(handle);
    PenMode(blend);
}

void CPreviewView::ClickSelf(const SMouseDownEvent& event)
{
    if (mCurMedia == nullptr || mMovie != nullptr)
        return;
    SwitchTarget(this);
    if (mToolMode != kToolArrow) {
        DrawNewLinkArea(event);
        return;
    }
    if (ClickLinkArea(event))
        return;
    TrackHandScroll(event);
    mCurrentLinkItem = 0;
    LinkSelectionChanged();
    Refresh();
}

// The picture follows the hand; scrolling stops at the image's edges.
void CPreviewView::TrackHandScroll(const SMouseDownEvent& event)
{
    Point last = event.macEvent.where;
    while (StillDown()) {
        const Point now = GetGlobalMouse();
        if (now == last)
            continue;
        if (ScrollPinnedImageBy(last.h - now.h, last.v - now.v, true))
            UpdatePort();
        last = now;
    }
}

void CPreviewView::AdjustMouse(Point portPt, const EventRecord&)
{
    if (mCurMedia == nullptr || mMovie != nullptr || (mToolMode == kToolArrow && IsOverLinkArea(portPt)))
        UCursor::SetArrow();
    else if (mToolMode == kToolArrow)
        UCursor::Set(kHandCursor);
    else
        UCursor::Set(kCrossCursor);
}

Boolean CPreviewView::ObeyCommand(CommandT command, void* param)
{
    switch (command) {
    case cmd_Copy:
        if (mCurMedia != nullptr)
            mCurMedia->CopyImageIntoClipboard();
        return true;
    case cmd_Clear:
        ClearLinkItem();
        return true;
    default:
        return LCommander::ObeyCommand(command, param);
    }
}

void CPreviewView::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                     Str255& outName)
{
    switch (command) {
    case cmd_Copy:
        outEnabled = mCurMedia != nullptr;
        GetIndString(outName, CSlidaraApp::kStringListMisc, outEnabled ? kCopyEnabledItem : kCopyDisabledItem);
        break;
    case cmd_Clear:
        outEnabled = mCurrentLinkItem != 0;
        GetIndString(outName, CSlidaraApp::kStringListMisc, outEnabled ? kClearEnabledItem : kClearDisabledItem);
        break;
    default:
        LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
        break;
    }
}

// The set's modified flag is left alone: the link panel's own edits mark it.
void CPreviewView::ClearLinkItem()
{
    if (mCurMedia == nullptr || mCurrentLinkItem == 0)
        return;
    mCurMedia->DeleteLinkObject(mCurrentLinkItem);
    mCurrentLinkItem = 0;
    LinkSelectionChanged();
    Refresh();
}

// Every key, Delete included, ends here: none goes on along the command chain.
Boolean CPreviewView::HandleKeyPress(const EventRecord& keyEvent)
{
    const UInt16 keyCode = UInt16((keyEvent.message & keyCodeMask) >> 8);
    if (keyCode == kKeyDelete)
        ObeyCommand(cmd_Clear, nullptr);
    return false;
}
