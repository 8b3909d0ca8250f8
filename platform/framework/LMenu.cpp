/*
 * Reads a menu's title and items from JSON and finds items by position or by command. Both
 * constructors store the menu ID first and then call Read, which needs it for synthetic commands.
 * Positions are 1-based SInt16 numbers for callers, while mItems counts from 0.
 */
#include "framework/LMenu.h"

#include "framework/LLayoutData.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"

LMenu::LMenu(ResIDT menuID) : mMenuID(menuID)
{
    Handle h = GetResource('MENU', menuID);
    if (h == nullptr)
        Throw_(resNotFound, "menu " + std::to_string(menuID) + " is missing");
    Read(std::string_view(reinterpret_cast<const char*>(h->bytes.data()), h->bytes.size()));
}

LMenu::LMenu(ResIDT menuID, std::string_view json) : mMenuID(menuID)
{
    Read(json);
}

void LMenu::Read(std::string_view json)
{
    const LLayoutData menu = LLayoutData::Parse(json);
    mTitle = menu.GetString("title");
    const std::vector<LLayoutData> items = menu.GetObjects("items");
    // Item numbers are SInt16: beyond 32767, CountItems and the indices would wrap.
    if (items.size() > 0x7FFF)
        Throw_(err_NilPointer, "menu " + std::to_string(mMenuID) + " has too many items");
    for (const LLayoutData& data : items) {
        Item item;
        item.text = data.GetString("text");
        item.separator = data.GetBool("separator", item.text == "-");
        item.command = static_cast<CommandT>(data.GetCode("command"));
        // The size plus 1 is the 1-based number this item gets when it is pushed below. Separators
        // take up numbers too, but get no synthetic command.
        if (item.command == 0 && !item.separator)
            item.command = SyntheticCommand(mMenuID, SInt16(mItems.size() + 1));
        item.key = data.GetString("key");
        item.shift = data.GetBool("shift", false);
        item.enabled = data.GetBool("enabled", true);
        mItems.push_back(std::move(item));
    }
}

const LMenu::Item& LMenu::GetItem(SInt16 index) const
{
    if (index < 1 || index > CountItems())
        Throw_(paramErr, "menu item " + std::to_string(index) + " does not exist");
    return mItems[std::size_t(index - 1)];
}

std::string LMenu::GetItemText(SInt16 index) const
{
    return index >= 1 && index <= CountItems() ? mItems[std::size_t(index - 1)].text
                                               : std::string();
}

CommandT LMenu::CommandFromIndex(SInt16 index) const
{
    return index >= 1 && index <= CountItems() ? mItems[std::size_t(index - 1)].command : 0;
}

SInt16 LMenu::IndexFromCommand(CommandT command) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].command == command)
            return SInt16(i + 1);
    return 0;
}

CommandT LMenu::SyntheticCommand(ResIDT menuID, SInt16 item)
{
    // For menu 128, item 3: 128 << 16 is 8388608, with the item 8388611, so the command is
    // -8388611. The UInt16 cast of the item keeps a sign extension out of the menu's half.
    return -static_cast<CommandT>((SInt32(UInt16(menuID)) << 16) | UInt16(item));
}

bool LMenu::IsSyntheticCommand(CommandT command)
{
    return command < 0 && command != -1;
}
