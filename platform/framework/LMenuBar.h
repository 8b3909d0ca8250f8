// The application's menu bar from 'MBAR' (a UTF-8 JSON document: { "menus": [128, 129] }),
// each menu from its 'MENU' resource. Document windows show it above their content. Just
// before a menu opens, every item asks the command chain (FindCommandStatus) for its enabling,
// mark and text; so does an item whose keyboard equivalent is pressed, before the key is
// matched, so that a shortcut always follows the state of the moment. Choosing an item, or
// its keyboard equivalent, sends its command to the target. Inside a modal loop of the
// program menu commands are not sent.
#pragma once

#include "framework/LMenu.h"

#include <memory>
#include <vector>

class LWindowFrame;
class QAction;
class QKeyEvent;
class QMenu;
class QObject;

class LMenuBar {
public:
    explicit LMenuBar(ResIDT mbarID);
    // Menus given directly (tests).
    explicit LMenuBar(std::vector<LMenu> menus);
    ~LMenuBar();
    LMenuBar(const LMenuBar&) = delete;
    LMenuBar& operator=(const LMenuBar&) = delete;

    static LMenuBar* GetCurrentMenuBar();

    const std::vector<LMenu>& GetMenus() const { return mMenus; }
    // Brings every item's enabling, mark and text up to date (before menus open, after a
    // change of the command status).
    void UpdateMenus();
    // The item's state as the user would see it: enabled, checked, text.
    bool FindItemState(CommandT command, bool& enabled, bool& checked, std::string& text) const;
    // Sends the command of the item as a choice of the user would (when it is enabled).
    bool ChooseCommand(CommandT command);
    void InstallIn(LWindowFrame* frame);
    void SetVisible(bool visible);

private:
    friend class LMenuBarKeyFilter;
    void Build();
    void UpdateMenu(QMenu* menu);
    static void UpdateAction(QAction* action);
    // Brings the items whose keyboard equivalent the key is up to date.
    void UpdateShortcutOf(const QKeyEvent& key);
    QAction* FindAction(CommandT command) const;

    std::vector<LMenu> mMenus;
    std::vector<std::unique_ptr<QMenu>> mQtMenus;
    std::unique_ptr<QObject> mKeyFilter;
    bool mVisible = true;
};
