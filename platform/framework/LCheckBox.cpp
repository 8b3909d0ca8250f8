/*
 * Puts a Qt check box in front of the control's value: a click goes to HotSpotResult, and
 * ValueToWidget shows what mValue holds.
 */
#include "framework/LCheckBox.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QCheckBox>


LCheckBox::LCheckBox(const LLayoutData& data) : LControl(data, 0, 1), mBox(new QCheckBox)
{
    mBox->setText(UQt::ToQString(data.GetString("title")));
    mBox->setFont(UQt::LayoutFont(data, mBox->font()));
    mBox->setTristate(false);
    LCheckBox::ValueToWidget();
    QObject::connect(mBox, &QCheckBox::clicked,
                     [this] { UEventLoopGuard::Run([this] { HotSpotResult(1); }); });
    SetWidget(mBox);
}

void LCheckBox::HotSpotResult(SInt16)
{
    // Worked out from mValue, since Qt has already flipped the box: 0 and 2 give 1, 1 gives 0.
    UserChangedValue(mValue == 1 ? 0 : 1);
}

void LCheckBox::ValueToWidget()
{
    // Any value other than 0 and 1 shows as mixed.
    mBox->setCheckState(mValue == 0 ? Qt::Unchecked
                                    : mValue == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

std::string LCheckBox::GetDescriptorSelf() const { return UQt::ToStd(mBox->text()); }

void LCheckBox::SetDescriptorSelf(std::string_view text) { mBox->setText(UQt::ToQString(text)); }
