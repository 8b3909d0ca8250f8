/*
 * Lays a combo box over the title line of a group box and keeps the chosen item as a 1-based
 * value. User choices and calls from code both go through SetValue, so both broadcast.
 */
#include "framework/LPopupGroupBox.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>

#include <algorithm>

LPopupGroupBox::LPopupGroupBox(const LLayoutData& data)
    : LView(data), mPopup(nullptr),
      mValueMessage(static_cast<MessageT>(data.GetCode("message", FourCharCode(mPaneID))))
{
    auto* box = new QGroupBox;
    box->setTitle(QStringLiteral(" "));
    mPopup = new QComboBox(box);
    for (const std::string& item : data.GetStrings("items"))
        mPopup->addItem(UQt::ToQString(item));
    mPopup->adjustSize();
    mPopup->move(8, 0);
    mValue = std::clamp(data.GetInt("value", 1), mPopup->count() > 0 ? 1 : 0, int(mPopup->count()));
    mPopup->setCurrentIndex(mValue - 1);
    QObject::connect(mPopup, &QComboBox::activated, [this](int index) {
        UEventLoopGuard::Run([this, index] { SetValue(index + 1); });
    });
    SetWidget(box);
}

void LPopupGroupBox::SetValue(SInt32 value)
{
    // With items present the value is at least 1; 0 is possible only for an empty list.
    value = std::clamp(value, mPopup->count() > 0 ? 1 : 0, int(mPopup->count()));
    // Choosing the current item again sends no message.
    if (value == mValue)
        return;
    mValue = value;
    {
        const QSignalBlocker block(mPopup);
        mPopup->setCurrentIndex(value - 1);
    }
    // Message 0 turns broadcasting off. Listeners get a pointer to the value member.
    if (mValueMessage != 0)
        BroadcastMessage(mValueMessage, &mValue);
}
