#include "framework/LListener.h"

#include "framework/LBroadcaster.h"

#include <algorithm>

LListener::~LListener()
{
    // Each broadcaster forgets this listener, so a later broadcast cannot reach a dead object.
    const auto broadcasters = mBroadcasters;
    for (LBroadcaster* b : broadcasters)
        b->RemoveListener(this);
}

bool LListener::HasBroadcaster(const LBroadcaster* b) const
{
    return std::find(mBroadcasters.begin(), mBroadcasters.end(), b) != mBroadcasters.end();
}

void LListener::AddBroadcaster(LBroadcaster* b)
{
    if (!HasBroadcaster(b))
        mBroadcasters.push_back(b);
}

void LListener::RemoveBroadcaster(LBroadcaster* b)
{
    std::erase(mBroadcasters, b);
}
