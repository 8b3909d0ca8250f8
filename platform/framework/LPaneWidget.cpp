#include "framework/LPaneWidget.h"

#include "events/UEventQueue.h"

#include "framework/LPane.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "framework/UEventLoopGuard.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/Ticks.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

LPaneWidget::LPaneWidget(LPane* pane) : mPane(pane) {}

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

void LPaneWidget::DispatchClick(LPane* pane, const EventRecord& event)
{
    SMouseDownEvent click;
    click.macEvent = event;
    click.wherePort = event.where;
    pane->GlobalToPortPoint(click.wherePort);
    click.whereLocal = click.wherePort;
    UEventLoopGuard::Run([pane, &click] { pane->Click(click); });
}
