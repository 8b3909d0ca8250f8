/*
 * Ties a tree of panes to a Qt window through a port that buffers their drawing. mWidget is the
 * content and mFrameWidget the top-level widget; they are the same object except in a document
 * window, where a frame with the menu bar surrounds the content. InvalPortRect gathers damage in
 * mInvalid, UpdatePort clears that area and calls Draw, and FocusPane clips each pane to it.
 * DoSetBounds sets the widgets' geometry and then calls WindowResized, which brings the port, the
 * image and the subpanes to the new size. Showing a window places it first and may correct the
 * place once its borders are known.
 */
#include "framework/LWindow.h"

#include "framework/LAttachment.h"
#include "framework/LLayoutData.h"
#include "framework/LMenuBar.h"
#include "framework/LPortWidget.h"
#include "framework/LWindowFrame.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"
#include "framework/ULayoutBuilder.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/Regions.h"
#include "quickdraw/QtBridge.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"
#include "toolbox/Ticks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace {

// Maps each live window's port to its object: the constructor adds the entry and the destructor
// erases it. The map is made on first use, so it does not depend on the order of static
// initialization.
std::unordered_map<WindowPtr, LWindow*>& WindowObjects()
{
    static std::unordered_map<WindowPtr, LWindow*> windows;
    return windows;
}

EWindowKind KindFromText(const LLayoutData& data)
{
    const std::string kind = data.GetString("kind", "document");
    if (kind == "document")
        return EWindowKind::Document;
    if (kind == "palette")
        return EWindowKind::Palette;
    if (kind == "dialog")
        return EWindowKind::Dialog;
    if (kind == "plain")
        return EWindowKind::Plain;
    Throw_(err_NilPointer, "layout: window kind \"" + kind + "\" is unknown");
}

EWindowPosition PositionFromText(const LLayoutData& data, EWindowKind kind)
{
    // A dialog without a stated position goes over the parent window; the other kinds stay where
    // the layout puts them.
    const std::string position = data.GetString("position", kind == EWindowKind::Dialog ? "parentWindow" : "asGiven");
    if (position == "asGiven")
        return EWindowPosition::AsGiven;
    if (position == "parentWindow")
        return EWindowPosition::ParentWindow;
    if (position == "mainScreen")
        return EWindowPosition::MainScreen;
    Throw_(err_NilPointer, "layout: window position \"" + position + "\" is unknown");
}

Rect SizedRect(SInt32 width, SInt32 height)
{
    Rect r;
    SetRect(r, 0, 0, ClampCoordinate(width), ClampCoordinate(height));
    return r;
}

} // namespace

