/*
 * Asks Qt about the screens afresh at each call and turns the answers into QuickDraw types; when
 * there is no screen to ask, fixed bounds or zero stand in.
 */
#include "quickdraw/Screens.h"

#include "quickdraw/QtBridge.h"
#include "quickdraw/Regions.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr Rect kNoScreenBounds{0, 0, 768, 1024};

const QScreen* MainScreen()
{
    return qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

GDevice GetMainDevice()
{
    GDevice device;
    const QScreen* screen = MainScreen();
    device.gdRect = screen != nullptr ? FromQRect(screen->geometry()) : kNoScreenBounds;
    if (screen != nullptr && screen->depth() > 0)
        device.pixelSize = SInt16(screen->depth());
    return device;
}

RgnHandle GetGrayRgn()
{
    static StRegion gray;
    // Emptied first so that a screen since removed does not linger. The one region is reused, so a
    // handle kept from an earlier call changes too.
    SetEmptyRgn(gray);
    if (MainScreen() == nullptr) {
        RectRgn(gray, kNoScreenBounds);
        return gray;
    }
    StRegion one;
    for (const QScreen* screen : QGuiApplication::screens()) {
        RectRgn(one, FromQRect(screen->geometry()));
        UnionRgn(gray, one, gray);
    }
    return gray;
}

SInt16 GetMBarHeight()
{
    const QScreen* screen = MainScreen();
    if (screen == nullptr)
        return 0;
    // With the screen's top at 0 and its available area starting at 25, this gives 25.
    return SInt16(screen->availableGeometry().top() - screen->geometry().top());
}
