// The note allocator's instrument picker: scripted answers, and the dialog itself (families,
// instruments, the note a choice plays; a screenshot to /tmp/instrument-picker.png).
#include "FrameworkTestEnvironment.h"

#include "framework/UInstrumentPicker.h"
#include "framework/UModalScript.h"
#include "media/NoteAllocatorObject.h"
#include "media/SoundOutput.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// Tests choosing an instrument in two ways: through NAPickInstrument with answers queued in
// UModalScript, and by driving a UInstrumentPicker directly through its list widgets. The fixture
// installs the test sound before opening the note allocator and closes the allocator before
// removing it, so the allocator never outlives the sound it was opened with. Clearing the script
// keeps an unused answer from reaching a later test.
class InstrumentPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSound::Install();
        ASSERT_EQ(OpenADefaultComponent(kNoteAllocatorComponentType, 0, &mAllocator), noErr);
    }
    void TearDown() override
    {
        UModalScript::Clear();
        CloseComponent(mAllocator);
        TestSound::Uninstall();
    }

    NoteAllocator mAllocator = nullptr;
};

} // namespace

TEST_F(InstrumentPickerTest, PickingGivesTheToneOfTheInstrumentAndCancelKeepsIt)
{
    // Starts as instrument 49, so the change to 41 can only come from the pick.
    ToneDescription tone;
    ASSERT_EQ(NAStuffToneDescription(mAllocator, 49, &tone), noErr);
    UModalScript::ChooseInstrument(41);
    ASSERT_EQ(NAPickInstrument(mAllocator, nullptr, Str255("For Red Color"), &tone, 0, 0, 0, 0), noErr);
    EXPECT_EQ(tone.instrumentNumber, 41);
    EXPECT_EQ(tone.instrumentName.ToString(), "Violin");
    UModalScript::Cancel();
    EXPECT_EQ(NAPickInstrument(mAllocator, nullptr, Str255("For Red Color"), &tone, 0, 0, 0, 0), userCanceledErr);
    // Still the earlier pick, not the 49 it began with: cancelling leaves the tone untouched.
    EXPECT_EQ(tone.instrumentNumber, 41);
    EXPECT_EQ(NAPickInstrument(nullptr, nullptr, Str255(), &tone, 0, 0, 0, 0), paramErr);
}

TEST_F(InstrumentPickerTest, TheDialogShowsTheFamiliesAndPlaysWhatIsChosen)
{
    UInstrumentPicker picker(mAllocator, QStringLiteral("For Green Color"), 49);
    auto lists = picker.findChildren<QListWidget*>();
    // Asserted because both entries are indexed next; families are expected first, instruments
    // second.
    ASSERT_EQ(lists.size(), 2);
    QListWidget* families = lists[0];
    QListWidget* instruments = lists[1];
    EXPECT_EQ(families->count(), 17) << "sixteen families and the drum kits";
    // Families hold eight instruments each and numbers start at 1, so 49 gives (49 - 1) / 8 = row
    // 6, first entry.
    EXPECT_EQ(families->currentItem()->text(), "Ensemble");
    EXPECT_EQ(instruments->count(), 8);
    EXPECT_EQ(instruments->currentItem()->text(), "String Ensemble 1");
    EXPECT_EQ(picker.Chosen(), 49);
    EXPECT_EQ(mAllocator->SoundingVoices(), 0) << "opening plays nothing";

    // A family's instruments, then a click on one of them: it is chosen and heard.
    families->setCurrentRow(5);
    EXPECT_EQ(instruments->item(0)->text(), "Violin");
    // Row 5 starts at 5 * 8 + 1 = 41, so its item 2 is 43. The signal is emitted by hand, standing
    // in for a mouse click.
    emit instruments->itemClicked(instruments->item(2));
    EXPECT_EQ(picker.Chosen(), 43);
    EXPECT_GT(mAllocator->SoundingVoices(), 0);
    // Drum kits are numbered from 16385, outside the families' range, and Choose must move both
    // lists to match.
    picker.Choose(16385);
    EXPECT_EQ(families->currentItem()->text(), "Drum Kits");
    EXPECT_EQ(instruments->currentItem()->text(), "Standard Kit");
    EXPECT_EQ(picker.Chosen(), 16385);
    // The label is found by its text among all the dialog's labels, so the test doesn't depend on
    // its position.
    bool labelled = false;
    for (QLabel* label : picker.findChildren<QLabel*>())
        labelled = labelled || label->text() == "Standard Kit (drum kit 1)";
    EXPECT_TRUE(labelled);

    picker.Choose(73);
    picker.show();
    // Lets pending events run so the window is laid out before it is grabbed.
    FrameworkTest::Pump();
    EXPECT_TRUE(picker.grab().save(QStringLiteral("/tmp/instrument-picker.png")));
}