// PositionFromText reads mKind, so the class must declare mKind before mPosition: members are
// initialized in the order of their declaration.
LWindow::LWindow(const LLayoutData& data)
    : LView(data), mKind(KindFromText(data)), mPosition(PositionFromText(data, mKind)), mTitle(data.GetString("title"))
{
    // Windows of each kind but plain have a close box unless the layout says otherwise, while
    // resizing and zooming must be asked for.
    if (data.GetBool("closeBox", mKind != EWindowKind::Plain))
        mAttributes |= windAttr_CloseBox;
    if (data.GetBool("resizable", false))
        mAttributes |= windAttr_Resizable;
    if (data.GetBool("zoomable", false))
        mAttributes |= windAttr_Zoomable;
    if (mKind == EWindowKind::Palette)
        mAttributes |= windAttr_Floating;
    if (mKind == EWindowKind::Dialog)
        mAttributes |= windAttr_Modal;
    mVisible = data.GetBool("visible", false);
    mTakesFocus = data.GetBool("takesFocus", true);
    // Read with the rest before anything is made: a layout refused part-way must leave no
    // widget, port or event target behind.
    const std::vector<SInt32> minSize = data.GetInts("minSize");
    // The layout gives the frame in global coordinates. These stay as the bounds to zoom back to,
    // and mFrame moves to the port's origin: 100 to 400 across becomes 0 to 300.
    mUserBounds = mFrame;
    const Rect global = mFrame;
    mFrame = SizedRect(global.Width(), global.Height());
    mPort = std::make_unique<GrafPort>(mFrame);
    WindowObjects()[mPort.get()] = this;
    mEventTarget = CreateEventTarget();
    GrafPortImage(*mPort).fill(Qt::transparent);
    // The hook holds this window's pointer, so the destructor must clear it before the object
    // goes.
    mPort->SetFlushHook([this](const Rect* pixels, GrafPort::FlushPace pace) { FlushPortBuffer(pixels, pace); });
    SetWidget(new LPortWidget(this));
    mFrameWidget = mWidget;
    if (mKind == EWindowKind::Document) {
        auto* frame = new LWindowFrame(this);
        frame->setCentralWidget(mWidget);
        mFrameWidget = frame;
        if (LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar())
            menuBar->InstallIn(frame);
    }
    ApplyWindowFlags();
    mFrameWidget->setWindowTitle(QString::fromStdString(mTitle));
    // Without resizing the minimum stays unset here, and DoSetBounds works with the members'
    // initial values.
    if (minSize.size() == 2 && HasAttribute(windAttr_Resizable)) {
        mMinWidth = ClampCoordinate(std::max(0, minSize[0]));
        mMinHeight = ClampCoordinate(std::max(0, minSize[1]));
        mWidget->setMinimumSize(mMinWidth, mMinHeight);
    }
    SetContentGeometry(global, !HasAttribute(windAttr_Resizable));
    InvalPortRect(mFrame);
}

LWindow::~LWindow()
{
    // Sent first, while the event target, the port and the panes still exist for whoever handles
    // it.
    SendWindowEvent(kEventWindowClosed, 0);
    DisposeEventTarget(mEventTarget);
    WindowObjects().erase(mPort.get());
    mPort->SetFlushHook(nullptr);
    // The port is about to be destroyed and must not remain the current one.
    if (GetQDPort() == mPort.get())
        SetPort(nullptr);
    DeleteAllSubPanes(); // before the port and the widget go
    if (mFrameWidget != mWidget) {
        // The frame owns the content widget: hand it back so the pane deletes it alone.
        mWidget->setParent(nullptr);
        delete mFrameWidget;
    }
}

LWindow* LWindow::FetchWindowObject(WindowPtr window)
{
    const auto found = WindowObjects().find(window);
    // A port that belongs to no window object gives null.
    return found != WindowObjects().end() ? found->second : nullptr;
}

void LWindow::ChangeWindowAttributes(UInt32 setThese, UInt32 clearThese)
{
    // A bit named in both arguments ends up cleared. These bits are kept apart from mAttributes,
    // which the constructor fills from the layout.
    mWindowAttributes = (mWindowAttributes | setThese) & ~clearThese;
}

void LWindow::SendWindowEvent(UInt32 kind, UInt32 attributes)
{
    EventRef event = nullptr;
    // An event that cannot be created is dropped without an error.
    if (CreateEvent(kCFAllocatorDefault, kEventClassWindow, kind, 0, kEventAttributeNone, &event) != noErr)
        return;
    const WindowPtr window = GetMacWindow();
    SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof window, &window);
    // The attributes and bounds go only with a bounds change; for other kinds the attributes
    // argument is ignored.
    if (kind == kEventWindowBoundsChanged) {
        Rect bounds;
        GetGlobalBounds(bounds);
        SetEventParameter(event, kEventParamAttributes, typeUInt32, sizeof attributes, &attributes);
        SetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, sizeof bounds, &bounds);
    }
    SendEventToEventTarget(event, mEventTarget);
    // CreateEvent gave this method a reference of its own, which it gives up after sending.
    ReleaseEvent(event);
}

