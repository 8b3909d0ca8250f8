// An offscreen world: a port of its own at 32 bits, drawn into between BeginDrawing and
// EndDrawing (which make it the current port and restore the one before).
#pragma once

#include "quickdraw/GrafPort.h"
#include "quickdraw/MacRegion.h"
#include "quickdraw/Picture.h"

#include <memory>

using GWorldFlags = UInt32;
enum : GWorldFlags {
    useTempMem = 1u << 2,
    keepLocal = 1u << 3,
};

class LGWorld {
public:
    // Throws LException(memFullErr) when the pixels cannot be had (also for an absurd size)
    // and LException(paramErr) for negative sizes. The depth is always 32 here.
    explicit LGWorld(const Rect& bounds, SInt16 depth = 32, GWorldFlags flags = 0);
    // A world of the picture's size, (0, 0) at its top-left, holding the picture's pixels
    // without copying them until something draws into the world.
    explicit LGWorld(const Picture& pixels);
    ~LGWorld();
    LGWorld(const LGWorld&) = delete;
    LGWorld& operator=(const LGWorld&) = delete;

    bool BeginDrawing();
    void EndDrawing();
    // Copies the whole world into destRect of dest.
    void CopyImage(GrafPtr dest, const Rect& destRect, SInt16 mode = 0, RgnHandle mask = nullptr) const;
    GWorldPtr GetMacGWorld() const { return mPort.get(); }
    void GetBounds(Rect& bounds) const { bounds = mPort->GetPortRect(); }

private:
    std::unique_ptr<GrafPort> mPort;
    GrafPtr mSavedPort = nullptr;
    bool mDrawing = false;
};

// Draws into a world while it lives: BeginDrawing, and EndDrawing however the scope is left.
class StGWorldDrawing {
public:
    explicit StGWorldDrawing(LGWorld& world) : mWorld(world) { mWorld.BeginDrawing(); }
    ~StGWorldDrawing() { mWorld.EndDrawing(); }
    StGWorldDrawing(const StGWorldDrawing&) = delete;
    StGWorldDrawing& operator=(const StGWorldDrawing&) = delete;

private:
    LGWorld& mWorld;
};
