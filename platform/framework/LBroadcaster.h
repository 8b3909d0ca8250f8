// Sends messages to its listeners, synchronously and in the order they were added.
// While broadcasting is stopped, messages are dropped.
#pragma once

#include "toolbox/MacTypes.h"

#include <vector>

class LListener;

// Message sent as a broadcaster dies.
constexpr MessageT msg_BroadcasterDied = -1;
constexpr MessageT msg_Nothing = 0;

class LBroadcaster {
public:
    LBroadcaster() = default;
    LBroadcaster(const LBroadcaster&) = delete;
    LBroadcaster& operator=(const LBroadcaster&) = delete;
    virtual ~LBroadcaster();

    void AddListener(LListener* listener);
    void RemoveListener(LListener* listener);
    bool HasListener(const LListener* listener) const;

    void StartBroadcasting() { mIsBroadcasting = true; }
    void StopBroadcasting() { mIsBroadcasting = false; }
    bool IsBroadcasting() const { return mIsBroadcasting; }

    void BroadcastMessage(MessageT message, void* param = nullptr);

private:
    std::vector<LListener*> mListeners;
    bool mIsBroadcasting = true;
};

// Stops a broadcaster's messages for the life of the object (a muted write).
class StStopBroadcasting {
public:
    explicit StStopBroadcasting(LBroadcaster& b) : mB(b), mWas(b.IsBroadcasting())
    {
        b.StopBroadcasting();
    }
    ~StStopBroadcasting()
    {
        if (mWas)
            mB.StartBroadcasting();
    }
    StStopBroadcasting(const StStopBroadcasting&) = delete;
    StStopBroadcasting& operator=(const StStopBroadcasting&) = delete;

private:
    LBroadcaster& mB;
    bool mWas;
};
