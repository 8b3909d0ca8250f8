/*
 * Shows a dialog with instrument families and their instruments, previews choices on a note
 * channel, and wraps it as NAPickInstrument. Selecting a family refills the instrument list;
 * choosing an instrument goes through InstrumentChosen, which records it, updates the text and may
 * play it. Code that moves a selection itself blocks the list's signals and calls ShowFamily
 * directly, so its handlers do not run a second time. A single-shot timer ends the preview note.
 */
#include "framework/UInstrumentPicker.h"

#include "framework/UModalScript.h"
#include "framework/UQtBridge.h"
#include "media/GMInstruments.h"
#include "media/NoteAllocatorObject.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Families count from 0, so the kits come right after the melodic families 0 to 15.
constexpr int kDrumFamily = 16;
// The note a choice plays: middle C, or the snare drum of a kit; for this long.
constexpr int kMelodyKey = 60;
constexpr int kDrumKey = 38;
constexpr int kPreviewMilliseconds = 700;
constexpr int kPreviewVelocity = 100;

} // namespace

UInstrumentPicker::UInstrumentPicker(NoteAllocator allocator, const QString& prompt, SInt32 current,
                                     QWidget* parent)
    : QDialog(parent),
      mAllocator(allocator),
      mNoteOff(new QTimer(this)),
      mFamilies(new QListWidget),
      mInstruments(new QListWidget),
      mChosenText(new QLabel)
{
    setWindowTitle(QStringLiteral("Instrument"));
    mAvailable = allocator != nullptr ? allocator->Instruments() : std::vector<SInt32>{};
    // With no allocator, or one that lists nothing, the whole General MIDI range is offered, so
    // the lists are not empty.
    if (mAvailable.empty())
        for (SInt32 n = kFirstGMInstrument; n <= kLastGMInstrument; ++n)
            mAvailable.push_back(n);

    auto* column = new QVBoxLayout(this);
    auto* promptText = new QLabel(prompt);
    promptText->setTextFormat(Qt::PlainText);
    QFont bold = promptText->font();
    bold.setBold(true);
    promptText->setFont(bold);
    column->addWidget(promptText);

    auto* lists = new QHBoxLayout;
    const bool hasKits = std::any_of(mAvailable.begin(), mAvailable.end(), GMInstruments::IsDrumkit);
    for (int family = 0; family < GMInstruments::FamilyCount(); ++family) {
        if (family == kDrumFamily && !hasKits)
            continue;
        auto* item = new QListWidgetItem(UQt::ToQString(GMInstruments::FamilyName(family)), mFamilies);
        // The row carries its family number because a row is looked up by family, not by position.
        item->setData(Qt::UserRole, family);
    }
    mFamilies->setMinimumWidth(170);
    mInstruments->setMinimumWidth(220);
    lists->addWidget(mFamilies);
    lists->addWidget(mInstruments, 1);
    column->addLayout(lists, 1);
    column->addWidget(mChosenText);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    column->addWidget(buttons);
    resize(460, 360);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Passing 0 asks for no selection; mChosen keeps the earlier instrument until another is
    // chosen.
    connect(mFamilies, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ShowFamily(mFamilies->item(row)->data(Qt::UserRole).toInt(), 0);
    });
    connect(mInstruments, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { InstrumentChosen(item->data(Qt::UserRole).toInt(), true); });
    // This serves the arrow keys. The focus test keeps a change made while the user is elsewhere
    // from playing a note.
    connect(mInstruments, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item != nullptr && mInstruments->hasFocus())
            InstrumentChosen(item->data(Qt::UserRole).toInt(), true);
    });
    connect(mInstruments, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    mNoteOff->setSingleShot(true);
    connect(mNoteOff, &QTimer::timeout, this, [this] { EndPreview(); });

    if (mAllocator != nullptr) {
        NoteRequest request;
        request.info.polyphony = 2;
        request.info.typicalPolyphony = kFixed1;
        request.tone.instrumentNumber = kFirstGMInstrument;
        NANewNoteChannel(mAllocator, &request, &mPreview);
    }
    // A number without a name, such as a tone not yet set, falls back to the first instrument.
    const SInt32 first = GMInstruments::Name(current).empty() ? kFirstGMInstrument : current;
    // Unblocked, setCurrentRow would call ShowFamily with no selection before the call below fills
    // the list with one.
    const QSignalBlocker quiet(mFamilies);
    for (int row = 0; row < mFamilies->count(); ++row)
        if (mFamilies->item(row)->data(Qt::UserRole).toInt() == FamilyOf(first))
            mFamilies->setCurrentRow(row);
    ShowFamily(FamilyOf(first), first);
    InstrumentChosen(first, false);
}

