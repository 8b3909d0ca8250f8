// The Window Manager's calls on a framework window, named by its WindowPtr
// (LWindow::GetMacWindow). Qt resizes every resizable window live; the live-resize attribute
// records that the window's owner lays the window out as the user drags.
#pragma once

#include "events/CarbonEvents.h"
#include "quickdraw/GrafPort.h"
#include "toolbox/MacTypes.h"

using WindowAttributes = UInt32;

constexpr WindowAttributes kWindowNoAttributes = 0;
constexpr WindowAttributes kWindowLiveResizeAttribute = 1U << 28;

constexpr OSStatus errInvalidWindowRef = -5600;

// nullptr for a WindowPtr of no window.
EventTargetRef GetWindowEventTarget(WindowPtr window);
OSStatus ChangeWindowAttributes(WindowPtr window, WindowAttributes setTheseAttributes,
                                WindowAttributes clearTheseAttributes);
OSStatus GetWindowAttributes(WindowPtr window, WindowAttributes* outAttributes);
