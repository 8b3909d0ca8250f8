/*
 * Passes Qt's events for a window's content widget on to its LWindow: painting, activation, moves,
 * resizing, closing and keys. Painting first updates the port and then copies the exposed part of
 * its image. Key presses are turned into toolbox event records and offered to the commander chain,
 * and Qt gets the ones that are not handled.
 */
#include "framework/LPortWidget.h"

#include "events/Events.h"
#include "events/KeyCodes.h"
#include "events/UEventQueue.h"
#include "framework/LWindow.h"
#include "framework/UEventLoopGuard.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/Ticks.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>

LPortWidget::LPortWidget(LWindow* window) : mWindow(window)
{
    // Closing must not delete the widget.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
}

void LPortWidget::paintEvent(QPaintEvent* event)
{
    UEventLoopGuard::Run([this] { mWindow->UpdatePort(); });
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    p.drawImage(event->rect().topLeft(), GrafPortImage(*mWindow->GetMacPort()), event->rect());
}

void LPortWidget::changeEvent(QEvent* event)
{
    // Only a top-level widget speaks for its window's activation.
    if (event->type() == QEvent::ActivationChange && isWindow())
        UEventLoopGuard::Run([this] { mWindow->WindowActivated(isActiveWindow()); });
    QWidget::changeEvent(event);
}

void LPortWidget::moveEvent(QMoveEvent* event)
{
    mWindow->WindowMoved();
    QWidget::moveEvent(event);
}

void LPortWidget::resizeEvent(QResizeEvent* event)
{
    UEventLoopGuard::Run([this] {
        mWindow->WindowResized(static_cast<SInt16>(width()), static_cast<SInt16>(height()));
    });
    QWidget::resizeEvent(event);
}

void LPortWidget::closeEvent(QCloseEvent* event)
{
    // Qt must not close the window by itself; the request goes to LWindow instead.
    event->ignore();
    mWindow->RequestClose();
}

EventRecord LPortWidget::KeyEventRecord(const QKeyEvent& key)
{
    // The scan code is tried first, as it names the physical key; Qt's key value is the fallback.
    UInt16 code = VirtualKeyFromX11(key.nativeScanCode());
    if (code == kKeyUnknown)
        code = VirtualKeyFromQtKey(key.key());
    UInt8 charCode = SpecialCharCode(code);
    const QString text = key.text();
    // The character from SpecialCharCode wins over the typed text, of which only a single ASCII
    // character is taken. Anything else leaves 0.
    if (charCode == 0 && text.size() == 1 && text[0].unicode() < 0x80)
        charCode = UInt8(text[0].unicode());
    EventRecord record;
    record.what = key.isAutoRepeat() ? autoKey : keyDown;
    // The key code sits above the low byte, which holds the character: code 0x24 with character
    // 0x0D gives 0x240D.
    record.message = UInt64(code == kKeyUnknown ? 0 : code) << 8 | charCode;
    record.when = TickCount();
    record.modifiers = UEventQueue::GetModifiers(); // the filter has read this key
    return record;
}

void LPortWidget::keyPressEvent(QKeyEvent* event)
{
    // Inside a modal loop of the program the loop takes its keys from the toolbox queue.
    if (UEventLoopGuard::Depth() > 0) {
        event->ignore();
        return;
    }
    const EventRecord record = KeyEventRecord(*event);
    UEventQueue::Take(keyDownMask | autoKeyMask); // handled here, not by a later event loop
    bool handled = false;
    UEventLoopGuard::Run([&] { handled = LCommander::ProcessKeyPress(record); });
    if (!handled)
        QWidget::keyPressEvent(event);
}
