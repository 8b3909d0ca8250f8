/*
 * Puts a flat call interface over the allocator object: each call checks its pointers, then hands
 * the work on or answers paramErr. An allocator from OpenADefaultComponent belongs to the caller
 * until CloseComponent deletes it, which also ends its channels, since their records live inside
 * it. A channel must come from NANewNoteChannel of the same allocator, and the later calls check
 * that before they use it.
 */
#include "media/NoteAllocator.h"

#include "media/NoteAllocatorObject.h"

namespace {

// Owns compares addresses before it reads the record, so a channel of another allocator gives
// false here rather than a stray read.
bool Valid(NoteAllocator allocator, NoteChannel channel)
{
    return allocator != nullptr && allocator->Owns(channel);
}

} // namespace

OSErr OpenADefaultComponent(OSType componentType, OSType /*componentSubType*/, NoteAllocator* instance)
{
    if (instance == nullptr)
        return paramErr;
    *instance = nullptr;
    if (componentType != kNoteAllocatorComponentType)
        return cantFindHandler;
    OSErr err = noErr;
    *instance = NoteAllocatorObject::Open(err).release();
    return err;
}

OSErr CloseComponent(NoteAllocator allocator)
{
    if (allocator == nullptr)
        return paramErr;
    delete allocator;
    return noErr;
}

ComponentResult NAStuffToneDescription(NoteAllocator allocator, SInt32 gmNumber, ToneDescription* tone)
{
    if (allocator == nullptr || tone == nullptr)
        return paramErr;
    const std::string name = GMInstruments::Name(gmNumber);
    if (name.empty())
        return paramErr;
    *tone = ToneDescription{};
    tone->instrumentName.Assign(name);
    tone->instrumentNumber = gmNumber;
    tone->gmNumber = gmNumber;
    return noErr;
}

ComponentResult NANewNoteChannel(NoteAllocator allocator, const NoteRequest* request, NoteChannel* channel)
{
    if (allocator == nullptr || request == nullptr || channel == nullptr)
        return paramErr;
    // 0 counts as not set, so a request that fills in just gmNumber still gets its instrument.
    const SInt32 instrument = request->tone.instrumentNumber != 0 ? request->tone.instrumentNumber
                                                                  : request->tone.gmNumber;
    OSErr err = noErr;
    *channel = allocator->NewChannel(instrument, err);
    return err;
}

ComponentResult NADisposeNoteChannel(NoteAllocator allocator, NoteChannel channel)
{
    return Valid(allocator, channel) ? allocator->DisposeChannel(channel) : ComponentResult(paramErr);
}

ComponentResult NASetNoteChannelVolume(NoteAllocator allocator, NoteChannel channel, Fixed volume)
{
    if (!Valid(allocator, channel))
        return paramErr;
    allocator->SetChannelVolume(channel, volume);
    return noErr;
}

ComponentResult NAPlayNote(NoteAllocator allocator, NoteChannel channel, SInt32 pitch, SInt32 velocity)
{
    if (!Valid(allocator, channel))
        return paramErr;
    // Values from 0x0100 on are rounded to the nearest key: 0x3C80 becomes (0x3C80 + 0x80) >> 8 =
    // 61, while a plain 60 passes unchanged. Nothing is clamped here: 128 to 255, or 0x7F80, which
    // rounds to 128, come back from PlayNote as paramErr.
    const SInt32 key = pitch >= 0x0100 ? (pitch + 0x80) >> 8 : pitch;
    return allocator->PlayNote(channel, int(key), int(velocity));
}

ComponentResult NASetInstrumentNumber(NoteAllocator allocator, NoteChannel channel, SInt32 instrumentNumber)
{
    return Valid(allocator, channel) ? allocator->SetInstrument(channel, instrumentNumber) : ComponentResult(paramErr);
}

ComponentResult NASetController(NoteAllocator allocator, NoteChannel channel, SInt32 controllerNumber,
                                SInt32 controllerValue)
{
    return Valid(allocator, channel) ? allocator->SetController(channel, controllerNumber, controllerValue)
                                     : ComponentResult(paramErr);
}
