#include "events/MenuBar.h"

namespace {

struct MenuBarState {
    bool visible = true;
    std::function<void(bool)> hook;
};

MenuBarState& State()
{
    static MenuBarState state;
    return state;
}

void SetVisible(bool visible)
{
    State().visible = visible;
    if (State().hook)
        State().hook(visible);
}

} // namespace

void HideMenuBar() { SetVisible(false); }
void ShowMenuBar() { SetVisible(true); }
bool IsMenuBarVisible() { return State().visible; }
void SetMenuBarVisibilityHook(std::function<void(bool)> hook) { State().hook = std::move(hook); }
