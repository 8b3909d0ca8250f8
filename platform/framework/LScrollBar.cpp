/*
 * Ties a control's value and limits to a QScrollBar in both directions.
 */
#include "framework/LScrollBar.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"

#include <QScrollBar>

LScrollBar::LScrollBar(const LLayoutData& data)
    : LControl(data),
      mBar(new QScrollBar(mFrame.Height() > mFrame.Width() ? Qt::Vertical : Qt::Horizontal))
{
    // Done before connecting, so that setting up the bar is not reported as a change by the user.
    LScrollBar::ValueToWidget();
    QObject::connect(mBar, &QScrollBar::valueChanged, [this](int value) {
        UEventLoopGuard::Run([this, value] { UserChangedValue(value); });
    });
    SetWidget(mBar);
}

void LScrollBar::ValueToWidget()
{
    mBar->setRange(mMinValue, mMaxValue);
    mBar->setValue(mValue);
}
