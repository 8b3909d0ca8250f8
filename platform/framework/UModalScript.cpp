/*
 * Keeps one process-wide queue of answers that stand in for a person at dialogs, alerts and
 * pickers. The scripting calls append an answer, setting its kind and the fields that kind uses;
 * the Take calls read from the front. Take insists that the front answer fits and throws
 * otherwise, while TakeDialogAction leaves an answer of another kind in place and returns false.
 * Order therefore matters: an answer queued out of turn holds up those behind it.
 */
#include "framework/UModalScript.h"

#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <QGuiApplication>

#include <deque>

namespace {

std::deque<UModalScript::Answer>& Answers()
{
    static std::deque<UModalScript::Answer> answers;
    return answers;
}

void Push(UModalScript::Answer a) { Answers().push_back(std::move(a)); }

// The next answer, which must be one of the kinds given (Cancel included when allowed).
UModalScript::Answer Take(UModalScript::EKind kind, bool cancelAllowed, const char* what)
{
    // An empty queue gives userCanceledErr and a misfit paramErr, so whoever catches the exception
    // can tell them apart.
    if (Answers().empty())
        Throw_(userCanceledErr, std::string("no scripted answer for ") + what);
    UModalScript::Answer a = Answers().front();
    // For a file dialog both File and Cancel pass and an Alert answer throws; for an alert, Cancel
    // throws too.
    if (a.kind != kind && !(cancelAllowed && a.kind == UModalScript::EKind::Cancel))
        Throw_(paramErr, std::string("the scripted answer does not fit ") + what);
    // Removed only after the check, so a misfit is still at the front when the exception leaves.
    Answers().pop_front();
    return a;
}

} // namespace

void UModalScript::ClickPane(PaneIDT paneID)
{
    Answer a;
    a.kind = EKind::ClickPane;
    a.pane = paneID;
    Push(a);
}

void UModalScript::PressKey(char character, bool commandKey)
{
    Answer a;
    a.kind = EKind::Key;
    a.key = character;
    a.commandKey = commandKey;
    Push(a);
}

void UModalScript::AnswerAlert(SInt16 item)
{
    Answer a;
    a.kind = EKind::Alert;
    a.item = item;
    Push(a);
}

void UModalScript::ChooseFile(const FSSpec& file)
{
    Answer a;
    a.kind = EKind::File;
    a.file = file;
    Push(a);
}

void UModalScript::ChooseColor(const RGBColor& color)
{
    Answer a;
    a.kind = EKind::Color;
    a.color = color;
    Push(a);
}

void UModalScript::ChooseInstrument(SInt32 instrument)
{
    Answer a;
    a.kind = EKind::Instrument;
    a.instrument = instrument;
    Push(a);
}

void UModalScript::ChoosePageOrientation(bool landscape)
{
    Answer a;
    a.kind = EKind::PageOrientation;
    a.landscape = landscape;
    Push(a);
}

void UModalScript::Cancel()
{
    // A default Answer already has the kind Cancel.
    Push(Answer{});
}

bool UModalScript::HasAnswers() { return !Answers().empty(); }

void UModalScript::Clear() { Answers().clear(); }

bool UModalScript::MustNotWait()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen")
           || QGuiApplication::platformName() == QLatin1String("minimal");
}

bool UModalScript::TakeDialogAction(Answer& out)
{
    if (Answers().empty())
        return false;
    // Looks before taking, so that an alert or file answer stays queued for the interaction that
    // an earlier click opens.
    const EKind kind = Answers().front().kind;
    if (kind != EKind::ClickPane && kind != EKind::Key)
        return false;
    out = Answers().front();
    Answers().pop_front();
    return true;
}

SInt16 UModalScript::TakeAlertItem()
{
    return Take(EKind::Alert, false, "an alert").item;
}

// A Cancel is used up as well, but leaves out untouched. The other pickers below work the same
// way.
bool UModalScript::TakeFile(FSSpec& out)
{
    const Answer a = Take(EKind::File, true, "a file dialog");
    if (a.kind == EKind::Cancel)
        return false;
    out = a.file;
    return true;
}

bool UModalScript::TakeColor(RGBColor& out)
{
    const Answer a = Take(EKind::Color, true, "a colour dialog");
    if (a.kind == EKind::Cancel)
        return false;
    out = a.color;
    return true;
}

bool UModalScript::TakeInstrument(SInt32& out)
{
    const Answer a = Take(EKind::Instrument, true, "an instrument picker");
    if (a.kind == EKind::Cancel)
        return false;
    out = a.instrument;
    return true;
}

// The result only tells a choice from a Cancel: portrait returns true with outLandscape false.
bool UModalScript::TakePageOrientation(bool& outLandscape)
{
    const Answer a = Take(EKind::PageOrientation, true, "a page setup dialog");
    if (a.kind == EKind::Cancel)
        return false;
    outLandscape = a.landscape;
    return true;
}
