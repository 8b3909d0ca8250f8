// Virtual key codes: the position of a key on a US keyboard, as the toolbox numbers them.
#pragma once

#include "toolbox/MacTypes.h"

enum : UInt16 {
    kKeyA = 0,
    kKeyS = 1,
    kKeyD = 2,
    kKeyF = 3,
    kKeyH = 4,
    kKeyG = 5,
    kKeyZ = 6,
    kKeyX = 7,
    kKeyC = 8,
    kKeyV = 9,
    kKeyB = 11,
    kKeyQ = 12,
    kKeyW = 13,
    kKeyE = 14,
    kKeyR = 15,
    kKeyY = 16,
    kKeyT = 17,
    kKeyO = 31,
    kKeyU = 32,
    kKeyI = 34,
    kKeyP = 35,
    kKeyReturn = 36,
    kKeyL = 37,
    kKeyJ = 38,
    kKeyK = 40,
    kKeyN = 45,
    kKeyM = 46,
    kKeyTab = 48,
    kKeySpace = 49,
    kKeyDelete = 51, // backspace
    kKeyEscape = 53,
    kKeyCommand = 55,
    kKeyShift = 56,
    kKeyCapsLock = 57,
    kKeyOption = 58,
    kKeyControl = 59,
    kKeyEnter = 76,
    kKeyHome = 115,
    kKeyPageUp = 116,
    kKeyForwardDelete = 117,
    kKeyEnd = 119,
    kKeyPageDown = 121,
    kKeyLeftArrow = 123,
    kKeyRightArrow = 124,
    kKeyDownArrow = 125,
    kKeyUpArrow = 126,
    kKeyUnknown = 0xFFFF,
};

// The virtual key code of an X11 key code (evdev + 8); kKeyUnknown when it has none.
UInt16 VirtualKeyFromX11(UInt32 x11KeyCode);
// The virtual key code of a Qt key (Qt::Key), letters and signs by a US layout.
UInt16 VirtualKeyFromQtKey(int qtKey);
// The character code a key event carries for keys that type none (arrows, Escape, ...).
UInt8 SpecialCharCode(UInt16 keyCode);
