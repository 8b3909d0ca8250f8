/*
 * Puts a titled QGroupBox behind a view; the title is kept in the widget alone, so the descriptor
 * calls read and write it there.
 */
#include "framework/LTextGroupBox.h"

#include "framework/LLayoutData.h"
#include "framework/UQtBridge.h"

#include <QGroupBox>

LTextGroupBox::LTextGroupBox(const LLayoutData& data) : LView(data), mBox(new QGroupBox)
{
    mBox->setTitle(UQt::ToQString(data.GetString("title")));
    mBox->setFont(UQt::LayoutFont(data, mBox->font()));
    SetWidget(mBox);
}

std::string LTextGroupBox::GetDescriptorSelf() const { return UQt::ToStd(mBox->title()); }

void LTextGroupBox::SetDescriptorSelf(std::string_view text)
{
    mBox->setTitle(UQt::ToQString(text));
}
