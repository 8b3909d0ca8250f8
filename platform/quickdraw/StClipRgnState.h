// Keeps the current port's clip region for a scope; can narrow it meanwhile.
#pragma once

#include "quickdraw/QDPorts.h"
#include "quickdraw/Regions.h"

class StClipRgnState {
public:
    StClipRgnState() : mPort(CurrentPort()) { CopyRgn(mPort.GetClipRgn(), mSaved); }
    explicit StClipRgnState(const Rect& clip) : StClipRgnState() { ClipRect(clip); }
    ~StClipRgnState() { CopyRgn(mSaved, mPort.GetClipRgn()); }
    StClipRgnState(const StClipRgnState&) = delete;
    StClipRgnState& operator=(const StClipRgnState&) = delete;

    // Clips to the saved clip within r.
    void ClipToIntersection(const Rect& r)
    {
        StRegion rect(r);
        SectRgn(mSaved, rect, mPort.GetClipRgn());
    }

private:
    GrafPort& mPort;
    StRegion mSaved;
};
