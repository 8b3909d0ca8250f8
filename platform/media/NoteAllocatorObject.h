// A note allocator: one FluidSynth synthesizer with the system's General MIDI SoundFont
// (fluid-soundfont-gm when it is there, else timgm6mb), its sixteen MIDI channels handed out
// as note channels, and its sound played through the sound output's mixer.
#pragma once

#include "media/NoteAllocator.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class NoteSynthSource;

// One of the allocator's MIDI channels. The records live as long as their allocator, so that a
// channel disposed of (or one of another allocator) is told apart without touching freed memory.
struct NoteChannelRecord {
    std::atomic<bool> inUse{false};
    int midiChannel = 0;
    SInt32 instrument = 0;
};

class NoteAllocatorObject {
public:
    static constexpr int kChannels = 16;

    // nullptr with err set when there is no SoundFont or no synthesizer.
    static std::unique_ptr<NoteAllocatorObject> Open(OSErr& err);
    ~NoteAllocatorObject();
    NoteAllocatorObject(const NoteAllocatorObject&) = delete;
    NoteAllocatorObject& operator=(const NoteAllocatorObject&) = delete;

    // The SoundFont the allocators use, when the system has one.
    static std::optional<std::filesystem::path> SoundFontPath();

    NoteChannel NewChannel(SInt32 instrument, OSErr& err);
    OSErr DisposeChannel(NoteChannel channel);
    // A channel of this allocator that is in use.
    bool Owns(NoteChannel channel) const;

    OSErr SetInstrument(NoteChannel channel, SInt32 instrument);
    OSErr PlayNote(NoteChannel channel, int key, int velocity);
    OSErr SetController(NoteChannel channel, SInt32 controller, SInt32 value);
    void SetChannelVolume(NoteChannel channel, Fixed volume);
    // Every note of every channel stops.
    void AllNotesOff();

    // What it can play: the General MIDI instruments and the drum kits of its SoundFont.
    std::vector<SInt32> Instruments() const;
    // Notes sounding now (the voices playing), for the callers that wait for silence.
    int SoundingVoices() const;

private:
    NoteAllocatorObject() = default;

    std::shared_ptr<NoteSynthSource> mSource;
    int mSoundFont = -1;
    std::array<NoteChannelRecord, kChannels> mChannels;
};
