/*
 * Keeps a combo box and the control's value in step: the value is the combo's index plus one, and
 * 0 means that nothing is chosen. Choices by the user arrive through the activated signal and go
 * to UserChangedValue. Changes to the item list are made with the combo's signals blocked; they
 * adjust mValue first and then pass through ItemsChanged, which sets the new maximum and shows the
 * value again.
 */
#include "framework/LPopupButton.h"

#include "framework/LLayoutData.h"
#include "framework/LMenu.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>

#include <algorithm>

LPopupButton::LPopupButton(const LLayoutData& data) : LControl(data), mCombo(new QComboBox)
{
    const QFont font = UQt::LayoutFont(data, mCombo->font());
    mCombo->setFont(font);
    // Items listed in the layout carry command 0; those from the menu resource follow them and
    // bring their own commands.
    for (const std::string& item : data.GetStrings("items"))
        mCombo->addItem(UQt::ToQString(item), QVariant::fromValue<qint64>(0));
    if (const auto menuID = static_cast<ResIDT>(data.GetInt("menuID", 0, -32768, 32767))) {
        const LMenu menu(menuID);
        for (SInt16 i = 1; i <= menu.CountItems(); ++i)
            mCombo->addItem(UQt::ToQString(menu.GetItemText(i)),
                            QVariant::fromValue<qint64>(menu.CommandFromIndex(i)));
    }
    const std::string title = data.GetString("title");
    QWidget* widget = mCombo;
    // With a title, the pane's widget becomes a row of label and combo; without one it is the
    // combo alone and mLabel stays null, so the descriptor is empty and setting it does nothing.
    if (!title.empty()) {
        widget = new QWidget;
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        mLabel = new QLabel(UQt::ToQString(title));
        mLabel->setFont(font);
        mLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (data.Has("titleWidth"))
            mLabel->setFixedWidth(data.GetInt("titleWidth", 0, 0, 2000));
        row->addWidget(mLabel);
        row->addWidget(mCombo, 1);
    }
    mMinValue = 0;
    mMaxValue = mCombo->count();
    // The first item is the default, or 0 for an empty list. A layout value of 9 with 4 items
    // becomes 4.
    mValue = std::clamp(data.GetInt("value", mMaxValue > 0 ? 1 : 0), 0, mMaxValue);
    LPopupButton::ValueToWidget();
    // Qt sends activated only for a choice by the user, so setting the index from code does not
    // come back here.
    QObject::connect(mCombo, &QComboBox::activated, [this](int index) {
        UEventLoopGuard::Run([this, index] { UserChangedValue(index + 1); });
    });
    SetWidget(widget);
}

SInt16 LPopupButton::GetMenuItemCount() const { return SInt16(mCombo->count()); }

std::string LPopupButton::GetMenuItemText(SInt16 item) const
{
    return item >= 1 && item <= GetMenuItemCount() ? UQt::ToStd(mCombo->itemText(item - 1))
                                                   : std::string();
}

void LPopupButton::GetMenuItemText(SInt16 item, Str255& out) const
{
    out.Assign(GetMenuItemText(item));
}

void LPopupButton::SetMenuItemText(SInt16 item, std::string_view text)
{
    if (item >= 1 && item <= GetMenuItemCount())
        mCombo->setItemText(item - 1, UQt::ToQString(text));
}

void LPopupButton::AppendMenuItem(std::string_view text)
{
    InsertMenuItem(text, GetMenuItemCount());
}

void LPopupButton::InsertMenuItem(std::string_view text, SInt16 afterItem)
{
    // Item n has index n - 1, so inserting at index n places the new item right after item n; 0
    // puts it first.
    const int at = std::clamp<int>(afterItem, 0, GetMenuItemCount());
    {
        const QSignalBlocker block(mCombo);
        mCombo->insertItem(at, UQt::ToQString(text), QVariant::fromValue<qint64>(0));
    }
    // Keeps the same item chosen: with value 3, inserting after item 1 makes it 4, while inserting
    // after item 3 leaves it at 3.
    if (mValue > at)
        ++mValue;
    ItemsChanged();
}

void LPopupButton::DeleteMenuItem(SInt16 item)
{
    if (item < 1 || item > GetMenuItemCount())
        return;
    {
        const QSignalBlocker block(mCombo);
        mCombo->removeItem(item - 1);
    }
    // Items behind the deleted one move up, so value 4 becomes 3 when item 2 goes. If the chosen
    // item itself goes, the number stays and means the next item; ItemsChanged lowers it if that
    // was the last.
    if (mValue > item)
        --mValue;
    ItemsChanged();
}

void LPopupButton::DeleteAllMenuItems()
{
    {
        const QSignalBlocker block(mCombo);
        mCombo->clear();
    }
    ItemsChanged();
}

void LPopupButton::EnableMenuItem(SInt16 item, bool enabled)
{
    // Single items can be disabled only through a QStandardItemModel, the kind a combo box has by
    // default.
    auto* model = qobject_cast<QStandardItemModel*>(mCombo->model());
    if (model != nullptr && item >= 1 && item <= GetMenuItemCount())
        model->item(item - 1)->setEnabled(enabled);
}

CommandT LPopupButton::GetMenuItemCommand(SInt16 item) const
{
    if (item < 1 || item > GetMenuItemCount())
        return 0;
    return static_cast<CommandT>(mCombo->itemData(item - 1).toLongLong());
}

void LPopupButton::ItemsChanged()
{
    // The value follows the items it no longer finds without a message, as the menu changed
    // under it; SetValue alone broadcasts.
    mMaxValue = GetMenuItemCount();
    mValue = std::clamp(mValue, 0, mMaxValue);
    const QSignalBlocker block(mCombo);
    ValueToWidget();
}

// Value 0 gives index -1, which Qt shows as no choice. This also undoes the choice Qt makes by
// itself when an empty combo gets its first item.
void LPopupButton::ValueToWidget() { mCombo->setCurrentIndex(mValue - 1); }

std::string LPopupButton::GetDescriptorSelf() const
{
    return mLabel != nullptr ? UQt::ToStd(mLabel->text()) : std::string();
}

void LPopupButton::SetDescriptorSelf(std::string_view text)
{
    if (mLabel != nullptr)
        mLabel->setText(UQt::ToQString(text));
}