void LWindow::SendBoundsChanged(bool userResize)
{
    SendWindowEvent(kEventWindowBoundsChanged,
                    kWindowBoundsChangeSizeChanged | (userResize ? kWindowBoundsChangeUserResize : 0));
}

LWindow* LWindow::CreateWindow(ResIDT layoutID, LCommander* super)
{
    Handle h = GetResource('PPob', layoutID);
    if (h == nullptr)
        Throw_(err_NilPointer, "layout " + std::to_string(layoutID) + " is missing");
    const std::string text(h->bytes.begin(), h->bytes.end());
    try {
        return CreateWindow(LLayoutData::Parse(text), super);
    } catch (const LException& e) {
        // Names the layout in the message, so that an error from parsing or building can be traced
        // to its resource. The error code becomes err_NilPointer whatever it was before.
        Throw_(err_NilPointer, "layout " + std::to_string(layoutID) + ": " + e.what());
    }
}

LWindow* LWindow::CreateWindow(const LLayoutData& layout, LCommander* super)
{
    LWindow* window = ULayoutBuilder::BuildWindow(layout, super);
    // The layout's wish to be visible is met only now, when the whole tree has been built.
    if (window->mVisible) {
        window->ShowSelf();
        window->Select();
    }
    return window;
}

void LWindow::ApplyWindowFlags()
{
    Qt::WindowFlags flags;
    switch (mKind) {
    case EWindowKind::Document: flags = Qt::Window; break;
    case EWindowKind::Palette: flags = Qt::Tool; break;
    case EWindowKind::Dialog: flags = Qt::Dialog; break;
    case EWindowKind::Plain: flags = Qt::Window | Qt::FramelessWindowHint; break;
    }
    if (mKind != EWindowKind::Plain) {
        // CustomizeWindowHint turns off the default title bar hints, so the title and each button
        // must be requested one by one.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (HasAttribute(windAttr_CloseBox))
            flags |= Qt::WindowCloseButtonHint;
        if (HasAttribute(windAttr_Zoomable))
            flags |= Qt::WindowMaximizeButtonHint;
        if (mKind == EWindowKind::Document)
            flags |= Qt::WindowMinimizeButtonHint;
    }
    if (!mTakesFocus)
        flags |= Qt::WindowDoesNotAcceptFocus;
    // Qt hides a visible widget when its window flags change; the constructor calls this before
    // the window is shown.
    mFrameWidget->setWindowFlags(flags);
}

int LWindow::MenuBarHeight() const
{
    auto* frame = dynamic_cast<QMainWindow*>(mFrameWidget);
    // menuWidget is asked first because QMainWindow::menuBar would create an empty bar where there
    // is none.
    if (frame == nullptr || frame->menuWidget() == nullptr || frame->menuBar()->actions().isEmpty())
        return 0;
    return frame->menuBar()->sizeHint().height();
}

void LWindow::SetContentGeometry(const Rect& global, bool fixedSize)
{
    const int mh = MenuBarHeight();
    // The bounds describe the content, so the frame grows upwards by the menu bar. Content at top
    // 100 and 200 high under a bar of 22 gives a frame at 78, 222 high. The fixed size comes
    // first, since an earlier one would hold back the new geometry.
    if (fixedSize)
        mFrameWidget->setFixedSize(global.Width(), global.Height() + mh);
    mFrameWidget->setGeometry(global.left, global.top - mh, global.Width(), global.Height() + mh);
    // Sized directly as well, because GetGlobalBounds reads the content's own width and height and
    // should not have to wait for the frame's layout.
    mWidget->resize(global.Width(), global.Height());
}

void LWindow::GetGlobalBounds(Rect& out) const
{
    const QRect frame = mFrameWidget->geometry();
    // In a document window the content starts below the menu bar, so its offset in the frame is
    // added to the frame's top.
    const int top = frame.top() + (mFrameWidget != mWidget ? mWidget->geometry().top() : 0);
    SetRect(out, ClampCoordinate(frame.left()), ClampCoordinate(top),
            ClampCoordinate(SInt64(frame.left()) + mWidget->width()),
            ClampCoordinate(SInt64(top) + mWidget->height()));
}

