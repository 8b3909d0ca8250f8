// A window: a top-level Qt widget whose content shows the window's backing port (a raster
// port the system code may draw into at any time) with the panes' Qt controls over it.
// Windows are built from layout resources ('PPob') through the class registry. A window with
// a title bar is kept within its screen's free area when it is shown (a resizable one made
// smaller when it does not fit, never below its minimum size, layout key "minSize"); a
// palette is kept above the document windows.
#pragma once

#include "events/CarbonEvents.h"
#include "framework/LCommander.h"
#include "framework/LView.h"
#include "quickdraw/GrafPort.h"
#include "quickdraw/MacRegion.h"

#include <memory>

class QMargins;
class QRect;

enum class EWindowKind { Document, Palette, Dialog, Plain };

// Where a window comes up the first time it is shown, unless the program has moved it before
// (layout key "position"): where its layout's frame says ("asGiven", the default but for
// dialogs), centred over the window it opens over ("parentWindow", the default for dialogs;
// UQt::DialogParent) or centred on the main screen ("mainScreen").
enum class EWindowPosition { AsGiven, ParentWindow, MainScreen };

// Window attributes as the code asks for them.
enum : UInt32 {
    windAttr_CloseBox = 0x0001,
    windAttr_Resizable = 0x0002,
    windAttr_Zoomable = 0x0004,
    windAttr_Modal = 0x0008,
    windAttr_Floating = 0x0010,
};

// The error thrown when a window cannot change the way asked (no zoom box).
constexpr SInt32 err_AttributeNotModifiable = -10003;

class LWindow : public LView, public LCommander {
public:
    static constexpr ClassIDT class_ID = 'wind';

    explicit LWindow(const LLayoutData& data);
    ~LWindow() override;

    // Builds the window of layout resource 'PPob' layoutID with its panes; shows it when the
    // layout says so. A missing or damaged layout, or one whose window is no LWindow, throws
    // LException('nilP') naming the fault.
    static LWindow* CreateWindow(ResIDT layoutID, LCommander* super);
    // The same from layout data already read.
    static LWindow* CreateWindow(const LLayoutData& layout, LCommander* super);

    EWindowKind GetKind() const { return mKind; }
    bool HasAttribute(UInt32 attribute) const { return (mAttributes & attribute) != 0; }

    // The backing port: drawing into it shows in the window once flushed or updated.
    GrafPtr GetMacPort() const { return mPort.get(); }
    // The window as the Window Manager's calls name it (framework/MacWindows.h): its port.
    WindowPtr GetMacWindow() const { return mPort.get(); }
    // The window object of that window; nullptr when there is none (any more).
    static LWindow* FetchWindowObject(WindowPtr window);

    // The window's Carbon event target. The window sends it kEventWindowBoundsChanged when its
    // content size changes (the attributes say whether the user resized it) and
    // kEventWindowClosed as it goes.
    EventTargetRef GetEventTarget() const { return mEventTarget; }
    // The window attributes that the Window Manager's calls change (kWindowLiveResizeAttribute).
    UInt32 GetWindowAttributes() const { return mWindowAttributes; }
    void ChangeWindowAttributes(UInt32 setThese, UInt32 clearThese);

    // Global content bounds.
    void GetGlobalBounds(Rect& out) const;
    virtual void DoSetBounds(const Rect& globalBounds);
    void MoveWindowTo(SInt16 left, SInt16 top);
    void MoveWindowBy(SInt16 dh, SInt16 dv);
    void ResizeWindowTo(SInt16 width, SInt16 height);
    void ResizeWindowBy(SInt16 dw, SInt16 dh);
    // The smallest content width a resizable window takes (its layout's minSize; 0: none).
    SInt16 GetMinWidth() const { return mMinWidth; }
    void GlobalToPort(Point& pt) const;
    void PortToGlobal(Point& pt) const;
    // Zooms between the standard bounds (the screen's free area) and the user's bounds.
    virtual void DoSetZoom(Boolean zoomToStandard);
    bool CalcStandardBounds(Rect& outStandard) const;

