// Receives the messages of the broadcasters it listens to, synchronously.
#pragma once

#include "toolbox/MacTypes.h"

#include <vector>

class LBroadcaster;

class LListener {
public:
    LListener() = default;
    // Broadcasters are told to forget a listener by its address, so a copied list would name
    // broadcasters that do not know the copy.
    LListener(const LListener&) = delete;
    LListener& operator=(const LListener&) = delete;
    virtual ~LListener();

    virtual void ListenToMessage(MessageT message, void* param) = 0;

    void StartListening() { mIsListening = true; }
    void StopListening() { mIsListening = false; }
    bool IsListening() const { return mIsListening; }
    bool HasBroadcaster(const LBroadcaster* b) const;

private:
    friend class LBroadcaster;
    void AddBroadcaster(LBroadcaster* b);
    void RemoveBroadcaster(LBroadcaster* b);

    // Not owned and without duplicates, as AddBroadcaster skips one already here.
    std::vector<LBroadcaster*> mBroadcasters;
    bool mIsListening = true;
};