void LWindow::DoSetBounds(const Rect& globalBounds)
{
    Rect bounds = globalBounds;
    // A size below the minimum grows to the right and down: left 10 with a minimum width of 120
    // puts the right edge at 130 or beyond. The top-left corner stays.
    bounds.right = std::max(bounds.right, ClampCoordinate(SInt32(bounds.left) + mMinWidth));
    bounds.bottom = std::max(bounds.bottom, ClampCoordinate(SInt32(bounds.top) + mMinHeight));
    // The old value is put back rather than false, so a nested call does not end the outer one's
    // setting. While the flag is set, WindowResized does not report the change as the user's.
    const bool wasSetting = mSettingBounds;
    mSettingBounds = true;
    SetContentGeometry(bounds, !HasAttribute(windAttr_Resizable));
    // Called directly so that the port and panes have the new size on return; a later report of
    // the same size finds nothing to do.
    WindowResized(SInt16(bounds.Width()), SInt16(bounds.Height()));
    mSettingBounds = wasSetting;
    WindowMoved();
}

void LWindow::MoveWindowTo(SInt16 left, SInt16 top)
{
    Rect r;
    GetGlobalBounds(r);
    MoveWindowBy(SInt16(left - r.left), SInt16(top - r.top));
}

void LWindow::MoveWindowBy(SInt16 dh, SInt16 dv)
{
    // A window moved by the program counts as placed, so ShowSelf will not apply the layout's
    // position over it.
    mPlaced = true;
    Rect r;
    GetGlobalBounds(r);
    OffsetRect(r, dh, dv);
    DoSetBounds(r);
}

void LWindow::ResizeWindowTo(SInt16 width, SInt16 height)
{
    Rect r;
    GetGlobalBounds(r);
    r.right = ClampCoordinate(SInt64(r.left) + width);
    r.bottom = ClampCoordinate(SInt64(r.top) + height);
    DoSetBounds(r);
}

void LWindow::ResizeWindowBy(SInt16 dw, SInt16 dh)
{
    Rect r;
    GetGlobalBounds(r);
    ResizeWindowTo(SInt16(r.Width() + dw), SInt16(r.Height() + dh));
}

void LWindow::GlobalToPort(Point& pt) const
{
    const QPoint p = mWidget->mapFromGlobal(QPoint(pt.h, pt.v));
    // Point takes the vertical coordinate first, hence y before x.
    pt = Point{ClampCoordinate(p.y()), ClampCoordinate(p.x())};
}

void LWindow::PortToGlobal(Point& pt) const
{
    const QPoint p = mWidget->mapToGlobal(QPoint(pt.h, pt.v));
    pt = Point{ClampCoordinate(p.y()), ClampCoordinate(p.x())};
}

bool LWindow::CalcStandardBounds(Rect& outStandard) const
{
    const QScreen* screen = mFrameWidget->screen() != nullptr ? mFrameWidget->screen()
                                                         : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return false;
    outStandard = FromQRect(screen->availableGeometry());
    Rect now;
    GetGlobalBounds(now);
    // False means that there is nothing to zoom to: either no screen exists or the window has the
    // standard bounds already.
    return !EqualRect(now, outStandard);
}

void LWindow::DoSetZoom(Boolean zoomToStandard)
{
    if (!HasAttribute(windAttr_Zoomable))
        Throw_(err_AttributeNotModifiable);
    Rect target;
    if (zoomToStandard) {
        if (!CalcStandardBounds(target))
            return;
        // Saved only when the zoom will change something. A second zoom in a row returns above, so
        // it cannot replace the user's bounds with the standard ones.
        GetGlobalBounds(mUserBounds);
    } else {
        target = mUserBounds;
    }
    DoSetBounds(target);
}