    // Brings the window to the front (restoring it when minimized) and makes it the target.
    void Select();
    // Shows the window over the whole primary screen, above everything else (the shows).
    void ShowFullScreen();
    // Layout "takesFocus": false makes a window that clicks work in but that never takes
    // the keyboard from the window that has it.
    bool TakesFocus() const { return mTakesFocus; }
    bool IsWindowActive() const { return mWindowActive; }
    // Asks the super-commander (AllowSubRemoval) and closes the window when it agrees.
    virtual void AttemptClose();
    // The close box: AttemptClose once Qt has finished with the event that asked.
    void RequestClose();
    virtual void DoClose();

    Boolean ObeyCommand(CommandT command, void* param) override;
    void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                           UInt16& outMark, Str255& outName) override;

    // Port bookkeeping for the panes.
    void InvalPortRect(const Rect& portRect);
    void ValidPortRect(const Rect& portRect);
    // Draws what is invalid now, into the port, and presents it.
    void UpdatePort();
    bool FocusPane(const LPane& pane);
    bool FocusSubPane(const LPane& pane) override { return FocusPane(pane); }
    // Repaints the widgets over that part of the port (nullptr: all).
    void PresentPort(const Rect* portRect);
    // QDFlushPortBuffer of the window's port: shows that part of the port (nullptr: all) on
    // the screen now, but at most once per display refresh, as buffered windows present: a
    // flush that comes sooner waits for the next refresh. So an animation drawn as fast as it
    // can be runs at the display's pace. A Core Graphics flush (AtOnce) never waits.
    void FlushPortBuffer(const Rect* portRect, GrafPort::FlushPace pace = GrafPort::FlushPace::OncePerRefresh);
    bool HasInvalidArea() const;

    // The top-level Qt widget: the content itself, or for a document window the frame that
    // holds the menu bar above the content.
    QWidget* GetFrameWidget() const { return mFrameWidget; }

    // Called by the window's widget.
    void WindowActivated(bool active);
    void WindowMoved();
    void WindowResized(SInt16 width, SInt16 height);

protected:
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;
    void ShowSelf() override;
    void HideSelf() override;

private:
    void ApplyWindowFlags();
    // Centres the window as its position asks, the first time it is shown.
    void PlaceAsPositioned();
    // The window manager's title bar and borders; before the window is framed, as they usually
    // are (known false).
    QMargins FrameMargins(bool& known) const;
    // Gives the window the content bounds of this frame (borders excluded, menu bar included).
    void SetFrameGeometry(const QRect& frame);
    void SendBoundsChanged(bool userResize);
    void SendWindowEvent(UInt32 kind, UInt32 attributes);
    void SetContentGeometry(const Rect& global, bool fixedSize);
    int MenuBarHeight() const;
    // Moves the window (title bar and borders included) into its screen's free area; false
    // when the borders were not known yet and were guessed.
    bool KeepWithinScreen();
    // Places the window again once the window manager has framed it (polling for a while).
    void PlaceWhenBordersKnown(int pollsLeft);
    static constexpr int kBorderPolls = 20;
    static constexpr int kBorderPollMs = 50;
    // Makes a palette a transient of a full-screen window while one shows, else of a document
    // window: the window manager keeps it above that window.
    void KeepAboveDocuments();
    // Shows again the palettes kept above this document window that were shown before it: the
    // window manager links a window to its parent only when it maps it.
    void RemapPalettesAbove();

    EWindowKind mKind = EWindowKind::Document;
    EWindowPosition mPosition = EWindowPosition::AsGiven;
    bool mPlaced = false; // shown, or moved by the program: it keeps its place from now on
    UInt32 mAttributes = 0;
    UInt32 mWindowAttributes = 0;
    EventTargetRef mEventTarget = nullptr;
    bool mTakesFocus = true;
    std::string mTitle;
    std::unique_ptr<GrafPort> mPort;
    MacRegion mInvalid;
    MacRegion mUpdateArea; // what an update redraws, while it runs
    Rect mUserBounds{};
    SInt16 mMinWidth = 0; // of the content; 0 = no minimum
    SInt16 mMinHeight = 0;
    QWidget* mFrameWidget = nullptr;
    bool mWindowActive = false;
    bool mUpdating = false;
    bool mSettingBounds = false; // inside DoSetBounds: a resize the program asked for
    bool mFlushed = false;
    UInt32 mLastFlushTick = 0;
};
