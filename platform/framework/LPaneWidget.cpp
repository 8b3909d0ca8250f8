/*
 * Connects Qt's paint, mouse, wheel and drag events on a widget to the pane behind it. Painting
 * copies the pane's part of the window's port image, so the pane itself draws into the port and
 * not into the widget. Mouse positions travel as global points with v before h and are turned into
 * port points just before the pane sees them. Calls that may run pane code for painting, clicks,
 * moves and scrolling go through UEventLoopGuard::Run, and input arriving while its depth is above
 * zero is left to Qt. One drag is remembered from an accepted enter until it leaves or drops.
 */
#include "framework/LPaneWidget.h"

#include "events/UEventQueue.h"

#include "framework/LDragAndDrop.h"
#include "framework/LPane.h"
#include "framework/LScrollerView.h"
#include "framework/UDragBridge.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "framework/UEventLoopGuard.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/Ticks.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

#include <algorithm>

LPaneWidget::LPaneWidget(LPane* pane) : mPane(pane)
{
    setMouseTracking(true); // panes set the cursor as the mouse moves over them
}

void LPaneWidget::paintEvent(QPaintEvent* event)
{
    LWindow* window = mPane->GetContainingWindow();
    if (window == nullptr)
        return;
    // Areas marked for redrawing must be drawn into the port first, or the copy below would show
    // their old pixels.
    UEventLoopGuard::Run([window] { window->UpdatePort(); });
    const Rect& frame = mPane->GetFrame();
    // The widget's origin is the frame's corner, while the port image starts at the window's
    // content origin. With a frame at left 40, top 100, the widget's pixel (0, 0) is read from
    // (40, 100).
    const QRect source = event->rect().translated(frame.left, frame.top);
    QPainter p(this);
    p.drawImage(event->rect().topLeft(), GrafPortImage(*window->GetMacPort()), source);
}

void LPaneWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || UEventLoopGuard::Depth() > 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    EventRecord record;
    record.what = mouseDown;
    record.when = TickCount();
    const QPoint global = event->globalPosition().toPoint();
    record.where = Point{ClampCoordinate(global.y()), ClampCoordinate(global.x())};
    record.modifiers = UEventQueue::GetModifiers(); // the filter has read this event
    UEventQueue::Take(mDownMask); // the click is handled here, not by a later event loop
    DispatchClick(mPane, record);
}

void LPaneWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Only moves with no button held reach AdjustMouse; drags with a button down stay with Qt.
    if (UEventLoopGuard::Depth() > 0 || event->buttons() != Qt::NoButton) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    EventRecord record;
    record.when = TickCount();
    const QPoint global = event->globalPosition().toPoint();
    record.where = Point{ClampCoordinate(global.y()), ClampCoordinate(global.x())};
    record.modifiers = UEventQueue::GetModifiers(); // the filter has read this event
    // A copy is converted because the record must keep the global position.
    Point portPt = record.where;
    mPane->GlobalToPortPoint(portPt);
    UEventLoopGuard::Run([this, portPt, &record] { mPane->AdjustMouse(portPt, record); });
}

namespace {

// A wheel step without a scroll unit of the view's own moves this many pixels per line.
constexpr SInt32 kWheelLinePixels = 20;
// One notch of a wheel, in Qt's angle units (eighths of a degree).
constexpr SInt32 kWheelNotch = 120;

// How far the wheel moves the view's image (positive: towards its end).
SPoint32 WheelDistance(const QWheelEvent& event, const LView& view)
{
    // Touchpads may report exact pixels; a plain wheel reports only angles, which are turned into
    // lines further down.
    QPoint delta = event.pixelDelta();
    const bool inPixels = !delta.isNull();
    if (!inPixels)
        delta = event.angleDelta();
    // Shift turns a vertical wheel sideways; so does a view that only scrolls sideways.
    const SDimension32 image = view.GetImageSize();
    const bool scrollsVertically = image.height > view.GetFrame().Height();
    if (delta.x() == 0 && ((event.modifiers() & Qt::ShiftModifier) || !scrollsVertically))
        delta = QPoint(delta.y(), 0);
    // Qt counts a turn towards the start of the content as positive, the image distance counts the
    // other way, hence the minus signs.
    if (inPixels)
        return SPoint32{-delta.x(), -delta.y()};
    const SPoint32 unit = view.GetScrollUnit();
    const SInt64 lines = std::max(1, QApplication::wheelScrollLines());
    auto distance = [lines](int angle, SInt32 unitPixels) {
        // A scroll unit of 1 or less says nothing useful about line height, so the default line
        // takes its place.
        const SInt64 line = unitPixels > 1 ? unitPixels : kWheelLinePixels;
        // Multiplying before dividing keeps partial notches: with 3 lines and a unit of 16, an
        // angle of -120 gives 48 pixels and -40 gives 16.
        const SInt64 pixels = -SInt64(angle) * lines * line / kWheelNotch;
        return SInt32(std::clamp<SInt64>(pixels, -0x7FFFFFFF, 0x7FFFFFFF));
    };
    return SPoint32{distance(delta.x(), unit.h), distance(delta.y(), unit.v)};
}

} // namespace

