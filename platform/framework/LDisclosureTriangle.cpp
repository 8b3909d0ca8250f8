/*
 * Shows a two-state value as an arrow on a Qt tool button. A click runs HotSpotResult, which hands
 * the opposite value to UserChangedValue; the base class stores and broadcasts it and calls
 * ValueToWidget to turn the arrow.
 */
#include "framework/LDisclosureTriangle.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QToolButton>

#include <algorithm>

LDisclosureTriangle::LDisclosureTriangle(const LLayoutData& data)
    : LControl(data, 0, 1), mButton(new QToolButton)
{
    mButton->setAutoRaise(true);
    mButton->setText(UQt::ToQString(data.GetString("title")));
    mButton->setToolButtonStyle(mButton->text().isEmpty() ? Qt::ToolButtonIconOnly
                                                          : Qt::ToolButtonTextBesideIcon);
    // Sets the first arrow, so mButton must exist by now.
    LDisclosureTriangle::ValueToWidget();
    QObject::connect(mButton, &QToolButton::clicked,
                     [this] { UEventLoopGuard::Run([this] { HotSpotResult(1); }); });
    SetWidget(mButton);
}

void LDisclosureTriangle::HotSpotResult(SInt16)
{
    UserChangedValue(mValue == 0 ? 1 : 0);
}

void LDisclosureTriangle::ValueToWidget()
{
    mButton->setArrowType(mValue != 0 ? Qt::DownArrow : Qt::RightArrow);
}
