// The instrument picker of the note allocator (NAPickInstrument): a dialog of our own with the
// General MIDI families on the left and their instruments on the right (the drum kits of the
// allocator's SoundFont as the last family). Choosing an instrument plays a note of it; OK
// takes the one chosen, Cancel none. Tests answer it through UModalScript::ChooseInstrument.
#pragma once

#include "media/NoteAllocator.h"

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QTimer;

class UInstrumentPicker : public QDialog {
public:
    UInstrumentPicker(NoteAllocator allocator, const QString& prompt, SInt32 current, QWidget* parent = nullptr);
    ~UInstrumentPicker() override;

    SInt32 Chosen() const { return mChosen; }
    // Chooses as a click on the instrument would: its family and it are selected, a note plays.
    void Choose(SInt32 instrument);

private:
    void ShowFamily(int family, SInt32 select);
    void InstrumentChosen(SInt32 instrument, bool play);
    void PlayPreview(SInt32 instrument);
    void EndPreview();
    static int FamilyOf(SInt32 instrument);

    NoteAllocator mAllocator;
    NoteChannel mPreview = nullptr;
    SInt32 mPreviewKey = 0;
    QTimer* mNoteOff;
    std::vector<SInt32> mAvailable;
    QListWidget* mFamilies;
    QListWidget* mInstruments;
    QLabel* mChosenText;
    SInt32 mChosen = 0;
};

// Lets the user pick an instrument; tone gets the one picked (noErr) or stays as it was
// (userCanceledErr). The tone's instrument number is the one shown chosen at first. The
// filter and flags are not used.
ComponentResult NAPickInstrument(NoteAllocator allocator, void* filterProc, const Str255& prompt,
                                 ToneDescription* tone, UInt32 flags, SInt32 refCon, SInt32 reserved1,
                                 SInt32 reserved2);
