// The Chromatone player: the colour under the mouse played as music. The red, green and blue
// levels of the pixel each choose a note from a scale, and three note channels, one per colour,
// play them with instruments of their own. The main thread reads the colour and works out the
// notes and velocities (GetChromaPoint); a Time Manager task alone plays and ends notes while it
// is installed (ChromaTask), at a rate that the sensitivity sets. Stopping the player only asks
// the task to end the notes; once the task is removed, the main thread ends what still sounds.
//
// There is one player per process: its working state is file-level and shared with the task
// and the settings dialog as single words, each read and written whole.
#pragma once

#include "engine/SlideRecords.h"
#include "media/NoteAllocator.h"
#include "media/TimeManager.h"
#include "toolbox/MacTypes.h"

#include <array>

class CChromatone {
public:
    // Channels, as SetInstrument and HandlePickInstrument number them.
    enum : SInt32 { kRed = 1, kGreen = 2, kBlue = 3 };
    // The scale table: rows of entries indexed by a colour level (0 to 127; 128 repeats 127).
    static constexpr SInt32 kScaleRows = 41;
    static constexpr SInt32 kScaleEntries = 129;
    // The rows the settings dialog's scale popup offers, items 1 to 11.
    static constexpr std::array<SInt32, 11> gPopupScales{31, 32, 33, 34, 35, 36, 37, 38, 39, 0, 17};
    // The sensitivities the task's period can be worked out for (at 500 and above the master
    // delay falls to the event delay). The settings dialog's slider offers part of the range;
    // a set file may hold any of it. A tolerance has no range: beyond the largest level change
    // (254) it keeps every note, below 1 it keeps none.
    static constexpr SInt32 kMinSensitivity = 1;
    static constexpr SInt32 kMaxSensitivity = 499;
    static constexpr SInt32 kMaxKey = 11;
    // The player's volume, 0 to 9.
    static constexpr SInt16 gChromaVol = 9;
    // The range the notes are folded into.
    static constexpr SInt32 kLowestNote = 24;
    static constexpr SInt32 kHighestNote = 108;

    // Builds the scale tables (the application's resource file must be current), opens the
    // note allocator with its three channels and sets the defaults.
    CChromatone();
    virtual ~CChromatone();
    CChromatone(const CChromatone&) = delete;
    CChromatone& operator=(const CChromatone&) = delete;

    // Reads the colour under the mouse (the current port's pixel) and works out the notes.
    virtual void GetChromaPoint();
    virtual Boolean InitNoteAlloc();
    virtual void DeInitNoteAlloc();
    // Black or white under the mouse: every note stops.
    virtual void BlackWhite();
    // The mouse left the hot rectangle: every note stops and the sound channels go quiet.
    virtual void StopChromaPoint();
    virtual void OpenSndChanls();
    virtual void InitChroma();
    virtual void InitChromaModes();
    // Ends the note of each channel: the task does it while installed, else it is done now.
    virtual void KillRGB();
    virtual void InstallTMTask();
    virtual void CloseChroma();
    // 0 to 9 for all three channels.
    virtual void SetChromaVolume(SInt16 volume);

    // Full volume, and the task installed unless it is.
    void StartTask();
    // Fades out over ten ticks, removes the task and ends the notes that still sound.
    void EndTask();
    // The player takes the slide's settings (brought into their ranges first).
    void UseChromatoneSet(const ChromatoneSet& set);

    // Where the colour is read: local coordinates of the current port.
    void SetHotRect(const Rect& r) { mHotRect = r; }
    const Rect& GetHotRect() const { return mHotRect; }
    Boolean IsAllocatorReady() const { return mAllocatorReady; }
    Boolean IsTaskInstalled() const { return mTaskInstalled; }

    // Red 1, blue 49, green 39, sensitivity 20, tolerance 0, key 0, scale 31.
    static void InitChromatoneSet(ChromatoneSet& set);
    // Brings the sensitivity and the key into the ranges above; an instrument or scale that is
    // none takes its default.
    static void ClampChromatoneSet(ChromatoneSet& set);
    // The time between note changes: 1,000,000 / sensitivity microseconds.
    static void UpdateSensitivity(SInt32 sensitivity);
    // The instrument picker for channel `which`; the number picked, 0 when cancelled or failed.
    static SInt32 HandlePickInstrument(SInt32 current, SInt32 which);
    // Plays the channel with that instrument; a number that is no instrument is ignored.
    static void SetInstrument(SInt32 instrument, SInt32 channel);
    // 1 to 128 (General MIDI) or 16384 to 16512 (drum kits).
    static Boolean IsInstrument(SInt32 number);
    // 1 to n from the QuickDraw random generator.
    static SInt16 RND(SInt16 n);
    static SInt32 ABS(SInt32 value) { return value < 0 ? -value : value; }

    // The player's state that the settings dialog sets directly (the key and the scale brought
    // into range).
    static void SetKey(SInt32 key);
    static void SetScale(SInt32 scale);
    static void SetTolerances(SInt32 tolerance);
    static SInt32 GetKey();
    static SInt32 GetScale();
    // The note allocator the channels are on; nullptr when there is none.
    static NoteAllocator GetNoteAllocator();

    // What the player works out and plays, for those who watch it. Channels kRed to kBlue.
    static SInt32 GetNote(SInt32 channel);
    static SInt32 GetVelocity(SInt32 channel);
    // The note sounding on the channel, 0 when none.
    static SInt32 GetPlayedNote(SInt32 channel);
    static SInt32 GetScaleEntry(SInt32 row, SInt32 level);
    static SInt32 GetMasterDelay();

    // The Time Manager task: carries out a request to end the notes, then plays the changes.
    static void ChromaTask(TMTask* task);

private:
    static void EndPlayedNotes();
    void RemoveTask();
    void ReadNoteScales();
    void ReadModeScale();

    Boolean mAllocatorReady = false;
    Boolean mEnabled = false;
    Boolean mTaskInstalled = false;
    Rect mHotRect{0, 0, 9999, 9999};
    TMTask mTask;
};
