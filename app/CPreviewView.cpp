/*
 * Shows the current slide at a chosen zoom with its link areas on top, and handles clicks, keys
 * and the cursor over it. SetCurMedia has a still slide composed once into an off-screen image;
 * DrawSelf scales that image and records in mDrawnRect where it landed, from which the links are
 * placed. While a movie is present, only the ground is drawn here and clicks are ignored. Image
 * positions are computed in 32 bits and narrowed just before QuickDraw gets them, because a high
 * zoom can exceed its 16-bit coordinates.
 */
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
#include "quickdraw/QDImaging.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StClipRgnState.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/StTextState.h"
#include "resources/StringResources.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Width and height given to the view's image when there is neither a slide nor a movie.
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

// Drawing reaches this far past the frame (the link pen, the handles, one zoomed pixel of
// the slide image), so that nothing that shows changes when farther edges are brought in.
constexpr SInt32 kDrawingMargin = 64;

// Cuts towards zero: 101 at a scale of 0.5 gives 50, and -3 gives -1.
SInt32 Scaled(SInt32 length, double scale) { return SInt32(std::trunc(length * scale)); }

// The range reaches one further below zero than above it, as signed 16-bit numbers do.
bool InCoordinates(SInt64 v) { return v >= -kMaxCoordinate - 1 && v <= kMaxCoordinate; }

bool InCoordinates(const SRect32& r)
{
    return InCoordinates(r.left) && InCoordinates(r.top) && InCoordinates(r.right) && InCoordinates(r.bottom);
}

// A wide local rectangle that fits QuickDraw's coordinates.
Rect Narrow(const SRect32& r)
{
    return Rect{ClampCoordinate(r.top), ClampCoordinate(r.left), ClampCoordinate(r.bottom), ClampCoordinate(r.right)};
}

// A wide local rectangle filled or framed by QuickDraw: edges far outside `within` are brought
// to just outside it, which changes no pixel inside.
Rect Drawable(const SRect32& r, const Rect& within)
{
    // In a frame from 0 to 500, a left edge at -40000 becomes -64 and a right edge at 90000
    // becomes 564, both still out of sight. The frame itself has to lie at least the margin inside
    // the 16-bit range for the casts to hold.
    const auto h = [&within](SInt32 x) {
        return SInt16(std::clamp<SInt32>(x, within.left - kDrawingMargin, within.right + kDrawingMargin));
    };
    const auto v = [&within](SInt32 y) {
        return SInt16(std::clamp<SInt32>(y, within.top - kDrawingMargin, within.bottom + kDrawingMargin));
    };
    return Rect{v(r.top), h(r.left), v(r.bottom), h(r.right)};
}

// The rows of `within` covered by the oval inscribed in a local rectangle too large for
// QuickDraw's coordinates: the pixels whose centres lie inside the oval.
void WideOvalRgn(RgnHandle rgn, const SRect32& r, const Rect& within)
{
    SetEmptyRgn(rgn);
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    const double a = r.Width() / 2.0;
    const double b = r.Height() / 2.0;
    const double cx = r.left + a;
    const double cy = r.top + b;
    const StRegion row;
    // Only rows inside the frame are visited, so the work depends on the frame's height and not on
    // the zoom.
    const SInt32 top = std::max<SInt32>(r.top, within.top);
    const SInt32 bottom = std::min<SInt32>(r.bottom, within.bottom);
    for (SInt32 y = top; y < bottom; ++y) {
        // dy is the row centre's distance from the oval's centre as a fraction of b, and dx is
        // half the oval's width on that row. For an oval from 0 to 10 both ways, row 1 gives dy =
        // -0.7 and dx = 3.57, so the span runs from 1 to 9. The max keeps a rounding error from
        // reaching the square root as a negative number.
        const double dy = (y + 0.5 - cy) / b;
        const double dx = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        const SRect32 span{SInt32(std::lround(cx - dx)), y, SInt32(std::lround(cx + dx)), y + 1};
        RectRgn(row, Drawable(span, within));
        UnionRgn(rgn, row, rgn);
    }
}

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

