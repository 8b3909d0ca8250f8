// Shared by the drawing tests: a GUI application for fonts, a port's pixels and colours.
#pragma once

#include "quickdraw/QtBridge.h"

#include <QGuiApplication>

inline void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "test_platform_quickdraw";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

inline QRgb PixelAt(const GrafPort& port, int x, int y)
{
    return GrafPortImage(port).pixel(x, y) | 0xFF000000;
}

inline RGBColor Rgb(UInt16 r, UInt16 g, UInt16 b)
{
    return RGBColor{r, g, b};
}
