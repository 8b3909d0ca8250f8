// The note allocator: notes of General MIDI instruments (1 to 128) and drum kits
// (kFirstDrumkit + 1 on), played by a synthesizer (FluidSynth with the system's General MIDI
// SoundFont) whose sound goes into the sound output's mix. An allocator is opened as the
// default 'nota' component; note channels are made from note requests and played by pitch
// (MIDI note number) and velocity. Note calls may come from any thread (the Time Manager's
// task plays notes); making and disposing of channels belongs to the main thread.
// The instrument picker (NAPickInstrument) is the framework's: framework/InstrumentPicking.h.
#pragma once

#include "media/GMInstruments.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

class NoteAllocatorObject;
struct NoteChannelRecord;
using NoteAllocator = NoteAllocatorObject*;
using NoteChannel = NoteChannelRecord*;

constexpr OSType kNoteAllocatorComponentType = 'nota';
// No synthesizer (no SoundFont) / every note channel of the synthesizer is taken.
constexpr OSErr synthesizerNotRespondingErr = -2110;
constexpr OSErr noteChannelNotAllocatedErr = -2111;

struct ToneDescription {
    OSType synthesizerType = 0;
    Str31 synthesizerName;
    Str31 instrumentName;
    SInt32 instrumentNumber = 0;
    SInt32 gmNumber = 0;
};

struct NoteRequestInfo {
    UInt8 flags = 0;
    UInt8 reserved = 0;
    SInt16 polyphony = 0;
    Fixed typicalPolyphony = 0;
};

struct NoteRequest {
    NoteRequestInfo info;
    ToneDescription tone;
};

// Controllers of NASetController. Values are 8.8 fixed point: 0x7F00 is a MIDI controller's
// 127; the pitch bend is in semitones (0x0100 one semitone up, at most two either way).
enum : SInt32 {
    kControllerModulationWheel = 1,
    kControllerBreath = 2,
    kControllerFoot = 4,
    kControllerPortamentoTime = 5,
    kControllerVolume = 7,
    kControllerBalance = 8,
    kControllerPan = 10,
    kControllerExpression = 11,
    kControllerPitchBend = 32,
    kControllerSustain = 64,
    kControllerAllSoundOff = 120,
    kControllerAllNotesOff = 123,
};

// Opens the default component of that type: the note allocator for 'nota' (any subtype).
// synthesizerNotRespondingErr when no General MIDI SoundFont or synthesizer can be had.
OSErr OpenADefaultComponent(OSType componentType, OSType componentSubType, NoteAllocator* instance);
OSErr CloseComponent(NoteAllocator allocator);

// The tone of an instrument number: its name and numbers. paramErr for a number that is no
// instrument.
ComponentResult NAStuffToneDescription(NoteAllocator allocator, SInt32 gmNumber, ToneDescription* tone);
ComponentResult NANewNoteChannel(NoteAllocator allocator, const NoteRequest* request, NoteChannel* channel);
ComponentResult NADisposeNoteChannel(NoteAllocator allocator, NoteChannel channel);
// 1.0 (0x00010000) is full volume.
ComponentResult NASetNoteChannelVolume(NoteAllocator allocator, NoteChannel channel, Fixed volume);
// Pitch: a MIDI note number (0 to 127), or 8.8 fixed point from 0x0100 on. Velocity 0 ends the
// note of that pitch.
ComponentResult NAPlayNote(NoteAllocator allocator, NoteChannel channel, SInt32 pitch, SInt32 velocity);
// paramErr for a number that is no instrument (the channel keeps its instrument).
ComponentResult NASetInstrumentNumber(NoteAllocator allocator, NoteChannel channel, SInt32 instrumentNumber);
ComponentResult NASetController(NoteAllocator allocator, NoteChannel channel, SInt32 controllerNumber,
                                SInt32 controllerValue);
