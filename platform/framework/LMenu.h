// A menu of the application's resources ('MENU', a UTF-8 JSON document):
//   { "title": "File", "items": [ { "text": "New", "command": "nset", "key": "N",
//       "shift": false, "enabled": true }, { "text": "-" }, ... ] }
// Each item carries its command: a four-character code or a number (the framework's small
// numbers, cmd_Quit and the like). An item without a command gets the synthetic command
// -(menuID << 16 | item). "key" is the keyboard equivalent with the command key.
#pragma once

#include "toolbox/MacTypes.h"

#include <string>
#include <string_view>
#include <vector>

class LMenu {
public:
    struct Item {
        std::string text;
        CommandT command = 0;
        std::string key;
        bool shift = false;
        bool enabled = true;
        bool separator = false;
    };

    // Reads 'MENU' menuID; a missing or damaged resource throws LException.
    explicit LMenu(ResIDT menuID);
    // A menu from its JSON text (tests, fuzzing).
    LMenu(ResIDT menuID, std::string_view json);

    ResIDT GetMenuID() const { return mMenuID; }
    const std::string& GetTitle() const { return mTitle; }
    SInt16 CountItems() const { return SInt16(mItems.size()); }
    const Item& GetItem(SInt16 index) const; // 1-based
    std::string GetItemText(SInt16 index) const;
    // 0 for an index outside the menu.
    CommandT CommandFromIndex(SInt16 index) const;
    // The first item of that command, 0 when none.
    SInt16 IndexFromCommand(CommandT command) const;

    static CommandT SyntheticCommand(ResIDT menuID, SInt16 item);
    static bool IsSyntheticCommand(CommandT command);

private:
    void Read(std::string_view json);

    ResIDT mMenuID;
    std::string mTitle;
    std::vector<Item> mItems;
};