void LWindow::Select()
{
    // Clears the minimized bit alone, so a maximized window comes back maximized.
    if (mFrameWidget->isMinimized())
        mFrameWidget->setWindowState(mFrameWidget->windowState() & ~Qt::WindowMinimized);
    mFrameWidget->raise();
    mFrameWidget->activateWindow();
    if (mFrameWidget->focusWidget() == nullptr)
        mWidget->setFocus(); // keys reach the command chain through the content
    // Does not wait for Qt to report the activation; a second report of the same state is ignored.
    WindowActivated(true);
}

void LWindow::ShowFullScreen()
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Asking for winId makes Qt create the platform window, without which windowHandle may be
        // null and the screen could not be set.
        mFrameWidget->winId();
        if (QWindow* handle = mFrameWidget->windowHandle())
            handle->setScreen(screen);
        mFrameWidget->setGeometry(screen->geometry());
    }
    mVisible = true;
    mFrameWidget->showFullScreen();
    WindowMoved();
}

void LWindow::AttemptClose()
{
    LCommander* super = GetSuperCommander();
    // The super commander may refuse the close. Otherwise DoClose deletes this object, so a caller
    // must not touch the window after this call.
    if (super == nullptr || super->AllowSubRemoval(this))
        DoClose();
}

void LWindow::RequestClose()
{
    // The window may be deleted by the close: never inside the Qt event that asked for it.
    QPointer<QWidget> alive(mWidget);
    QTimer::singleShot(0, [this, alive] {
        // The pointer turns null if the window is deleted before the timer fires, and then the
        // captured object is not used.
        if (alive)
            UEventLoopGuard::Run([this] { AttemptClose(); });
    });
}

void LWindow::DoClose()
{
    // The window must have been made with new, and nothing may use its members after this.
    delete this;
}

Boolean LWindow::ObeyCommand(CommandT command, void* param)
{
    if (command == cmd_Close && HasAttribute(windAttr_CloseBox)) {
        AttemptClose();
        // The window may be gone by now, so the result is a constant and no member is read.
        return true;
    }
    return LCommander::ObeyCommand(command, param);
}

