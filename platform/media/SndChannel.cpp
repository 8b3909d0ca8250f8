/*
 * Checks and carries out channel commands at once, with no queue behind them; silencing a channel
 * leaves only a count.
 */
#include "media/SndChannel.h"

OSErr SndChannel::DoImmediate(const SndCommand& command)
{
    switch (command.cmd) {
    case nullCmd:
    case flushCmd: // the queue is empty
        return noErr;
    case quietCmd:
        ++mQuietCount;
        return noErr;
    default:
        return badChannel;
    }
}

OSErr SndNewChannel(SndChannelPtr* channel, SInt16 synth, SInt32 /*init*/, SndCallBackUPP /*userRoutine*/)
{
    if (channel == nullptr)
        return paramErr;
    *channel = nullptr;
    // The caller's pointer is already null here, so a refused synthesizer leaves no stale channel
    // in it.
    if (synth != kDefaultSynth && synth != sampledSynth)
        return badChannel;
    *channel = new SndChannel(synth);
    return noErr;
}

OSErr SndDoImmediate(SndChannelPtr channel, const SndCommand* command)
{
    if (channel == nullptr || command == nullptr)
        return badChannel;
    return channel->DoImmediate(*command);
}

OSErr SndDisposeChannel(SndChannelPtr channel, Boolean /*quietNow*/)
{
    if (channel == nullptr)
        return badChannel;
    // The channel is gone after this, and the caller's own pointer is not cleared.
    delete channel;
    return noErr;
}
