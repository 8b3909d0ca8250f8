/*
 * Stacks two auto-repeating tool buttons in one widget and turns each click into a Step of 1 or
 * -1, run inside UEventLoopGuard; Step wraps or clamps the new value and hands it to SetValue.
 */
#include "framework/LLittleArrows.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow)
{
    auto* b = new QToolButton;
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

} // namespace

LLittleArrows::LLittleArrows(const LLayoutData& data)
    : LControl(data), mWrap(data.GetBool("wrap", false))
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QToolButton* up = ArrowButton(Qt::UpArrow);
    QToolButton* down = ArrowButton(Qt::DownArrow);
    column->addWidget(up);
    column->addWidget(down);
    QObject::connect(up, &QToolButton::clicked,
                     [this] { UEventLoopGuard::Run([this] { Step(1); }); });
    QObject::connect(down, &QToolButton::clicked,
                     [this] { UEventLoopGuard::Run([this] { Step(-1); }); });
    SetWidget(box);
}

void LLittleArrows::Step(SInt32 delta)
{
    // Added in 64 bits, so a step past the SInt32 limits cannot overflow before the clamp. With a
    // range of 0 to 10, stepping up from 10 gives 0 when wrapping and 10 when not.
    SInt64 next = SInt64(mValue) + delta;
    if (mWrap && next > mMaxValue)
        next = mMinValue;
    else if (mWrap && next < mMinValue)
        next = mMaxValue;
    SetValue(static_cast<SInt32>(std::clamp<SInt64>(next, mMinValue, mMaxValue)));
}