void LWindow::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                                UInt16& outMark, Str255& outName)
{
    if (command == cmd_Close) {
        // The same test as in ObeyCommand, so the command is enabled exactly when the window would
        // act on it.
        outEnabled = HasAttribute(windAttr_CloseBox);
        return;
    }
    LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

void LWindow::InvalPortRect(const Rect& portRect)
{
    QRegion& invalid = ToQRegion(&mInvalid);
    const QRect r = ToQRect(portRect) & ToQRect(mFrame);
    if (r.isEmpty())
        return;
    // mInvalid records what the panes must redraw, and update asks Qt for a paint event later.
    // Parts outside the frame were cut off above.
    invalid += r;
    mWidget->update(r);
}

void LWindow::ValidPortRect(const Rect& portRect)
{
    // Takes the area out of this window's own record; a paint that Qt has already scheduled still
    // comes.
    ToQRegion(&mInvalid) -= ToQRect(portRect);
}

bool LWindow::HasInvalidArea() const
{
    // The cast only satisfies ToQRegion's parameter; the region is read and not changed.
    return !ToQRegion(const_cast<MacRegion*>(&mInvalid)).isEmpty();
}

void LWindow::UpdatePort()
{
    // The flag keeps drawing code that leads back here from starting a second update inside the
    // first.
    if (!HasInvalidArea() || mUpdating)
        return;
    const QRegion area = ToQRegion(&mInvalid);
    // Emptied before drawing, so that damage reported while the panes draw is kept for the next
    // update.
    ToQRegion(&mInvalid) = QRegion();
    {
        // The block ends this painter before the panes draw into the same image.
        QPainter p(&GrafPortImage(*mPort));
        // Source mode replaces the pixels; with Qt's default mode, filling with a transparent
        // colour would leave them as they were.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setClipRegion(area);
        p.fillRect(ToQRect(mFrame), Qt::transparent);
    }
    GrafPtr savedPort = GetQDPort();
    // The panes clip the port to themselves while they draw: whoever draws into the port
    // outside an update (a show, an animation) keeps the clip it had.
    MacRegion savedClip;
    CopyRgn(mPort->GetClipRgn(), &savedClip);
    // Must be set before Draw, because FocusPane clips to this area while mUpdating is true.
    ToQRegion(&mUpdateArea) = area;
    mUpdating = true;
    try {
        Draw();
    } catch (...) {
        // The flag must be reset on this path too, or each later UpdatePort would return at once.
        mUpdating = false;
        CopyRgn(&savedClip, mPort->GetClipRgn());
        SetPort(savedPort);
        throw;
    }
    mUpdating = false;
    CopyRgn(&savedClip, mPort->GetClipRgn());
    SetPort(savedPort);
    mWidget->update(area);
}

bool LWindow::FocusPane(const LPane& pane)
{
    Rect revealed;
    // A pane with no revealed part leaves the current port unchanged.
    if (!pane.CalcRevealedRect(revealed))
        return false;
    SetPort(mPort.get());
    SetOrigin(0, 0);
    if (!mUpdating) {
        ClipRect(revealed);
        return true;
    }
    // An update draws only what it cleared: what lies outside stays as it was.
    MacRegion clip;
    // With an update area from 50 to 150 and a pane revealed from 0 to 100, drawing is limited to
    // 50 to 100. An empty result returns false, so the caller can skip the pane.
    ToQRegion(&clip) = ToQRegion(&mUpdateArea) & ToQRect(revealed);
    SetClip(&clip);
    return !ToQRegion(&clip).isEmpty();
}

void LWindow::PresentPort(const Rect* portRect)
{
    // UpdatePort presents the whole updated area itself when the panes have finished.
    if (mUpdating)
        return;
    if (portRect == nullptr)
        mWidget->update();
    else
        mWidget->update(ToQRect(*portRect));
}

void LWindow::FlushPortBuffer(const Rect* portRect, GrafPort::FlushPace pace)
{
    if (mUpdating)
        return;
    // A hidden widget cannot repaint at once, so the request goes to update and no time is spent
    // on pacing.
    if (!mWidget->isVisible()) {
        PresentPort(portRect);
        return;
    }
    if (pace == GrafPort::FlushPace::OncePerRefresh) {
        // Ticks per refresh: one for displays of 60 Hz and faster, more for slower ones.
        const QScreen* screen = mWidget->screen();
        const double hertz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
        // A tick is about a sixtieth of a second: 30 Hz gives 2 ticks, 50 Hz rounds to 1, and 144
        // Hz rounds to 0 and is raised to 1. An unusable refresh rate counts as 60 Hz.
        const UInt32 interval = std::max<UInt32>(1, UInt32(std::lround(60.0 / hertz)));
        // The first paced flush has no earlier one to keep a distance from, so it does not wait.
        if (mFlushed)
            TestClock::SleepUntil(mLastFlushTick + interval);
        mFlushed = true;
        // Read after the wait, so the next interval counts from this flush.
        mLastFlushTick = TickCount();
    }
    // Unlike update, repaint paints before it returns, so a loop that draws without going back to
    // the event loop still shows its steps.
    if (portRect == nullptr)
        mWidget->repaint();
    else
        mWidget->repaint(ToQRect(*portRect));
}

void LWindow::WindowActivated(bool active)
{
    // Select, HideSelf and other callers may report the same state twice; only a real change
    // reaches the panes.
    if (active == mWindowActive)
        return;
    mWindowActive = active;
    PropagateActivation(active);
    // A window that is on duty already keeps its present target.
    if (active && !IsOnDuty())
        SwitchTarget(this);
    Refresh();
}

void LWindow::WindowMoved()
{
    const QPoint origin = mWidget->mapToGlobal(QPoint(0, 0));
    // The port needs the content's place on the screen to convert coordinates, so each move must
    // end here.
    mPort->SetGlobalOffset(Point{ClampCoordinate(origin.y()), ClampCoordinate(origin.x())});
}

void LWindow::WindowResized(SInt16 width, SInt16 height)
{
    if (width == mFrame.Width() && height == mFrame.Height())
        return;
    mPort->SetPortSize(width, height);
    // Both deltas must be taken before mFrame is replaced, or they would be zero.
    const SInt16 dw = SInt16(width - mFrame.Width());
    const SInt16 dh = SInt16(height - mFrame.Height());
    mFrame = SizedRect(width, height);
    // The image grows and shrinks by the same amount as the frame.
    LView::ResizeImageBy(dw, dh, false);
    AdaptSubPanes(dw, dh, false);
    InvalPortRect(mFrame);
    // A resize outside DoSetBounds counts as the user's.
    SendBoundsChanged(!mSettingBounds);
}

std::string LWindow::GetDescriptorSelf() const { return mTitle; }

void LWindow::SetDescriptorSelf(std::string_view text)
{
    mTitle = std::string(text);
    mFrameWidget->setWindowTitle(QString::fromStdString(mTitle));
}

void LWindow::ShowSelf()
{
    const bool showing = !mFrameWidget->isVisible();
    bool placeAgain = false;
    if (showing) {
        // The layout's position applies to the first showing only; later ones leave the window
        // where it was.
        if (!mPlaced)
            PlaceAsPositioned();
        mPlaced = true;
        // KeepWithinScreen returns false when it had to estimate the borders, and then the check
        // is repeated after the window is shown.
        if (mKind != EWindowKind::Plain)
            placeAgain = !KeepWithinScreen();
        if (mKind == EWindowKind::Palette)
            KeepAboveDocuments();
    }
    mFrameWidget->show();
    WindowMoved();
    if (showing && mKind == EWindowKind::Document)
        RemapPalettesAbove();
    if (placeAgain)
        PlaceWhenBordersKnown(kBorderPolls);
}

void LWindow::RemapPalettesAbove()
{
    const QWindow* handle = mFrameWidget->windowHandle();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const auto* port = dynamic_cast<LPortWidget*>(top);
        // A palette has no frame around its content, so its port widget is itself the top-level
        // widget. Only visible palettes linked to this window are hidden and shown again.
        if (port == nullptr || port->GetWindow()->GetKind() != EWindowKind::Palette || !top->isVisible()
            || top->windowHandle() == nullptr || top->windowHandle()->transientParent() != handle)
            continue;
        top->hide();
        top->show();
    }
}

