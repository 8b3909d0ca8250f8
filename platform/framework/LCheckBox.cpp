#include "framework/LCheckBox.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QCheckBox>

#include <algorithm>

LCheckBox::LCheckBox(const LLayoutData& data) : LControl(data), mBox(new QCheckBox)
{
    mMinValue = 0;
    mMaxValue = 2;
    mValue = std::clamp(mValue, 0, 2);
    mBox->setText(UQt::ToQString(data.GetString("title")));
    mBox->setFont(UQt::LayoutFont(data, mBox->font()));
    mBox->setTristate(false);
    LCheckBox::ValueToWidget();
    QObject::connect(mBox, &QCheckBox::clicked, [this](bool checked) {
        UEventLoopGuard::Run([this, checked] { UserChangedValue(checked ? 1 : 0); });
    });
    SetWidget(mBox);
}

void LCheckBox::ValueToWidget()
{
    mBox->setCheckState(mValue == 0 ? Qt::Unchecked
                                    : mValue == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

std::string LCheckBox::GetDescriptorSelf() const { return UQt::ToStd(mBox->text()); }

void LCheckBox::SetDescriptorSelf(std::string_view text) { mBox->setText(UQt::ToQString(text)); }
