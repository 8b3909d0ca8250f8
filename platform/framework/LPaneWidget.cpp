#include "framework/LPaneWidget.h"

#include "events/UEventQueue.h"

#include "framework/LDragAndDrop.h"
#include "framework/LPane.h"
#include "framework/UDragBridge.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "framework/UEventLoopGuard.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/Ticks.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

LPaneWidget::LPaneWidget(LPane* pane) : mPane(pane)
{
    setMouseTracking(true); // panes set the cursor as the mouse moves over them
}

void LPaneWidget::paintEvent(QPaintEvent* event)
{
    LWindow* window = mPane->GetContainingWindow();
    if (window == nullptr)
        return;
    UEventLoopGuard::Run([window] { window->UpdatePort(); });
    const Rect& frame = mPane->GetFrame();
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
    record.modifiers = GetCurrentKeyModifiers();
    UEventQueue::Take(mDownMask); // the click is handled here, not by a later event loop
    DispatchClick(mPane, record);
}

void LPaneWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (UEventLoopGuard::Depth() > 0 || event->buttons() != Qt::NoButton) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    EventRecord record;
    record.when = TickCount();
    const QPoint global = event->globalPosition().toPoint();
    record.where = Point{ClampCoordinate(global.y()), ClampCoordinate(global.x())};
    record.modifiers = GetCurrentKeyModifiers();
    Point portPt = record.where;
    mPane->GlobalToPortPoint(portPt);
    UEventLoopGuard::Run([this, portPt, &record] { mPane->AdjustMouse(portPt, record); });
}

void LPaneWidget::DispatchClick(LPane* pane, const EventRecord& event)
{
    SMouseDownEvent click;
    click.macEvent = event;
    click.wherePort = event.where;
    pane->GlobalToPortPoint(click.wherePort);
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
    if (mDrag != nullptr && area->DragEntered(mDrag, GlobalPoint(this, event->position()))) {
        event->acceptProposedAction();
        return;
    }
    mDrag = nullptr;
    event->ignore();
}

void LPaneWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (mDrag == nullptr) {
        event->ignore();
        return;
    }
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
    mDrag = nullptr;
    event->acceptProposedAction();
    dynamic_cast<LDragAndDrop*>(mPane)->DragDropped(drag, GlobalPoint(this, event->position()));
}