void LWindow::PlaceWhenBordersKnown(int pollsLeft)
{
    // The window manager frames a window some time after it is shown; then its borders are known.
    QTimer::singleShot(pollsLeft == kBorderPolls ? 0 : kBorderPollMs, mFrameWidget, [this, pollsLeft] {
        const QWindow* handle = mFrameWidget->windowHandle();
        if (handle == nullptr || !mFrameWidget->isVisible())
            return;
        // Empty margins mean that the borders are still unknown: the check is repeated until the
        // polls run out, and then the estimated place stands.
        if (!handle->frameMargins().isNull())
            UEventLoopGuard::Run([this] { KeepWithinScreen(); });
        else if (pollsLeft > 1)
            PlaceWhenBordersKnown(pollsLeft - 1);
    });
}

QMargins LWindow::FrameMargins(bool& known) const
{
    QMargins margins;
    // A plain window has no borders, so its empty margins are already exact.
    known = mKind == EWindowKind::Plain;
    if (known)
        return margins;
    if (const QWindow* handle = mFrameWidget->windowHandle())
        margins = handle->frameMargins();
    known = !margins.isNull();
    if (!known) {
        // Until the platform reports real borders, the style's frame width and title bar height
        // stand in for them.
        const int border = mFrameWidget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        margins = QMargins(border, mFrameWidget->style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border);
    }
    return margins;
}

