#include "events/KeyCodes.h"

#include <Qt>

namespace {

struct KeyEntry {
    UInt16 code;
    UInt32 x11;
    int qt;
};

// US keyboard: virtual code, X11 key code, Qt key.
constexpr KeyEntry kKeys[] = {
    {kKeyA, 38, Qt::Key_A}, {kKeyS, 39, Qt::Key_S}, {kKeyD, 40, Qt::Key_D}, {kKeyF, 41, Qt::Key_F},
    {kKeyH, 43, Qt::Key_H}, {kKeyG, 42, Qt::Key_G}, {kKeyZ, 52, Qt::Key_Z}, {kKeyX, 53, Qt::Key_X},
    {kKeyC, 54, Qt::Key_C}, {kKeyV, 55, Qt::Key_V}, {kKeyB, 56, Qt::Key_B}, {kKeyQ, 24, Qt::Key_Q},
    {kKeyW, 25, Qt::Key_W}, {kKeyE, 26, Qt::Key_E}, {kKeyR, 27, Qt::Key_R}, {kKeyY, 29, Qt::Key_Y},
    {kKeyT, 28, Qt::Key_T}, {18, 10, Qt::Key_1}, {19, 11, Qt::Key_2}, {20, 12, Qt::Key_3},
    {21, 13, Qt::Key_4}, {22, 15, Qt::Key_6}, {23, 14, Qt::Key_5}, {24, 21, Qt::Key_Equal},
    {25, 18, Qt::Key_9}, {26, 16, Qt::Key_7}, {27, 20, Qt::Key_Minus}, {28, 17, Qt::Key_8},
    {29, 19, Qt::Key_0}, {30, 35, Qt::Key_BracketRight}, {kKeyO, 32, Qt::Key_O}, {kKeyU, 30, Qt::Key_U},
    {33, 34, Qt::Key_BracketLeft}, {kKeyI, 31, Qt::Key_I}, {kKeyP, 33, Qt::Key_P},
    {kKeyReturn, 36, Qt::Key_Return}, {kKeyL, 46, Qt::Key_L}, {kKeyJ, 44, Qt::Key_J},
    {39, 48, Qt::Key_Apostrophe}, {kKeyK, 45, Qt::Key_K}, {41, 47, Qt::Key_Semicolon},
    {42, 51, Qt::Key_Backslash}, {43, 59, Qt::Key_Comma}, {44, 61, Qt::Key_Slash}, {kKeyN, 57, Qt::Key_N},
    {kKeyM, 58, Qt::Key_M}, {47, 60, Qt::Key_Period}, {kKeyTab, 23, Qt::Key_Tab},
    {kKeySpace, 65, Qt::Key_Space}, {50, 49, Qt::Key_QuoteLeft}, {kKeyDelete, 22, Qt::Key_Backspace},
    {kKeyEscape, 9, Qt::Key_Escape}, {kKeyCommand, 37, Qt::Key_Control}, {kKeyCommand, 105, 0},
    {kKeyShift, 50, Qt::Key_Shift}, {60, 62, 0}, {kKeyCapsLock, 66, Qt::Key_CapsLock},
    {kKeyOption, 64, Qt::Key_Alt}, {61, 108, Qt::Key_AltGr}, {kKeyControl, 133, Qt::Key_Meta},
    {kKeyControl, 134, 0}, {kKeyEnter, 104, Qt::Key_Enter}, {96, 71, Qt::Key_F5}, {97, 72, Qt::Key_F6},
    {98, 73, Qt::Key_F7}, {99, 69, Qt::Key_F3}, {100, 74, Qt::Key_F8}, {101, 75, Qt::Key_F9},
    {103, 95, Qt::Key_F11}, {109, 76, Qt::Key_F10}, {111, 96, Qt::Key_F12}, {kKeyHome, 110, Qt::Key_Home},
    {kKeyPageUp, 112, Qt::Key_PageUp}, {kKeyForwardDelete, 119, Qt::Key_Delete}, {118, 70, Qt::Key_F4},
    {kKeyEnd, 115, Qt::Key_End}, {120, 68, Qt::Key_F2}, {kKeyPageDown, 117, Qt::Key_PageDown},
    {122, 67, Qt::Key_F1}, {kKeyLeftArrow, 113, Qt::Key_Left}, {kKeyRightArrow, 114, Qt::Key_Right},
    {kKeyDownArrow, 116, Qt::Key_Down}, {kKeyUpArrow, 111, Qt::Key_Up},
};

} // namespace

UInt16 VirtualKeyFromX11(UInt32 x11KeyCode)
{
    for (const KeyEntry& k : kKeys) {
        if (k.x11 == x11KeyCode)
            return k.code;
    }
    return kKeyUnknown;
}

UInt16 VirtualKeyFromQtKey(int qtKey)
{
    if (qtKey == 0)
        return kKeyUnknown;
    for (const KeyEntry& k : kKeys) {
        if (k.qt == qtKey)
            return k.code;
    }
    return kKeyUnknown;
}

UInt8 SpecialCharCode(UInt16 keyCode)
{
    switch (keyCode) {
    case kKeyReturn: return 0x0D;
    case kKeyEnter: return 0x03;
    case kKeyTab: return 0x09;
    case kKeyDelete: return 0x08;
    case kKeyForwardDelete: return 0x7F;
    case kKeyEscape: return 0x1B;
    case kKeyHome: return 0x01;
    case kKeyEnd: return 0x04;
    case kKeyPageUp: return 0x0B;
    case kKeyPageDown: return 0x0C;
    case kKeyLeftArrow: return 0x1C;
    case kKeyRightArrow: return 0x1D;
    case kKeyUpArrow: return 0x1E;
    case kKeyDownArrow: return 0x1F;
    default: return 0;
    }
}
