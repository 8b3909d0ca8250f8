/*
 * Passes a document frame's close and activation events on to its LWindow, which decides what
 * follows.
 */
#include "framework/LWindowFrame.h"

#include "framework/LWindow.h"
#include "framework/UEventLoopGuard.h"

#include <QCloseEvent>

LWindowFrame::LWindowFrame(LWindow* window) : mWindow(window) {}

void LWindowFrame::closeEvent(QCloseEvent* event)
{
    // Ignored so that Qt leaves the frame open; RequestClose decides later.
    event->ignore();
    mWindow->RequestClose();
}

void LWindowFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        UEventLoopGuard::Run([this] { mWindow->WindowActivated(isActiveWindow()); });
    QMainWindow::changeEvent(event);
}
