/*
 * Puts a QRadioButton behind a control limited to 0 and 1; clicks run through HotSpotResult to
 * UserChangedValue.
 */
#include "framework/LRadioButton.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QRadioButton>


LRadioButton::LRadioButton(const LLayoutData& data)
    : LControl(data, 0, 1), mButton(new QRadioButton)
{
    mButton->setAutoExclusive(false); // groups are kept by LRadioGroupView
    mButton->setText(UQt::ToQString(data.GetString("title")));
    mButton->setFont(UQt::LayoutFont(data, mButton->font()));
    LRadioButton::ValueToWidget();
    QObject::connect(mButton, &QRadioButton::clicked,
                     [this] { UEventLoopGuard::Run([this] { HotSpotResult(1); }); });
    SetWidget(mButton);
}

void LRadioButton::HotSpotResult(SInt16)
{
    // Passes 1 whatever the widget's state, because a QRadioButton without auto-exclusion unchecks
    // itself when clicked while on.
    UserChangedValue(1);
}

// setChecked does not emit clicked, so a value set by code is not taken for a click.
void LRadioButton::ValueToWidget() { mButton->setChecked(mValue != 0); }

std::string LRadioButton::GetDescriptorSelf() const { return UQt::ToStd(mButton->text()); }

void LRadioButton::SetDescriptorSelf(std::string_view text)
{
    mButton->setText(UQt::ToQString(text));
}