// The rectangle a slide is composed in: the main screen in screen layout, otherwise the poster's
// own. The second case needs a current slide.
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
    // Only the pointer is dropped; the slide itself is not deleted here.
    mCurMedia = nullptr;
}

// The link panel of the option palette, which shows the selected link area, comes with the
// option palette; until then there is nothing to refresh when the selection changes.
void CPreviewView::SetCurMedia(CImageMedia* slide, Boolean resetZoom, Boolean fitView,
                               Boolean rebuildThumbnail)
{
    // What was measured from the old slide is reset before the new one comes in. A mDrawnRect left
    // over from the old image would place the new slide's links wrongly until the next drawing.
    DisposeMovie();
    mSlideImage.reset();
    mDrawnRect = SRect32{};
    mPictureRect = Rect{};
    mPictureScale = 1.0;
    mCurrentLinkItem = 0;
    LinkSelectionChanged();
    mCurMedia = slide;
    // A movie that cannot play leaves its poster on the canvas.
    if (mCurMedia != nullptr && (!mCurMedia->IsMovie() || !ShowMovie()))
        ComposeSlide(rebuildThumbnail);
    // resetZoom wins over fitView, since ChangeViewScale also resizes the image and scrolls to its
    // corner. With neither flag, no resizing or scrolling is done at this point.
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

// Leaves mSlideImage null when there is nothing to compose or an error is caught here, and
// DrawSelf then draws no slide and no links. Running out of memory is reported to the user;
// another LException ends quietly in an empty canvas.
void CPreviewView::ComposeSlide(Boolean rebuildThumbnail)
{
    try {
        Rect canvasRect;
        GetSlideRect(canvasRect);
        // The image takes the slide's rectangle as its bounds, so its coordinates need not start
        // at 0, and later steps allow for its left and top.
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

// canvasRect is a reference because it changes with the image when the slide turns out to have
// another size.
void CPreviewView::ComposeWithPoster(PicHandle poster, Rect& canvasRect, Boolean rebuildThumbnail)
{
    const Boolean screen = ScreenLayout();
    if (!screen) {
        // Making the poster may have given the slide its true size only now.
        Rect posterRect;
        mCurMedia->GetPosterRect(posterRect);
        if (posterRect != canvasRect) {
            // The old image is freed before the new one is made, so that memory for both is not
            // needed at once.
            mSlideImage.reset();
            canvasRect = posterRect;
            mSlideImage = std::make_unique<LGWorld>(canvasRect, 32, useTempMem);
        }
    }
    if (rebuildThumbnail)
        mCurMedia->UpdateThumbnail(poster);
    // Drawing is directed into the image only now, because the steps above may have replaced it.
    StGWorldDrawing drawing(*mSlideImage);
    Rect landed;
    if (screen) {
        // The layers go on from the bottom up: background, master slide, picture, and the text
        // last. A text-only slide that uses the master slide skips that layer here.
        FillBackground(canvasRect);
        if (!(mCurMedia->GetTextOnly() && mCurMedia->GetUseMasterSlide()))
            DrawMasterSlide(canvasRect);
        CImageMedia::DrawPictureMode(poster, canvasRect, 2, &landed);
        mPictureRect = landed;
        // Kept relative to the canvas corner: on a screen whose rectangle starts at 100, a picture
        // landing at 300 is stored at 200.
        OffsetRect(mPictureRect, SInt16(-canvasRect.left), SInt16(-canvasRect.top));
        // Link areas are kept in the picture's own pixels, as the show places them.
        Rect posterRect;
        mCurMedia->GetPosterRect(posterRect);
        // A picture 2000 pixels wide that lands 1000 wide gives a scale of 0.5. A zero width
        // cannot be divided by, so it leaves the scale as it was.
        if (posterRect.Width() > 0)
            mPictureScale = double(mPictureRect.Width()) / posterRect.Width();
    } else {
        mCurMedia->DrawPoster(canvasRect, 1.0, nullptr, poster, false, &landed);
    }
    // The text is laid out against the whole canvas or against the picture alone, as the show
    // options say.
    DrawTextLayer(TextOnScreen() ? canvasRect : landed);
}

void CPreviewView::FillBackground(const Rect& r) const
{
    // The slide's own colour, when in use, replaces the show's. Without an application the
    // starting colour is black.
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
        // A movie's image is as large as the frame, so the zoom has no part in its size.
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
    // The normalized pen is black, so this blackens the ground around the slide.
    PaintRect(frame);
    // The controller draws the movie; the zoom and the screen outline are for still slides.
    if (mMovie != nullptr)
        return;
    if (mCurMedia != nullptr && mSlideImage != nullptr) {
        // Has to come before the links, which are placed by the mDrawnRect it sets.
        DrawSlideImage(frame);
        DrawLinkAreas(frame);
    }
    if (ScreenLayout())
        DrawScreenOutline(frame);
}

// Centred in the frame when it fits both ways, otherwise from the image's top-left corner
// (the user scrolls).
void CPreviewView::DrawSlideImage(const Rect& frame)
{
    Rect bounds;
    mSlideImage->GetBounds(bounds);
    const SInt32 w = Scaled(bounds.Width(), mScale);
    const SInt32 h = Scaled(bounds.Height(), mScale);
    // A 301 pixel image in an 800 pixel frame starts at 400 - 150 = 250 from the frame's edge;
    // adding the scroll position turns that into image coordinates. An image too large in just one
    // direction starts at 0 in both.
    if (w <= frame.Width() && h <= frame.Height()) {
        SPoint32 scroll;
        GetScrollPosition(scroll);
        const SInt32 left = scroll.h + frame.Width() / 2 - w / 2;
        const SInt32 top = scroll.v + frame.Height() / 2 - h / 2;
        mDrawnRect = SRect32{left, top, left + w, top + h};
    } else {
        mDrawnRect = SRect32{0, 0, w, h};
    }
    StClipRgnState clip;
    clip.ClipToIntersection(frame);
    const SRect32 local = ToLocal(mDrawnRect);
    // Within range the whole image is scaled in one call and the clip region cuts off what lies
    // outside.
    if (InCoordinates(local)) {
        mSlideImage->CopyImage(GetQDPort(), Narrow(local), srcCopy);
        return;
    }
    // Too large for 16 bits: only the pixels the frame shows are scaled, with one more on
    // each side so that the smoothing sees their true neighbours.
    const auto first = [this](SInt32 from, SInt32 edge) {
        // Turns a frame edge back into an image pixel. At a zoom of 8 with the image's left edge
        // at -40000, the frame's left edge at 0 gives 5000 - 1 = 4999, and a right edge at 800
        // gives 5100 + 1 = 5101 below. Both are held within the image.
        return std::max<SInt32>(0, SInt32(std::floor((edge - from) / mScale)) - 1);
    };
    const auto last = [this](SInt32 from, SInt32 edge, SInt32 size) {
        return std::min<SInt32>(size, SInt32(std::ceil((edge - from) / mScale)) + 1);
    };
    const SRect32 source{first(local.left, frame.left), first(local.top, frame.top),
                         last(local.left, frame.right, bounds.Width()), last(local.top, frame.bottom, bounds.Height())};
    // Empty when no part of the image lies in the frame.
    if (source.Width() <= 0 || source.Height() <= 0)
        return;
    // Scaled from the same origin as the whole image, so the part lands in its proper place: pixel
    // 4999 at a zoom of 8 starts at -40000 + 39992 = -8.
    const SRect32 shown{local.left + Scaled(source.left, mScale), local.top + Scaled(source.top, mScale),
                        local.left + Scaled(source.right, mScale), local.top + Scaled(source.bottom, mScale)};
    // Moves the offsets into the image's own coordinates, whose corner need not be 0.
    const SRect32 inWorld{bounds.left + source.left, bounds.top + source.top, bounds.left + source.right,
                          bounds.top + source.bottom};
    CopyBits(mSlideImage->GetMacGWorld(), GetQDPort(), Narrow(inWorld), Narrow(shown), srcCopy, nullptr);
}

void CPreviewView::DrawScreenOutline(const Rect& frame) const
{
    Rect screen;
    CSlidaraApp::GetMainDeviceRect(screen);
    const SInt32 sw = Scaled(screen.Width(), mScale);
    const SInt32 sh = Scaled(screen.Height(), mScale);
    const SInt32 fw = frame.Width();
    const SInt32 fh = frame.Height();
    // A frame no larger than the scaled screen either way has no room to show an outline.
    if (fw <= sw && fh <= sh)
        return;
    SRect32 image{0, 0, sw, sh};
    // Centred only when the frame is larger both ways, like the slide image: a 400 pixel screen in
    // a 1000 pixel frame starts at 300.
    if (fw > sw && fh > sh)
        image = SRect32{(fw - sw) / 2, (fh - sh) / 2, (fw - sw) / 2 + sw, (fh - sh) / 2 + sh};
    Rect outline = Drawable(ToLocal(image), frame);
    // One pixel outward, so that the line surrounds the screen area and does not cover its edge.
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

SPoint32 CPreviewView::PictureOrigin() const
{
    // The picture's place is stored without the zoom, so it is scaled first and then moved to
    // where the image was drawn: 200 at a zoom of 0.5, in an image drawn at 30, gives 130. The
    // result is only as current as the last drawing.
    return SPoint32{SInt32(std::trunc(mPictureRect.left * mScale + mDrawnRect.left)),
                    SInt32(std::trunc(mPictureRect.top * mScale + mDrawnRect.top))};
}

// A link passes through two scales, from picture pixels to the composed slide and from there to
// the zoom. With 0.5 and 2 they cancel out, and a link edge at 100 lies 100 pixels from the
// picture's origin.
double CPreviewView::LinkScale() const { return mScale * mPictureScale; }

SRect32 CPreviewView::LinkCanvasRect(const ImageLinkRec& link) const
{
    const SPoint32 origin = PictureOrigin();
    const double scale = LinkScale();
    return SRect32{Scaled(link.area.left, scale) + origin.h, Scaled(link.area.top, scale) + origin.v,
                   Scaled(link.area.right, scale) + origin.h, Scaled(link.area.bottom, scale) + origin.v};
}

void CPreviewView::DrawLinkAreas(const Rect& frame) const
{
    const std::vector<ImageLinkRec>& links = mCurMedia->GetLinks();
    // The link colours come from the application's preferences, so without an application no links
    // are drawn.
    if (links.empty() || mApp == nullptr)
        return;
    const MiscPrefRec& prefs = *mApp->GetPrefs();
    StColorPenState saved;
    StClipRgnState clip;
    clip.ClipToIntersection(frame);
    OpColor(&kLinkBlendWeight);
    PenMode(blend);
    PenSize(2, 2);
    for (std::size_t i = 0; i < links.size(); ++i) {
        // The selection counts from 1, with 0 for none, while the vector counts from 0: item 1 is
        // links[0].
        const Boolean current = SInt32(i) + 1 == mCurrentLinkItem;
        const SRect32 r = LinkCanvasRect(links[i]);
        RGBForeColor(current ? &prefs.currentLinkColor : &prefs.linkColor);
        DrawLinkShape(links[i].shape, r, mLinkDrawMode == kLinksFilled);
        if (current)
            DrawHandles(r, prefs.handleColor);
    }
    // White gives the pen colour full weight, so the 60 % does not carry over to later blending.
    OpColor(&kWhite);
}

// Shapes wider than 16 bits (an area at a high zoom) are drawn only where the frame shows them.
void CPreviewView::DrawLinkShape(SInt16 shape, const SRect32& canvasRect, Boolean filled) const
{
    Rect frame;
    CalcLocalFrameRect(frame);
    const SRect32 local = ToLocal(canvasRect);
    if (shape == kLinkShapeRect) {
        if (filled)
            PaintRect(Drawable(local, frame));
        else
            FrameRect(Drawable(local, frame));
    } else if (shape == kLinkShapeOval && InCoordinates(local)) {
        if (filled)
            PaintOval(Narrow(local));
        else
            FrameOval(Narrow(local));
    } else if (shape == kLinkShapeOval) {
        // An oval cannot have its edges brought in like a rectangle's, because that would change
        // its curve. One beyond 16 bits is therefore built as a region of its visible rows.
        const StRegion oval;
        WideOvalRgn(oval, local, frame);
        if (!filled) {
            PenState pen;
            GetPenState(&pen);
            const StRegion inside;
            // Smaller than the outer oval by the pen's size on each side, so taking it away leaves
            // a ring as thick as the pen.
            WideOvalRgn(inside, SRect32{local.left + pen.pnSize.h, local.top + pen.pnSize.v,
                                        local.right - pen.pnSize.h, local.bottom - pen.pnSize.v},
                        frame);
            DiffRgn(oval, inside, oval);
        }
        PaintRgn(oval);
    }
}

void CPreviewView::DrawHandles(const SRect32& r, const RGBColor& color) const
{
    RGBForeColor(&color);
    // Handles are solid, so blending is suspended for them and set again at the end for the next
    // link in DrawLinkAreas.
    PenMode(patCopy);
    SRect32 handles[4];
    CalcHandleRects(r, handles);
    for (const SRect32& handle : handles)
        DrawLinkShape(kLinkShapeRect, handle, true);
    PenMode(blend);
}

void CPreviewView::ClickSelf(const SMouseDownEvent& event)
{
    if (mCurMedia == nullptr || mMovie != nullptr)
        return;
    // Made the target before anything else, so that later keys and menu commands come to this
    // view.
    SwitchTarget(this);
    if (mToolMode != kToolArrow) {
        DrawNewLinkArea(event);
        return;
    }
    if (ClickLinkArea(event))
        return;
    // Returns once the button is up. The selection is then cleared even when the mouse did not
    // move, so a plain click beside the links deselects.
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
        // Old position minus new: a hand moving 10 to the right scrolls by -10, which takes the
        // picture along. The port is updated at once because the loop holds the program until the
        // button is released.
        if (ScrollPinnedImageBy(last.h - now.h, last.v - now.v, true))
            UpdatePort();
        // Moves on even when the scroll was stopped at an edge, so that turning back takes effect
        // immediately.
        last = now;
    }
}

void CPreviewView::AdjustMouse(Point portPt, const EventRecord&)
{
    // Follows the cases of ClickSelf: the arrow where a click does nothing or meets a link, the
    // hand where it scrolls, the cross where it draws a new area.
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
        // Counts as handled even without a slide, so the command does not go on up the chain.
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
        // Clear depends on a selected link, not on the slide, and the item's text changes along
        // with its state.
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
    // The link is named by its 1-based number. Once it is deleted the number no longer stands for
    // it, so the selection is dropped before anyone is told.
    mCurMedia->DeleteLinkObject(mCurrentLinkItem);
    mCurrentLinkItem = 0;
    LinkSelectionChanged();
    Refresh();
}

// Every key, Delete included, ends here: none goes on along the command chain.
Boolean CPreviewView::HandleKeyPress(const EventRecord& keyEvent)
{
    // The virtual key code sits in bits 8 to 15 of the message, above the character code, which is
    // not looked at.
    const UInt16 keyCode = UInt16((keyEvent.message & keyCodeMask) >> 8);
    if (keyCode == kKeyDelete)
        ObeyCommand(cmd_Clear, nullptr);
    return false;
}
