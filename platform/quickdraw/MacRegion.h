// A QuickDraw region: any set of pixels in local coordinates. RgnHandle points at one;
// NewRgn makes one that DisposeRgn (or a StRegion owner) deletes.
#pragma once

#include "toolbox/MacTypes.h"

#include <memory>

class MacRegion {
public:
    MacRegion();
    ~MacRegion();
    MacRegion(const MacRegion& other);
    MacRegion& operator=(const MacRegion& other);

    struct Impl;
    Impl& GetImpl() { return *mImpl; }
    const Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

using RgnHandle = MacRegion*;
