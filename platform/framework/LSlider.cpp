/*
 * Ties a control's value and limits to a QSlider, with optional tick marks.
 */
#include "framework/LSlider.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"

#include <QSlider>

#include <algorithm>

LSlider::LSlider(const LLayoutData& data)
    : LControl(data),
      mSlider(new QSlider(mFrame.Height() > mFrame.Width() ? Qt::Vertical : Qt::Horizontal))
{
    const SInt32 ticks = data.GetInt("ticks", 0, 0, 1000);
    if (ticks > 1) {
        mSlider->setTickPosition(QSlider::TicksBelow);
        // The ticks include both ends: 5 ticks over 0 to 100 lie 25 apart. The minimum of 1
        // matters when there are more ticks than steps, where the division gives 0.
        mSlider->setTickInterval(std::max(1, (mMaxValue - mMinValue) / (ticks - 1)));
    }
    LSlider::ValueToWidget();
    QObject::connect(mSlider, &QSlider::valueChanged, [this](int value) {
        UEventLoopGuard::Run([this, value] { UserChangedValue(value); });
    });
    SetWidget(mSlider);
}

Boolean LSlider::IsTracking() const
{
    return mSlider->isSliderDown();
}

void LSlider::ValueToWidget()
{
    mSlider->setRange(mMinValue, mMaxValue);
    mSlider->setValue(mValue);
}
