/*
 * Shows text in a QLabel and keeps no number beside it, so GetValue and SetValue convert from and
 * to the label's text.
 */
#include "framework/LStaticText.h"

#include "framework/LLayoutData.h"
#include "framework/UQtBridge.h"
#include "quickdraw/QtBridge.h"

#include <QLabel>

LStaticText::LStaticText(const LLayoutData& data) : LControl(data), mLabel(new QLabel)
{
    mLabel->setText(UQt::ToQString(data.GetString("title")));
    mLabel->setFont(UQt::LayoutFont(data, mLabel->font()));
    mLabel->setTextFormat(Qt::PlainText);
    // Needs the font set above. With a line height of 16, a frame taller than 32 wraps unless the
    // layout says otherwise.
    const bool multi = data.GetBool("multiLine", mFrame.Height() > 2 * mLabel->fontMetrics().height());
    mLabel->setWordWrap(multi);
    mLabel->setAlignment(UQt::LayoutAlignment(data, Qt::AlignLeft)
                         | (multi ? Qt::AlignTop : Qt::AlignVCenter));
    SetWidget(mLabel);
}

void LStaticText::SetTextTraitsID(ResIDT id)
{
    mLabel->setFont(TextTraitsFont(id));
}

SInt32 LStaticText::GetValue() const
{
    bool ok = false;
    const int v = mLabel->text().trimmed().toInt(&ok);
    // Text that is not wholly a number counts as 0: " 42 " gives 42, "42 pt" gives 0.
    return ok ? v : 0;
}

void LStaticText::SetValue(SInt32 value)
{
    SetDescriptorSelf(std::to_string(value));
}

std::string LStaticText::GetDescriptorSelf() const { return UQt::ToStd(mLabel->text()); }

void LStaticText::SetDescriptorSelf(std::string_view text)
{
    mLabel->setText(UQt::ToQString(text));
}
