// Reads one pixel of what a window's port holds, in the port's own coordinates.
#pragma once

#include "framework/LWindow.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"

inline RGBColor WindowPixel(LWindow& window, SInt16 h, SInt16 v)
{
    GrafPtr saved = GetQDPort();
    SetPort(window.GetMacPort());
    SetOrigin(0, 0);
    RGBColor c;
    GetCPixel(h, v, &c);
    SetPort(saved);
    return c;
}
