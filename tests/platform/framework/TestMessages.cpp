// Broadcasting: a control's message is its pane ID; value changes broadcast (by code and by
// the user), muted writes and enabling, disabling and titles do not.
#include "FrameworkTestEnvironment.h"

#include "framework/LBevelButton.h"
#include "framework/LCheckBox.h"
#include "framework/LCheckBoxGroupBox.h"
#include "framework/LEditText.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LListener.h"
#include "framework/LPopupButton.h"
#include "framework/LRadioButton.h"
#include "framework/LRadioGroupView.h"
#include "framework/LSlider.h"
#include "framework/UModalScript.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks which operations on controls reach a listener, and what the sender's value is at that
// moment. A recorder attached to chosen controls logs each message together with the value read
// back while the broadcast is running. The tests drive the controls either through their own
// setters or through the Qt widgets behind them, then compare the log's length, order and values.
// Each test gets a fresh window, so starting values come from the layout. The log grows until it
// is cleared, so a later count includes earlier messages.
struct Recorder : LListener {
    struct Heard {
        MessageT message;
        SInt32 value;
    };
    std::vector<Heard> heard;
    std::vector<LControl*> sources;
    void ListenToMessage(MessageT message, void*) override
    {
        // Stays in the log when no listened-to control has this message, so a stray ID cannot pass
        // for a real value of 0.
        SInt32 value = -999;
        // The value is read during the broadcast, so the log shows whether a control had already
        // changed when it spoke.
        for (LControl* c : sources)
            if (c->GetValueMessage() == message)
                value = c->GetValue();
        heard.push_back({message, value});
    }
    // The control is entered as a source before listening starts, so its first message already
    // finds its value.
    void Listen(LControl* c)
    {
        sources.push_back(c);
        c->AddListener(this);
    }
};

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { window = FrameworkTest::MakeWindow("AllControls.json"); }
    // Results are used unchecked because FetchPaneByID throws when the ID is missing or the class
    // is wrong.
    template <class T>
    T* Fetch(PaneIDT id) { return window->FetchPaneByID<T>(id); }

    std::unique_ptr<LWindow> window;
    // Declared after the window and so destroyed before it: the raw control pointers in sources do
    // not outlive the controls.
    Recorder recorder;
};

TEST_F(MessagesTest, SetValueBroadcastsOnlyChangesAndNotWhileStopped)
{
    auto* box = Fetch<LCheckBox>('hdov');
    recorder.Listen(box);
    box->SetValue(1); // already on
    EXPECT_TRUE(recorder.heard.empty());
    box->SetValue(0);
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].message, MessageT('hdov'));
    EXPECT_EQ(recorder.heard[0].value, 0);
    {
        // Muting lasts until the closing brace. The value is still written, nothing is sent, and
        // the message is not delivered late once broadcasting resumes.
        StStopBroadcasting mute(*box);
        box->SetValue(1);
    }
    EXPECT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(box->GetValue(), 1);
    EXPECT_TRUE(box->IsBroadcasting());
}

TEST_F(MessagesTest, EnablingDisablingAndTitlesNeverBroadcast)
{
    auto* box = Fetch<LCheckBox>('hdov');
    auto* edit = Fetch<LEditText>('hded');
    recorder.Listen(box);
    recorder.Listen(edit);
    box->Disable();
    box->Enable();
    box->SetDescriptor("Another title");
    // Text set by code is silent even though typed text broadcasts, so a dialog can fill its
    // fields without hearing from them.
    edit->SetDescriptor("Typed by code");
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(edit->GetDescriptor(), "Typed by code");
}

TEST_F(MessagesTest, UserChangesBroadcastLikeCodeChanges)
{
    auto* box = Fetch<LCheckBox>('hdov');
    auto* slider = Fetch<LSlider>('sidl');
    auto* popup = Fetch<LPopupButton>('hdts');
    auto* edit = Fetch<LEditText>('hded');
    // The pointers have four different types, so the list names the common base explicitly; a
    // plain braced list would not deduce a type.
    for (LControl* c : std::vector<LControl*>{box, slider, popup, edit})
        recorder.Listen(c);
    // Acting on the Qt widget takes the path of a user's click: the widget's signal has to update
    // the control and then broadcast.
    static_cast<QAbstractButton*>(box->GetWidget())->click();
    static_cast<QSlider*>(slider->GetWidget())->setValue(42);
    auto* combo = popup->GetWidget()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // Emitted by hand because QComboBox sends activated only for a user's choice, not for
    // setCurrentIndex. Qt's index 2 is the third item, which the popup reports as value 3.
    emit combo->activated(2);
    auto* line = static_cast<QLineEdit*>(edit->GetWidget());
    line->setFocus();
    // With everything selected, insert replaces the old text in a single edit, giving one message
    // rather than one per letter.
    line->selectAll();
    line->insert(QStringLiteral("Autumn")); // as typing does: textEdited
    ASSERT_EQ(recorder.heard.size(), 4u);
    EXPECT_EQ(recorder.heard[0].message, MessageT('hdov'));
    EXPECT_EQ(recorder.heard[0].value, 0);
    EXPECT_EQ(recorder.heard[1].message, MessageT('sidl'));
    EXPECT_EQ(recorder.heard[1].value, 42);
    EXPECT_EQ(recorder.heard[2].message, MessageT('hdts'));
    EXPECT_EQ(recorder.heard[2].value, 3);
    EXPECT_EQ(recorder.heard[3].message, MessageT('hded'));
    EXPECT_EQ(edit->GetDescriptor(), "Autumn");
}

