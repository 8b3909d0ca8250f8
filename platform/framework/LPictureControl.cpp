/*
 * Wraps a flat QToolButton that shows the picture at the size of the pane's frame. A click runs
 * HotSpotResult under the event loop guard.
 */
#include "framework/LPictureControl.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QToolButton>

LPictureControl::LPictureControl(const LLayoutData& data)
    : LControl(data), mButton(new QToolButton)
{
    mButton->setAutoRaise(true);
    mButton->setIcon(UQt::PictureIcon(data, "picture"));
    mButton->setIconSize(QSize(mFrame.Width(), mFrame.Height()));
    mButton->setToolTip(UQt::ToQString(data.GetString("title")));
    mButton->setCursor(Qt::PointingHandCursor);
    QObject::connect(mButton, &QToolButton::clicked,
                     [this] { UEventLoopGuard::Run([this] { HotSpotResult(1); }); });
    SetWidget(mButton);
}

void LPictureControl::HiliteControl(SInt16 part)
{
    mButton->setDown(part != 0);
    // Paints at once, so the pressed look shows even if control does not return to Qt's event loop
    // soon.
    mButton->repaint();
}