UInstrumentPicker::~UInstrumentPicker()
{
    // The note must end before its channel is disposed of.
    EndPreview();
    if (mPreview != nullptr)
        NADisposeNoteChannel(mAllocator, mPreview);
}

int UInstrumentPicker::FamilyOf(SInt32 instrument)
{
    // Melodic instruments count from 1 in groups of eight: 1 to 8 give family 0, 9 gives 1 and 128
    // gives 15.
    return GMInstruments::IsDrumkit(instrument) ? kDrumFamily : int((instrument - 1) / 8);
}

void UInstrumentPicker::ShowFamily(int family, SInt32 select)
{
    // Clearing and selecting change the current item, which would play a note if the list had the
    // focus.
    const QSignalBlocker quiet(mInstruments);
    mInstruments->clear();
    for (const SInt32 n : mAvailable) {
        if (FamilyOf(n) != family)
            continue;
        auto* item = new QListWidgetItem(UQt::ToQString(GMInstruments::Name(n)), mInstruments);
        item->setData(Qt::UserRole, n);
        if (n == select)
            mInstruments->setCurrentItem(item);
    }
}

void UInstrumentPicker::Choose(SInt32 instrument)
{
    // An instrument that is not on offer changes nothing: the earlier choice stays.
    if (std::find(mAvailable.begin(), mAvailable.end(), instrument) == mAvailable.end())
        return;
    for (int row = 0; row < mFamilies->count(); ++row) {
        if (mFamilies->item(row)->data(Qt::UserRole).toInt() == FamilyOf(instrument)) {
            const QSignalBlocker quiet(mFamilies);
            mFamilies->setCurrentRow(row);
        }
    }
    ShowFamily(FamilyOf(instrument), instrument);
    InstrumentChosen(instrument, true);
}

void UInstrumentPicker::InstrumentChosen(SInt32 instrument, bool play)
{
    mChosen = instrument;
    // Kit programs count from 0 but are shown from 1, so program 0 reads "drum kit 1".
    const QString number = GMInstruments::IsDrumkit(instrument)
                               ? QStringLiteral("drum kit %1").arg(GMInstruments::DrumProgram(instrument) + 1)
                               : QStringLiteral("instrument %1").arg(instrument);
    mChosenText->setText(UQt::ToQString(GMInstruments::Name(instrument)) + QStringLiteral(" (") + number
                         + QStringLiteral(")"));
    if (play)
        PlayPreview(instrument);
}

void UInstrumentPicker::PlayPreview(SInt32 instrument)
{
    if (mPreview == nullptr)
        return;
    // The old note must stop first, while mPreviewKey still holds its key; the new key overwrites
    // it below.
    EndPreview();
    if (NASetInstrumentNumber(mAllocator, mPreview, instrument) != noErr)
        return;
    mPreviewKey = GMInstruments::IsDrumkit(instrument) ? kDrumKey : kMelodyKey;
    NAPlayNote(mAllocator, mPreview, mPreviewKey, kPreviewVelocity);
    mNoteOff->start(kPreviewMilliseconds);
}

// Velocity 0 releases the note. A key of 0 means none is sounding, so a second call, from the
// timer or the destructor, sends nothing.
void UInstrumentPicker::EndPreview()
{
    mNoteOff->stop();
    if (mPreview != nullptr && mPreviewKey != 0)
        NAPlayNote(mAllocator, mPreview, mPreviewKey, 0);
    mPreviewKey = 0;
}

ComponentResult NAPickInstrument(NoteAllocator allocator, void* /*filterProc*/, const Str255& prompt,
                                 ToneDescription* tone, UInt32 /*flags*/, SInt32 /*refCon*/, SInt32 /*reserved1*/,
                                 SInt32 /*reserved2*/)
{
    if (allocator == nullptr || tone == nullptr)
        return paramErr;
    SInt32 chosen = 0;
    // With scripted answers, or when waiting is forbidden, no dialog opens; having no instrument
    // answer then counts as Cancel.
    if (UModalScript::HasAnswers() || UModalScript::MustNotWait()) {
        if (!UModalScript::TakeInstrument(chosen))
            return userCanceledErr;
    } else {
        // An instrument number of 0 means none is set, so the dialog starts from the General MIDI
        // number.
        const SInt32 current = tone->instrumentNumber != 0 ? tone->instrumentNumber : tone->gmNumber;
        UInstrumentPicker picker(allocator, UQt::ToQString(prompt.ToString()), current, UQt::DialogParent());
        if (picker.exec() != QDialog::Accepted)
            return userCanceledErr;
        chosen = picker.Chosen();
    }
    // Filled apart from the caller's tone, which stays as it was on Cancel or an error.
    ToneDescription picked;
    const ComponentResult err = NAStuffToneDescription(allocator, chosen, &picked);
    if (err == noErr)
        *tone = picked;
    return err;
}
