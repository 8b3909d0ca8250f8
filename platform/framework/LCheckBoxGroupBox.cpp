/*
 * Keeps a checkable group box and mValue in step while undoing Qt's habit of disabling the
 * contents of an unchecked box. User clicks and program calls both end in SetValue, which stores,
 * shows and then broadcasts a change.
 */
#include "framework/LCheckBoxGroupBox.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QGroupBox>
#include <QSignalBlocker>

LCheckBoxGroupBox::LCheckBoxGroupBox(const LLayoutData& data)
    : LView(data), mBox(new QGroupBox), mValue(data.GetInt("value", 0, 0, 1)),
      mValueMessage(static_cast<MessageT>(data.GetCode("message", FourCharCode(mPaneID))))
{
    mBox->setTitle(UQt::ToQString(data.GetString("title")));
    mBox->setFont(UQt::LayoutFont(data, mBox->font()));
    mBox->setCheckable(true);
    ShowValue();
    QObject::connect(mBox, &QGroupBox::toggled, [this](bool on) {
        // Also puts the box back to the old mValue until SetValue accepts the new one.
        ShowValue(); // Qt would switch the panes inside; they keep their own state
        UEventLoopGuard::Run([this, on] { SetValue(on ? 1 : 0); });
    });
    SetWidget(mBox);
}

void LCheckBoxGroupBox::ShowValue()
{
    {
        // Without the blocker, setChecked would emit toggled and run the handler again.
        const QSignalBlocker block(mBox);
        mBox->setChecked(mValue != 0);
    }
    for (LPane* sub : GetSubPanes())
        sub->GetWidget()->setEnabled(sub->IsEnabledFlag());
}

void LCheckBoxGroupBox::SetValue(SInt32 value)
{
    // Any nonzero value counts as 1, so setting 5 on a checked box changes and broadcasts nothing.
    value = value != 0 ? 1 : 0;
    if (value == mValue)
        return;
    mValue = value;
    ShowValue();
    if (mValueMessage != 0)
        BroadcastMessage(mValueMessage, &mValue);
}

std::string LCheckBoxGroupBox::GetDescriptorSelf() const { return UQt::ToStd(mBox->title()); }

void LCheckBoxGroupBox::SetDescriptorSelf(std::string_view text)
{
    mBox->setTitle(UQt::ToQString(text));
}