void LPaneWidget::wheelEvent(QWheelEvent* event)
{
    LView* view = dynamic_cast<LView*>(mPane);
    // A scroller moves the view it holds, not itself; without such a view the pointer is null and
    // the wheel is not taken.
    if (auto* scroller = dynamic_cast<LScrollerView*>(mPane))
        view = scroller->GetScrollingView();
    bool scrolled = false;
    if (view != nullptr && UEventLoopGuard::Depth() == 0) {
        const SPoint32 by = WheelDistance(*event, *view);
        UEventLoopGuard::Run([&] { scrolled = view->ScrollPinnedImageBy(by.h, by.v, true); });
    }
    // Not taken: Qt hands the wheel to the view around this one.
    event->setAccepted(scrolled);
}

void LPaneWidget::DispatchClick(LPane* pane, const EventRecord& event)
{
    SMouseDownEvent click;
    click.macEvent = event;
    click.wherePort = event.where;
    pane->GlobalToPortPoint(click.wherePort);
    // Port and local coordinates are the same here, so the converted point serves for both.
    click.whereLocal = click.wherePort;
    UEventLoopGuard::Run([pane, &click] { pane->Click(click); });
}

namespace {

Point GlobalPoint(const QWidget* widget, const QPointF& local)
{
    const QPoint g = widget->mapToGlobal(local.toPoint());
    return Point{ClampCoordinate(g.y()), ClampCoordinate(g.x())};
}

} // namespace

void LPaneWidget::dragEnterEvent(QDragEnterEvent* event)
{
    auto* area = dynamic_cast<LDragAndDrop*>(mPane);
    mDrag = area != nullptr ? UDragBridge::DragFor(event->mimeData()) : nullptr;
    // A non-null mDrag implies that area is non-null too, as DragFor is asked only for panes that
    // are drop areas.
    if (mDrag != nullptr && area->DragEntered(mDrag, GlobalPoint(this, event->position()))) {
        event->acceptProposedAction();
        return;
    }
    // A refused drag must be forgotten, since the move, leave and drop handlers take a set mDrag
    // to mean that the pane accepted it.
    mDrag = nullptr;
    event->ignore();
}

void LPaneWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (mDrag == nullptr) {
        event->ignore();
        return;
    }
    // The cast needs no check: mDrag is set only after the same cast succeeded on entering.
    dynamic_cast<LDragAndDrop*>(mPane)->DragMoved(mDrag, GlobalPoint(this, event->position()));
    event->acceptProposedAction();
}

void LPaneWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    if (mDrag != nullptr)
        dynamic_cast<LDragAndDrop*>(mPane)->DragLeft(mDrag);
    mDrag = nullptr;
}

void LPaneWidget::dropEvent(QDropEvent* event)
{
    if (mDrag == nullptr) {
        event->ignore();
        return;
    }
    DragRecord* drag = mDrag;
    // Cleared before the pane is told, so this widget holds no drag while DragDropped runs.
    mDrag = nullptr;
    event->acceptProposedAction();
    dynamic_cast<LDragAndDrop*>(mPane)->DragDropped(drag, GlobalPoint(this, event->position()));
}
