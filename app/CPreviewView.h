// The slide canvas of the main window: the current slide composed the way the show presents
// it (screen or picture layout, master slide, background colour, text layer), drawn at a zoom
// of 25 % to 3200 % in a scrollable image, with the outline of the screen's size around it. A
// movie slide plays in a movie-controller pane instead (its poster when the movie cannot play).
// It is the command target for Copy and Clear, and the link tools select, move, resize and
// draw the slide's link areas on it.
#pragma once

#include "framework/LCommander.h"
#include "framework/LMarqueeTask.h"
#include "framework/LView.h"
#include "media/Movies.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/Picture.h"
#include "toolbox/MacTypes.h"

#include <memory>

class CImageMedia;
class CMyMovieController;
class CScalePanelView;
class CSlidaraApp;
class LLayoutData;
struct ImageLinkRec;

class CPreviewView : public LView, public LCommander, public LMarqueeReceiver {
public:
    static constexpr ClassIDT class_ID = 'prVW';

    // Tools: the arrow (select, move, resize, scroll by hand) and the two link shapes.
    static constexpr SInt16 kToolArrow = 1;
    static constexpr SInt16 kToolRect = 2;
    static constexpr SInt16 kToolOval = 3;
    // How link areas are drawn.
    static constexpr SInt16 kLinksOutlined = 2;
    static constexpr SInt16 kLinksFilled = 3;
    // The zoom limits.
    static constexpr double kMinScale = 0.25;
    static constexpr double kMaxScale = 32.0;

    explicit CPreviewView(const LLayoutData& data);
    ~CPreviewView() override;

    // Shows the slide (nullptr: none) and composes it again. resetZoom goes back to 100 %;
    // otherwise fitView sizes the image to the slide and scrolls to its top-left corner.
    // rebuildThumbnail makes the slide rebuild its thumbnail from the new poster.
    virtual void SetCurMedia(CImageMedia* slide, Boolean resetZoom, Boolean fitView, Boolean rebuildThumbnail);
    virtual CImageMedia* GetCurMedia() const { return mCurMedia; }
    virtual void SetScalePanel(CScalePanelView* panel) { mScalePanel = panel; }
    virtual void SetApp(CSlidaraApp* app) { mApp = app; }
    virtual void SetToolMode(SInt16 mode) { mToolMode = mode; }
    virtual SInt16 GetToolMode() const { return mToolMode; }
    // The caller redraws.
    virtual void SetLinkDrawMode(SInt16 mode) { mLinkDrawMode = mode; }
    virtual SInt16 GetLinkDrawMode() const { return mLinkDrawMode; }
    // The selected link area of the slide shown (1-based; 0 = none).
    virtual SInt16 GetCurrentLinkItem() const { return mCurrentLinkItem; }
    LView* GetTargetView() const override;
    // The marquee's mouse is held inside the picture (ConstrainPoint, in local coordinates).
    void ConstrainMouse(const LMarqueeTask& task, Point& ioMouse, UInt16 modifiers) override;

    Boolean ObeyCommand(CommandT command, void* param) override;
    void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255& outName) override;
    Boolean HandleKeyPress(const EventRecord& keyEvent) override;

    // Sizes the image to the slide at the zoom (the screen in screen layout; 5 x 5 without a
    // slide), without redrawing.
    virtual void AdjustViewSizeForMedia();
    // Stores the zoom, sizes the image and scrolls to its top-left corner; the caller redraws.
    virtual void ChangeViewScale(double scale);
    // Releases the movie, its controller and the composed image, and forgets the slide.
    virtual void DisposeCurMedia();
    // The controller pane of the movie slide shown ('moov'); nullptr when none plays.
    CMyMovieController* GetMovieController() const { return mMovieController; }

    // Link editing. Canvas coordinates are those of the view's image, where the slide lands
    // at the drawn rect; the picture's own (0, 0) lies at the picture origin. They are wide:
    // at the highest zooms the image passes what 16 bits hold.
    // Clamps a canvas point into the picture as shown (modifiers are not used).
    virtual void ConstrainPoint(SPoint32& ioPoint, UInt16 modifiers) const;
    // Moves the rectangle, keeping its size, into the picture as shown; one larger than the
    // picture ends aligned with its right and bottom edges.
    virtual void ConstrainRect(SRect32& ioRect) const;
    // Moves the selected link area with the mouse until the button goes up.
    virtual void DoTrackMove(const SMouseDownEvent& event);
    // Resizes the selected link area by the handle clicked; false when the click is on none.
    virtual Boolean DoTrackResize(const SMouseDownEvent& event);
    // The top-left, top-right, bottom-left and bottom-right handles of a link area of the
    // slide shown, in canvas coordinates; an index of no area leaves them as they are.
    virtual void GetHandleRects(SInt32 index, SRect32& topLeft, SRect32& topRight, SRect32& bottomLeft,
                                SRect32& bottomRight) const;

