// A popup menu button: the value is the chosen item (1-based; 0 = none). Items come from
// "items" or from the menu resource "menuID"; a label ("title") may stand to its left, in a
// column "titleWidth" pixels wide. Item texts are plain text.
#pragma once

#include "framework/LControl.h"

#include <string>

class QComboBox;
class QLabel;

class LPopupButton : public LControl {
public:
    static constexpr ClassIDT class_ID = 'popb';

    explicit LPopupButton(const LLayoutData& data);

    SInt16 GetMenuItemCount() const;
    std::string GetMenuItemText(SInt16 item) const;
    void GetMenuItemText(SInt16 item, Str255& out) const;
    void SetMenuItemText(SInt16 item, std::string_view text);
    // Appends an item; the maximum value follows the count.
    void AppendMenuItem(std::string_view text);
    void InsertMenuItem(std::string_view text, SInt16 afterItem);
    void DeleteMenuItem(SInt16 item);
    void DeleteAllMenuItems();
    void EnableMenuItem(SInt16 item, bool enabled);
    // The command of an item (from the menu resource), 0 when none.
    CommandT GetMenuItemCommand(SInt16 item) const;

protected:
    void ValueToWidget() override;
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    void ItemsChanged();

    QComboBox* mCombo;
    QLabel* mLabel = nullptr;
};
