// Gestalt: what the system offers, as the system code asks for it. Only the selectors that the
// code asks are known; the others give gestaltUndefSelectorErr.
#pragma once

#include "toolbox/MacTypes.h"

constexpr OSErr gestaltUndefSelectorErr = -5551;

// The Menu Manager's attributes. This desktop lays menus and windows out as the modern (Aqua)
// system did: windows resize live.
constexpr OSType gestaltMenuMgrAttr = 'menu';
constexpr SInt32 gestaltMenuMgrAquaLayoutMask = 1 << 1;

OSErr Gestalt(OSType selector, SInt32* response);
