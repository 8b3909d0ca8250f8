// Cursors by resource ID ('CURS' and 'crsr'), shown over the whole application. Resource data
// is the classic record (16 x 16 one-bit image and mask, hot spot; a 'crsr' shows its
// one-bit image) or a PNG image whose text entry "HotSpot" holds "h,v". A missing cursor
// shows the arrow.
#pragma once

#include "toolbox/MacTypes.h"

#include <array>
#include <cstddef>
#include <memory>

struct Cursor {
    std::array<UInt16, 16> data{};
    std::array<UInt16, 16> mask{};
    Point hotSpot{};
};

class CursorImage;
using CursHandle = std::shared_ptr<const CursorImage>;
using CCrsrHandle = CursHandle;

CursHandle GetCursor(ResIDT id);
CCrsrHandle GetCCursor(ResIDT id);
CursHandle NewCursorFromData(const UInt8* data, std::size_t size);
void SetCursor(const Cursor* cursor);
void SetCursor(const CursHandle& cursor);
void SetCCursor(const CCrsrHandle& cursor);
inline void DisposeCCursor(const CCrsrHandle&) {}
// The arrow, shown.
void InitCursor();
void HideCursor();
void ShowCursor();
// Hidden until the mouse moves.
void ObscureCursor();

class UCursor {
public:
    static void SetArrow();
    // The cursor of that resource ID ('crsr' first, then 'CURS').
    static void Set(ResIDT id);
    // The ID last set, also when its resource was missing and the arrow shows (0 for the
    // arrow or a cursor given directly).
    static ResIDT GetCurrentID();
    static bool IsVisible();
    static bool IsObscured();
    // The mouse moved: an obscured cursor shows again.
    static void MouseMoved();
};
