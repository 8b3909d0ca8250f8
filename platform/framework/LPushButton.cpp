/*
 * Puts a QPushButton behind a control and passes its clicks on as hot spot 1.
 */
#include "framework/LPushButton.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QPushButton>

LPushButton::LPushButton(const LLayoutData& data)
    : LControl(data), mButton(new QPushButton), mDefault(data.GetBool("default", false))
{
    mButton->setText(UQt::ToQString(data.GetString("title")));
    mButton->setFont(UQt::LayoutFont(data, mButton->font()));
    // Qt makes buttons in a QDialog auto-default, which would let a focused button take Return
    // from the default one.
    mButton->setAutoDefault(false);
    mButton->setDefault(mDefault);
    QObject::connect(mButton, &QPushButton::clicked,
                     [this] { UEventLoopGuard::Run([this] { HotSpotResult(1); }); });
    SetWidget(mButton);
}

void LPushButton::SetDefaultButton(bool isDefault)
{
    mDefault = isDefault;
    mButton->setDefault(isDefault);
}

void LPushButton::HiliteControl(SInt16 part)
{
    mButton->setDown(part != 0);
    // Paints at once, so the pressed look shows even if the caller does not return to the event
    // loop soon.
    mButton->repaint();
}

std::string LPushButton::GetDescriptorSelf() const { return UQt::ToStd(mButton->text()); }

void LPushButton::SetDescriptorSelf(std::string_view text)
{
    mButton->setText(UQt::ToQString(text));
}
