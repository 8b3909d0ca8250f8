/*
 * Wraps a GrafPort as a drawing target that CopyImage later copies elsewhere; the destructor ends
 * drawing still open, so the saved port comes back.
 */
#include "quickdraw/LGWorld.h"

#include "quickdraw/QDImaging.h"
#include "quickdraw/QDPorts.h"

LGWorld::LGWorld(const Rect& bounds, SInt16, GWorldFlags) : mPort(std::make_unique<GrafPort>(bounds)) {}

LGWorld::LGWorld(const Picture& pixels) : mPort(std::make_unique<GrafPort>(pixels)) {}

LGWorld::~LGWorld()
{
    if (mDrawing)
        EndDrawing();
}

bool LGWorld::BeginDrawing()
{
    // Only the first call saves the port: saving again would store mPort itself as the one to
    // restore.
    if (!mDrawing) {
        GetPort(&mSavedPort);
        mDrawing = true;
    }
    SetPort(mPort.get());
    return true;
}

void LGWorld::EndDrawing()
{
    if (!mDrawing)
        return;
    mDrawing = false;
    SetPort(mSavedPort);
}

void LGWorld::CopyImage(GrafPtr dest, const Rect& destRect, SInt16 mode, RgnHandle mask) const
{
    CopyBits(mPort.get(), dest, mPort->GetPortRect(), destRect, mode, mask);
}
