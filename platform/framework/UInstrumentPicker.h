// The instrument picker of the note allocator (NAPickInstrument): a dialog of our own with the
// General MIDI families on the left and their instruments on the right (the drum kits of the
// allocator's SoundFont as the last family). Choosing an instrument plays a note of it; OK
// takes the one chosen, Cancel none. Tests answer it through UModalScript::ChooseInstrument.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "framework/InstrumentPicking.h"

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
