// A bevel button: "behavior" "push" (a click broadcasts), "toggle" (a click switches the value
// between 0 and 1) or "radio" (a click turns it on; a radio group turns it off). With "items"
// it carries a menu: choosing an item makes it the current item and broadcasts. Its face is
// its title, a picture ("picture": a 'PICT' ID) or the icon registered under "iconCreator"
// and "iconType" (quickdraw/IconServices.h), which takes the place of the title.
#pragma once

#include "framework/LControl.h"

#include <string>
#include <vector>

class QMenu;
class QToolButton;

class LBevelButton : public LControl {
public:
    static constexpr ClassIDT class_ID = 'bbut';

    enum class EBehavior { Push, Toggle, Radio };

    explicit LBevelButton(const LLayoutData& data);

    EBehavior GetBehavior() const { return mBehavior; }
    // The menu's current item (1-based; 0 = none or no menu).
    SInt16 GetCurrentMenuItem() const { return mCurrentItem; }
    void SetCurrentMenuItem(SInt16 item);
    SInt16 GetMenuItemCount() const { return SInt16(mItems.size()); }

    void HotSpotResult(SInt16 hotSpot) override;
    void HiliteControl(SInt16 part) override;

protected:
    void ValueToWidget() override;
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    void ChooseItem(SInt16 item);

    QToolButton* mButton;
    QMenu* mMenu = nullptr;
    EBehavior mBehavior;
    std::vector<std::string> mItems;
    SInt16 mCurrentItem = 0;
};