protected:
    void DrawSelf() override;
    void ClickSelf(const SMouseDownEvent& event) override;
    void AdjustMouse(Point portPt, const EventRecord& event) override;
    void FinishCreateSelf() override;

private:
    Boolean ScreenLayout() const;
    Boolean TextOnScreen() const;
    // The slide's composed size: the main screen in screen layout, else its poster.
    void GetSlideRect(Rect& r) const;
    void ComposeSlide(Boolean rebuildThumbnail);
    void ComposeWithPoster(PicHandle poster, Rect& canvasRect, Boolean rebuildThumbnail);
    void FillBackground(const Rect& r) const;
    void DrawMasterSlide(const Rect& r) const;
    void DrawTextLayer(const Rect& r) const;
    // The slide image at the zoom, where it lands in the frame (local coordinates).
    void DrawSlideImage(const Rect& frame);
    void DrawScreenOutline(const Rect& frame) const;
    // Where the picture's (0, 0) lies on the canvas, for the link areas.
    SPoint32 PictureOrigin() const;
    // Canvas pixels per pixel of the picture: the zoom, times the picture's fit into the
    // screen in screen layout.
    double LinkScale() const;
    SRect32 LinkCanvasRect(const ImageLinkRec& link) const;
    void DrawLinkAreas(const Rect& frame) const;
    // A link area's shape at its canvas rectangle, filled or outlined with the current pen.
    void DrawLinkShape(SInt16 shape, const SRect32& canvasRect, Boolean filled) const;
    void DrawHandles(const SRect32& r, const RGBColor& color) const;
    void TrackHandScroll(const SMouseDownEvent& event);
    void ClearLinkItem();

    // The movie of a movie slide (CPreviewViewMovie.cpp): false when it cannot play.
    Boolean ShowMovie();
    void DisposeMovie();

    // Link editing (CPreviewViewLinks.cpp).
    static void CalcHandleRects(const SRect32& r, SRect32 (&handles)[4]);
    // Only a still slide that was composed has link areas to edit.
    Boolean EditsLinks() const;
    SPoint32 ToCanvas(Point local) const;
    // Local coordinates far outside the frame are held at 16 bits: only drawing that shows
    // nothing there and the marquee's far anchor meet them.
    Point ToLocal(SPoint32 canvas) const;
    SRect32 ToLocal(const SRect32& canvas) const;
    SPoint32 CanvasMouse() const;
    // The picture as shown on the canvas: what the mouse and the areas are held in.
    SRect32 ConfinementRect() const;
    // A canvas point or rectangle in the picture's own coordinates.
    Point CanvasToPicture(SPoint32 canvas) const;
    Rect CanvasToPicture(const SRect32& canvas) const;
    // The topmost link area under a canvas point.
    Boolean FindLinkAt(SPoint32 canvas, SInt32& index) const;
    // Tracks the band of a new or resized area from the anchor (canvas coordinates) and
    // answers the rectangle from the anchor to where the button went up, held in the picture.
    SRect32 TrackMarquee(SInt16 shape, const SMouseDownEvent& event, SPoint32 anchor);
    // The arrow tool's click: a resize by a handle of the selected area, else a hit on an
    // area, which becomes selected and follows the mouse; false when neither takes it.
    Boolean ClickLinkArea(const SMouseDownEvent& event);
    // The rectangle or oval tool's click: a new link area where the band is drawn.
    void DrawNewLinkArea(const SMouseDownEvent& event);
    Boolean IsOverLinkArea(Point portPt) const;
    // Draws the outline of a moving area in XOR; a second call erases it.
    void XorOutline(SInt16 shape, const SRect32& canvasRect);
    void LinkEdited();
    void LinkSelectionChanged();

    CSlidaraApp* mApp = nullptr;
    CImageMedia* mCurMedia = nullptr;          // not owned: the slide set owns it
    double mScale = 1.0;
    std::unique_ptr<LGWorld> mSlideImage;      // the composed still slide
    Movie mMovie = nullptr;                     // the movie of a movie slide, owned
    CMyMovieController* mMovieController = nullptr; // its pane, owned (a subpane)
    CScalePanelView* mScalePanel = nullptr;
    SInt16 mToolMode = kToolArrow;
    SRect32 mDrawnRect{};                       // where the slide image landed, image coordinates
    Rect mPictureRect{};                        // screen layout: the picture inside the slide image
    double mPictureScale = 1.0;                 // slide image pixels per pixel of the picture
    SInt16 mLinkDrawMode = kLinksFilled;

protected:
    SInt16 mCurrentLinkItem = 0;                // selected by the link editing
};
