// Sound channels of the sampled-sound synthesizer, as the program uses them: opened, told to
// be quiet and to drop their queue (SndDoImmediate with quietCmd and flushCmd), and disposed.
// The program never queues a sound on them, so a channel holds no sound of its own; the
// commands it takes are checked and carried out on that empty state.
#pragma once

#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

class SndChannel;
using SndChannelPtr = SndChannel*;

struct SndCommand {
    UInt16 cmd = 0;
    SInt16 param1 = 0;
    SInt32 param2 = 0;
};

enum : UInt16 {
    nullCmd = 0,
    quietCmd = 3,
    flushCmd = 4,
};

enum : SInt16 {
    kDefaultSynth = 0,
    sampledSynth = 5,
};

constexpr OSErr badChannel = -205;

using SndCallBackProcPtr = void (*)(SndChannelPtr channel, SndCommand* command);
using SndCallBackUPP = SndCallBackProcPtr;

class SndChannel {
public:
    explicit SndChannel(SInt16 synth) : mSynth(synth) {}

    SInt16 Synth() const { return mSynth; }
    // The commands the program gives: quietCmd stops what plays, flushCmd empties the queue.
    OSErr DoImmediate(const SndCommand& command);
    // Times it was silenced (quietCmd), for the callers that check a channel went quiet.
    UInt32 QuietCount() const { return mQuietCount; }

private:
    SInt16 mSynth;
    UInt32 mQuietCount = 0;
};

// badChannel for a synthesizer other than the default or the sampled-sound one. None of the
// commands the channels take calls back, so the routine is not kept.
OSErr SndNewChannel(SndChannelPtr* channel, SInt16 synth, SInt32 init, SndCallBackUPP userRoutine);
OSErr SndDoImmediate(SndChannelPtr channel, const SndCommand* command);
OSErr SndDisposeChannel(SndChannelPtr channel, Boolean quietNow);
