// Scripted answers for modal interactions, so that tests drive dialogs, alerts, file and
// colour dialogs without a person. Answers are taken in the order they were given. Without
// a screen (Qt's offscreen platform) a modal interaction that finds no answer throws
// LException(userCanceledErr) instead of waiting for a click that can never come.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

#include <string>

class UModalScript {
public:
    // The next dialog pass clicks the control of that pane ID.
    static void ClickPane(PaneIDT paneID);
    // The next dialog pass receives a key (a character, with the command key when asked).
    static void PressKey(char character, bool commandKey = false);
    // The next alert is answered with that item (1 = the first button), or with its default
    // button for kDefaultAlertItem (Return pressed).
    static constexpr SInt16 kDefaultAlertItem = 0;
    static void AnswerAlert(SInt16 item);
    // The next file or folder dialog chooses this file (with replace confirmed for a save).
    static void ChooseFile(const FSSpec& file);
    static void ChooseColor(const RGBColor& color);
    // The next instrument picker chooses this instrument number.
    static void ChooseInstrument(SInt32 instrument);
    // The next page setup dialog chooses that orientation (the paper stays as it was).
    static void ChoosePageOrientation(bool landscape);
    // The next file, colour, instrument, page setup or print dialog is cancelled; a print
    // dialog is answered with ChooseFile (the PDF file to print into).
    static void Cancel();

    static bool HasAnswers();
    static void Clear();
    // True when a modal interaction must not wait for a person.
    static bool MustNotWait();

    // For the framework: take the next answer of a kind; false when the answer is a Cancel.
    // A missing answer (when MustNotWait) or one of another kind throws.
    enum class EKind { ClickPane, Key, Alert, File, Color, Instrument, PageOrientation, Cancel };
    struct Answer {
        EKind kind = EKind::Cancel;
        PaneIDT pane = 0;
        char key = 0;
        bool commandKey = false;
        SInt16 item = 0;
        FSSpec file;
        RGBColor color;
        SInt32 instrument = 0;
        bool landscape = false;
    };
    // The next answer if it is a dialog action (click or key), without taking any other kind.
    static bool TakeDialogAction(Answer& out);
    static SInt16 TakeAlertItem();
    static bool TakeFile(FSSpec& out);
    static bool TakeColor(RGBColor& out);
    static bool TakeInstrument(SInt32& out);
    static bool TakePageOrientation(bool& outLandscape);
};