TEST_F(MessagesTest, ValuesAreClampedAndLimitsKept)
{
    auto* slider = Fetch<LSlider>('sidl');
    // 500 lies above the slider's upper limit and is cut to 60 rather than refused.
    slider->SetValue(500);
    EXPECT_EQ(slider->GetValue(), 60);
    auto* count = Fetch<LEditText>('scnt');
    // Letters are dropped before the length is cut: "12ab345" becomes "12345", then "1234".
    // Cutting first would leave "12ab" and end as "12".
    count->SetDescriptor("12ab345");
    EXPECT_EQ(count->GetDescriptor(), "1234"); // digits only, four at most
    EXPECT_EQ(count->GetValue(), 1234);
    auto* popup = Fetch<LPopupButton>('hdts');
    // Items count from 1, so an emptied menu has the value 0, meaning no item.
    popup->DeleteAllMenuItems();
    EXPECT_EQ(popup->GetValue(), 0);
    // The classic AppendMenu reads "(" as a mark that disables the item; here the text must be
    // kept literally.
    popup->AppendMenuItem("(Plain)");
    popup->AppendMenuItem("Bold");
    EXPECT_EQ(popup->GetMenuItemCount(), 2);
    EXPECT_EQ(popup->GetMenuItemText(1), "(Plain)");
    popup->SetValue(2);
    EXPECT_EQ(popup->GetValue(), 2);
}

TEST_F(MessagesTest, RadioGroupSwitchesTheOldRadioOffAndTheNewOneOn)
{
    auto* group = Fetch<LRadioGroupView>('tmgp');
    auto* click = Fetch<LRadioButton>('rclk');
    auto* idle = Fetch<LRadioButton>('ridl');
    auto* links = Fetch<LRadioButton>('rlnk');
    // All three radios are heard, so a count of two also proves that the one not involved stays
    // silent.
    for (LControl* c : std::vector<LControl*>{click, idle, links})
        recorder.Listen(c);
    EXPECT_EQ(group->GetCurrentRadioID(), PaneIDT('rclk'));
    group->SetCurrentRadioID('rlnk');
    EXPECT_EQ(group->GetCurrentRadioID(), PaneIDT('rlnk'));
    EXPECT_EQ(click->GetValue(), 0);
    EXPECT_EQ(links->GetValue(), 1);
    // The group hears first and turns the old radio off; then the new one's message arrives.
    ASSERT_EQ(recorder.heard.size(), 2u);
    EXPECT_EQ(recorder.heard[0].message, MessageT('rclk'));
    EXPECT_EQ(recorder.heard[0].value, 0);
    EXPECT_EQ(recorder.heard[1].message, MessageT('rlnk'));
    EXPECT_EQ(recorder.heard[1].value, 1);

    recorder.heard.clear();
    group->SetCurrentRadioID('rlnk'); // already on: nothing
    EXPECT_TRUE(recorder.heard.empty());

    static_cast<QAbstractButton*>(idle->GetWidget())->click();
    EXPECT_EQ(group->GetCurrentRadioID(), PaneIDT('ridl'));
    EXPECT_EQ(links->GetValue(), 0);
    // Again one message from the radio going off and one from the radio going on.
    EXPECT_EQ(recorder.heard.size(), 2u);

    static_cast<QAbstractButton*>(idle->GetWidget())->click(); // a click on the one that is on
    // Clicking an ordinary checkable button would switch it off and leave the group with none on.
    // Both the control's value and Qt's checked state are tested, since the two could drift apart.
    EXPECT_EQ(idle->GetValue(), 1);
    EXPECT_TRUE(static_cast<QAbstractButton*>(idle->GetWidget())->isChecked());
    EXPECT_EQ(recorder.heard.size(), 2u);
}

