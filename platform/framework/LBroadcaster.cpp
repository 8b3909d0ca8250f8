#include "framework/LBroadcaster.h"

#include "framework/LListener.h"

#include <algorithm>

LBroadcaster::~LBroadcaster()
{
    BroadcastMessage(msg_BroadcasterDied, this);
    const auto listeners = mListeners;
    for (LListener* l : listeners)
        l->RemoveBroadcaster(this);
}

void LBroadcaster::AddListener(LListener* listener)
{
    if (listener == nullptr || HasListener(listener))
        return;
    mListeners.push_back(listener);
    listener->AddBroadcaster(this);
}

void LBroadcaster::RemoveListener(LListener* listener)
{
    std::erase(mListeners, listener);
    if (listener != nullptr)
        listener->RemoveBroadcaster(this);
}

bool LBroadcaster::HasListener(const LListener* listener) const
{
    return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

void LBroadcaster::BroadcastMessage(MessageT message, void* param)
{
    if (!mIsBroadcasting)
        return;
    // A listener may remove itself or others while it is called: work on a copy and skip
    // the ones that left meanwhile.
    const auto listeners = mListeners;
    for (LListener* l : listeners)
        if (HasListener(l) && l->IsListening())
            l->ListenToMessage(message, param);
}
