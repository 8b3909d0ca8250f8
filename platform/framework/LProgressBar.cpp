/*
 * Shows a control's value and limits in a QProgressBar.
 */
#include "framework/LProgressBar.h"

#include "framework/LLayoutData.h"

#include <QProgressBar>

LProgressBar::LProgressBar(const LLayoutData& data)
    : LControl(data), mBar(new QProgressBar), mIndeterminate(data.GetBool("indeterminate", false))
{
    mBar->setTextVisible(false);
    LProgressBar::ValueToWidget();
    SetWidget(mBar);
}

void LProgressBar::SetIndeterminate(bool indeterminate)
{
    mIndeterminate = indeterminate;
    ValueToWidget();
}

void LProgressBar::ValueToWidget()
{
    if (mIndeterminate) {
        // A QProgressBar with both limits at 0 shows a busy indicator; mValue is kept and shown
        // again when the mode ends.
        mBar->setRange(0, 0);
        return;
    }
    mBar->setRange(mMinValue, mMaxValue);
    mBar->setValue(mValue);
}