// A dialog sets its radios without messages: the group still knows which one is on, the old
// one goes off, and a later click on the old one switches back.
TEST_F(MessagesTest, AMutedRadioSwitchesTheGroupQuietly)
{
    auto* group = Fetch<LRadioGroupView>('tmgp');
    auto* click = Fetch<LRadioButton>('rclk');
    auto* links = Fetch<LRadioButton>('rlnk');
    for (LControl* c : std::vector<LControl*>{click, links})
        recorder.Listen(c);
    {
        // Only the new radio is muted, yet the old one must go off silently too. Its widget has to
        // follow, and its own broadcasting must be on afterwards for the click below to be heard.
        StStopBroadcasting mute(*links);
        group->SetCurrentRadioID('rlnk');
    }
    EXPECT_EQ(group->GetCurrentRadioID(), PaneIDT('rlnk'));
    EXPECT_EQ(click->GetValue(), 0);
    EXPECT_FALSE(static_cast<QAbstractButton*>(click->GetWidget())->isChecked());
    EXPECT_EQ(links->GetValue(), 1);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(click->IsBroadcasting());

    static_cast<QAbstractButton*>(click->GetWidget())->click();
    EXPECT_EQ(group->GetCurrentRadioID(), PaneIDT('rclk'));
    EXPECT_EQ(links->GetValue(), 0);
    EXPECT_EQ(recorder.heard.size(), 2u);
}

TEST_F(MessagesTest, BevelButtonsByBehaviour)
{
    auto* push = Fetch<LBevelButton>('bpsh');
    auto* toggle = Fetch<LBevelButton>('btgl');
    auto* image = Fetch<LBevelButton>('rlim');
    auto* screen = Fetch<LBevelButton>('rlsc');
    auto* sort = Fetch<LBevelButton>('bsrt');
    for (LControl* c : std::vector<LControl*>{push, toggle, image, screen, sort})
        recorder.Listen(c);
    // Three behaviours: the push button falls back to 0 after its click, the toggle stays at 1,
    // and the radio stays at 1 while turning its neighbour off.
    static_cast<QAbstractButton*>(push->GetWidget())->click();
    static_cast<QAbstractButton*>(toggle->GetWidget())->click();
    static_cast<QAbstractButton*>(screen->GetWidget())->click();
    EXPECT_EQ(push->GetValue(), 0);
    EXPECT_EQ(toggle->GetValue(), 1);
    EXPECT_EQ(screen->GetValue(), 1);
    EXPECT_EQ(image->GetValue(), 0); // its radio group turned it off
    // Three clicks give four messages: the radio click also makes 'rlim' report going off, ahead
    // of 'rlsc' going on. The push button reports although its value ends at 0.
    ASSERT_EQ(recorder.heard.size(), 4u);
    EXPECT_EQ(recorder.heard[0].message, MessageT('bpsh'));
    EXPECT_EQ(recorder.heard[1].message, MessageT('btgl'));
    EXPECT_EQ(recorder.heard[2].message, MessageT('rlim'));
    EXPECT_EQ(recorder.heard[3].message, MessageT('rlsc'));

    recorder.heard.clear();
    // Action 2 in Qt's list is menu item 3. Unlike SetValue, choosing a menu item broadcasts even
    // when it is already the current one, so two choices give two messages.
    sort->GetWidget()->findChild<QMenu*>()->actions().at(2)->trigger();
    EXPECT_EQ(sort->GetCurrentMenuItem(), 3);
    sort->GetWidget()->findChild<QMenu*>()->actions().at(2)->trigger(); // the same item again
    EXPECT_EQ(recorder.heard.size(), 2u);
}

TEST_F(MessagesTest, ColourSwatchAndCheckBoxGroupBox)
{
    auto* swatch = Fetch<LGAColorSwatchControl>('bgcb');
    auto* group = Fetch<LCheckBoxGroupBox>('hdon');
    recorder.Listen(swatch);
    // Counts the group box's own messages only; for any other message the comparison adds 0.
    struct GroupEar : LListener {
        int count = 0;
        void ListenToMessage(MessageT m, void*) override { count += m == 'hdon'; }
    } ear;
    group->AddListener(&ear);

    const RGBColor red{65535, 0, 0};
    // The answer is scripted before the click, because the click asks for the colour and the
    // result is checked straight after it.
    UModalScript::ChooseColor(red);
    static_cast<QAbstractButton*>(swatch->GetWidget())->click();
    EXPECT_EQ(swatch->GetSwatchColor(), red);
    EXPECT_EQ(recorder.heard.size(), 1u);
    // A cancelled choice must keep the old colour and send nothing, so the count stays at 1 from
    // here on.
    UModalScript::Cancel();
    static_cast<QAbstractButton*>(swatch->GetWidget())->click();
    EXPECT_EQ(swatch->GetSwatchColor(), red);
    swatch->SetSwatchColor(red); // unchanged: silent
    EXPECT_EQ(recorder.heard.size(), 1u);

    group->SetValue(0);
    EXPECT_EQ(ear.count, 1);
    // Qt's own checkable QGroupBox disables its children when unchecked, which this control must
    // not do.
    EXPECT_TRUE(Fetch<LCheckBox>('hdov')->GetWidget()->isEnabled()); // unchecking is not disabling
    // Disabling the box, unlike unchecking it, reaches the panes inside, both in their framework
    // state and in their widgets, and sends no message.
    group->Disable();
    EXPECT_FALSE(Fetch<LCheckBox>('hdov')->IsEnabled());
    EXPECT_FALSE(Fetch<LCheckBox>('hdov')->GetWidget()->isEnabled());
    EXPECT_EQ(ear.count, 1);
}

} // namespace
