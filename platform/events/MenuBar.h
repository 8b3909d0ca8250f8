// Hiding the menu bar for full-screen work. The framework installs the hook that hides and
// shows its menu bars; the visibility is kept here either way.
#pragma once

#include <functional>

void HideMenuBar();
void ShowMenuBar();
bool IsMenuBarVisible();
void SetMenuBarVisibilityHook(std::function<void(bool visible)> hook);