void LWindow::SetFrameGeometry(const QRect& frame)
{
    Rect content;
    // The rectangle has no borders but includes the menu bar. Top 78 and height 222 with a bar of
    // 22 give content from 100 to 300, the reverse of what SetContentGeometry adds.
    SetRect(content, ClampCoordinate(frame.left()), ClampCoordinate(frame.top() + MenuBarHeight()),
            ClampCoordinate(SInt64(frame.left()) + frame.width()), ClampCoordinate(SInt64(frame.top()) + frame.height()));
    DoSetBounds(content);
}

void LWindow::PlaceAsPositioned()
{
    QRect over;
    if (mPosition == EWindowPosition::ParentWindow) {
        if (const QWidget* parent = UQt::DialogParent(); parent != nullptr && parent != mFrameWidget)
            over = parent->frameGeometry();
    }
    // A dialog without a usable parent is centred on the primary screen instead. For AsGiven the
    // rectangle stays null and the window is not moved.
    if (mPosition != EWindowPosition::AsGiven && over.isNull()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            over = screen->availableGeometry();
    }
    if (over.isNull())
        return;
    bool known = false;
    const QMargins margins = FrameMargins(known);
    // Centred with its borders: 300 by 200 with margins of 4, and 24 at the top, is centred as 308
    // by 228, and the margins come off again afterwards.
    QRect outer(QPoint(), mFrameWidget->geometry().size().grownBy(margins));
    outer.moveCenter(over.center());
    SetFrameGeometry(outer.marginsRemoved(margins));
}

bool LWindow::KeepWithinScreen()
{
    const QRect frame = mFrameWidget->geometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    // Without a screen there is nothing to correct, and true keeps ShowSelf from trying again.
    if (screen == nullptr)
        return true;
    const QRect area = screen->availableGeometry();
    bool known = false;
    const QMargins margins = FrameMargins(known);
    QSize size = frame.size();
    // Only a resizable window is shrunk to fit, and not below its minimum size; others are just
    // moved.
    if (HasAttribute(windAttr_Resizable))
        size = size.boundedTo(area.size().shrunkBy(margins)).expandedTo(mFrameWidget->minimumSize());
    QRect outer(frame.topLeft() - QPoint(margins.left(), margins.top()), size.grownBy(margins));
    // The far edges first, then the near ones: a window larger than the area keeps its title
    // bar on the screen.
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    // A window 2000 wide in an area 1920 wide starting at 0 was moved to -80 by its right edge,
    // and this step brings it to 0.
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    const QRect placed = outer.marginsRemoved(margins);
    if (placed != frame)
        SetFrameGeometry(placed);
    // Tells the caller whether the real borders were used, not whether the window moved.
    return known;
}

void LWindow::KeepAboveDocuments()
{
    // A full-screen window, else the active document window, else a shown one, else any.
    QWidget* document = nullptr;
    int best = -1;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == mFrameWidget)
            continue;
        const bool fullScreen = top->isVisible() && top->isFullScreen();
        if (dynamic_cast<LWindowFrame*>(top) == nullptr && !fullScreen)
            continue;
        const int rank = fullScreen ? 3 : top->isActiveWindow() ? 2 : top->isVisible() ? 1 : 0;
        // The strict comparison keeps the first of several windows with equal rank, and starting
        // from -1 lets a hidden document window count.
        if (rank > best) {
            best = rank;
            document = top;
        }
    }
    if (document == nullptr)
        return;
    document->winId(); // both need their platform windows for the link
    mFrameWidget->winId();
    if (QWindow* handle = mFrameWidget->windowHandle())
        handle->setTransientParent(document->windowHandle());
}

void LWindow::HideSelf()
{
    mFrameWidget->hide();
    // The panes are told directly, without waiting for Qt to report the loss of activation.
    WindowActivated(false);
}
