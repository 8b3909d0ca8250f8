/*
 * Builds a Qt tool button from a layout and turns its signals into the control's own calls. A
 * click goes through HotSpotResult, which broadcasts or changes the value according to the
 * behaviour; a menu choice goes through ChooseItem, which records the item and then broadcasts.
 * Both enter through UEventLoopGuard::Run. The value is held in mValue, and ValueToWidget copies
 * it to the button.
 */
#include "framework/LBevelButton.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"
#include "quickdraw/IconServices.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

namespace {

LBevelButton::EBehavior BehaviorOf(const LLayoutData& data)
{
    const std::string b = data.GetString("behavior", "push");
    if (b == "push")
        return LBevelButton::EBehavior::Push;
    if (b == "toggle")
        return LBevelButton::EBehavior::Toggle;
    if (b == "radio")
        return LBevelButton::EBehavior::Radio;
    // An unknown word throws, and the message names the layout entry, so a typing error there does
    // not quietly become a push button.
    Throw_(err_NilPointer, "layout: " + data.Describe() + ": behavior \"" + b + "\" is unknown");
}

// The icon registered under the layout's "iconCreator" and "iconType" (quickdraw/IconServices.h);
// none when the layout names none or nothing is registered under it.
QIcon RegisteredIcon(const LLayoutData& data)
{
    if (!data.Has("iconType"))
        return {};
    IconRef ref = nullptr;
    if (GetIconRef(kOnSystemDisk, data.GetCode("iconCreator"), data.GetCode("iconType"), &ref) != noErr)
        return {};
    // The pixmaps are made while the reference is still held; it is released once the loop is done
    // with its images.
    QIcon icon;
    for (const QImage& image : IconRefImages(ref))
        icon.addPixmap(QPixmap::fromImage(image));
    ReleaseIconRef(ref);
    return icon;
}

} // namespace

// BehaviorOf runs twice because the base class needs its result before mBehavior exists.
LBevelButton::LBevelButton(const LLayoutData& data)
    : LControl(data, 0, BehaviorOf(data) == EBehavior::Push ? 0 : 1), mButton(new QToolButton),
      mBehavior(BehaviorOf(data)), mItems(data.GetStrings("items"))
{
    mButton->setText(UQt::ToQString(data.GetString("title")));
    mButton->setFont(UQt::LayoutFont(data, mButton->font()));
    const QIcon picture = UQt::PictureIcon(data, "picture");
    // The registered icon is looked up only when there is no picture, so a picture wins when the
    // layout gives both.
    const QIcon registered = picture.isNull() ? RegisteredIcon(data) : QIcon();
    if (!picture.isNull() || !registered.isNull()) {
        mButton->setIcon(picture.isNull() ? registered : picture);
        // The icon is 6 smaller than the frame each way: a 40 by 30 frame gives 34 by 24.
        mButton->setIconSize(QSize(mFrame.Width() - 6, mFrame.Height() - 6));
        // A registered icon stands for the title, which names it in the tooltip; the title
        // shows only while no icon is registered.
        const bool iconOnly = mButton->text().isEmpty() || !registered.isNull();
        mButton->setToolButtonStyle(iconOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        if (!registered.isNull())
            mButton->setToolTip(mButton->text());
    }
    mButton->setCheckable(mBehavior != EBehavior::Push);
    mButton->setAutoRaise(false);
    if (!mItems.empty()) {
        mMenu = new QMenu(mButton);
        for (std::size_t i = 0; i < mItems.size(); ++i) {
            QAction* action = mMenu->addAction(UQt::ToQString(mItems[i]));
            // Items count from 1, as 0 means none, so the first entry (i = 0) passes 1 to
            // ChooseItem.
            const auto item = static_cast<SInt16>(i + 1);
            QObject::connect(action, &QAction::triggered, [this, item] {
                UEventLoopGuard::Run([this, item] { ChooseItem(item); });
            });
        }
        mButton->setMenu(mMenu);
        mButton->setPopupMode(QToolButton::InstantPopup);
        // The start item is forced into the menu: with three items, 0 becomes 1 and 9 becomes 3.
        mCurrentItem = SInt16(std::clamp(data.GetInt("menuValue", 1), 1, int(mItems.size())));
    }
    // The call is qualified because an override in a derived class cannot run during this
    // constructor.
    LBevelButton::ValueToWidget();
    QObject::connect(mButton, &QToolButton::clicked,
                     [this] { UEventLoopGuard::Run([this] { HotSpotResult(1); }); });
    SetWidget(mButton);
}

void LBevelButton::HotSpotResult(SInt16)
{
    switch (mBehavior) {
    case EBehavior::Push: BroadcastValueMessage(); break;
    // The new value comes from mValue, not from the button, which Qt has already switched when
    // clicked arrives.
    case EBehavior::Toggle: UserChangedValue(mValue == 0 ? 1 : 0); break;
    case EBehavior::Radio: UserChangedValue(1); break;
    }
}

void LBevelButton::HiliteControl(SInt16 part)
{
    mButton->setDown(part != 0);
    // Paints at once, so the pressed look shows even if the caller does not return to the event
    // loop soon.
    mButton->repaint();
}

void LBevelButton::SetCurrentMenuItem(SInt16 item)
{
    // An item outside 0 to the item count is ignored, and the current one stays.
    if (item >= 0 && item <= GetMenuItemCount())
        mCurrentItem = item;
}

void LBevelButton::ChooseItem(SInt16 item)
{
    // The item is set before the broadcast so that listeners asking for the current item get the
    // new one.
    SetCurrentMenuItem(item);
    BroadcastValueMessage();
}

void LBevelButton::ValueToWidget() { mButton->setChecked(mValue != 0); }

std::string LBevelButton::GetDescriptorSelf() const { return UQt::ToStd(mButton->text()); }

void LBevelButton::SetDescriptorSelf(std::string_view text)
{
    mButton->setText(UQt::ToQString(text));
}
