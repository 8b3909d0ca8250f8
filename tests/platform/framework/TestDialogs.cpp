// Modal dialogs under scripted input, alerts, and the command chain with its menus.
#include "FrameworkTestEnvironment.h"

#include "events/KeyCodes.h"
#include "events/UEventQueue.h"
#include "framework/LApplication.h"
#include "framework/LCommander.h"
#include "framework/LEditText.h"
#include "framework/LMenuBar.h"
#include "framework/StDialogHandler.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char* const kAddSlidesDialog = R"({
  "class": "dlog", "kind": "dialog", "frame": [100, 100, 300, 140], "title": "Add Slides",
  "visible": true, "defaultButton": "ok  ", "cancelButton": "cncl",
  "panes": [
    { "class": "etxt", "id": "scnt", "frame": [20, 20, 60, 24], "text": "1", "numbers": true },
    { "class": "rgpv", "id": "wher", "frame": [100, 16, 190, 50], "panes": [
      { "class": "rdbt", "id": "acsl", "frame": [100, 18, 190, 20], "title": "After the current slide", "value": 1 },
      { "class": "rdbt", "id": "aten", "frame": [100, 42, 190, 20], "title": "At the end" } ] },
    { "class": "push", "id": "dsav", "frame": [20, 100, 80, 26], "title": "Don't Save" },
    { "class": "push", "id": "cncl", "frame": [110, 100, 80, 26], "title": "Cancel", "message": 901 },
    { "class": "push", "id": "ok  ", "frame": [200, 100, 80, 26], "title": "OK", "message": 900, "default": true }
  ]})";

class DialogTest : public ::testing::Test {
protected:
    void TearDown() override { UModalScript::Clear(); }
};

// Runs the dialog loop as the program does, until OK or Cancel; the messages of every pass.
std::vector<MessageT> RunUntilDone(StDialogHandler& handler)
{
    std::vector<MessageT> messages;
    for (int pass = 0; pass < 20; ++pass) {
        const MessageT m = handler.DoDialog();
        if (m != msg_Nothing)
            messages.push_back(m);
        if (m == msg_OK || m == msg_Cancel)
            break;
    }
    return messages;
}

TEST_F(DialogTest, OnePassPerScriptedActionWithItsMessage)
{
    StDialogHandler handler(LLayoutData::Parse(kAddSlidesDialog), nullptr);
    handler.GetDialog()->FetchPaneByID<LEditText>('scnt')->SetDescriptor("3");
    UModalScript::ClickPane('aten');
    UModalScript::ClickPane('dsav');
    UModalScript::ClickPane('ok  ');
    // The radio group turns 'acsl' off first: its message is the last one of that pass.
    const std::vector<MessageT> messages = RunUntilDone(handler);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], MessageT('aten'));
    EXPECT_EQ(messages[1], MessageT('dsav'));
    EXPECT_EQ(messages[2], msg_OK);
    EXPECT_EQ(handler.GetDialog()->FetchPaneByID<LEditText>('scnt')->GetValue(), 3);
    EXPECT_EQ(handler.GetDialog()->FindPaneByID('aten')->GetValue(), 1);
}

TEST_F(DialogTest, ReturnAndEscapeClickTheDefaultAndCancelButtons)
{
    StDialogHandler handler(LLayoutData::Parse(kAddSlidesDialog), nullptr);
    UModalScript::PressKey('\r');
    EXPECT_EQ(handler.DoDialog(), msg_OK);
    UModalScript::PressKey(0x1B);
    EXPECT_EQ(handler.DoDialog(), msg_Cancel);
    UModalScript::PressKey('.', true);
    EXPECT_EQ(handler.DoDialog(), msg_Cancel);
    EXPECT_EQ(handler.DoDialog(), msg_Nothing); // no input: nothing happened
}

// An alert of Qt's closes on the press of Return. That key is the alert's alone: its repeat
// and its release, which come to the dialog beneath, do not press the dialog's default
// button; Return pressed anew in the dialog does.
TEST_F(DialogTest, AKeyThatClosesAnAlertDoesNotActInTheDialogBeneath)
{
    LApplication app; // its toolbox filter feeds the queue
    // As a command runs it: inside the program's modal work, where windows pass keys on.
    UEventLoopGuard::Run([] {
    StDialogHandler handler(LLayoutData::Parse(kAddSlidesDialog), nullptr);
    QWidget* beneath = handler.GetDialog()->GetFrameWidget();
    FrameworkTest::Pump();
    ASSERT_NE(beneath->windowHandle(), nullptr);
    const auto sendReturn = [](QWindow* window, QEvent::Type type, bool repeat) {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QCoreApplication::sendEvent(window, &key);
    };
    QMessageBox alert(QMessageBox::Warning, QString(), QStringLiteral("Too many rows."), QMessageBox::NoButton, beneath);
    QPushButton* ok = alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert.setDefaultButton(ok);
    QTimer::singleShot(0, &alert, [&] {
        sendReturn(alert.windowHandle(), QEvent::KeyPress, false);
        if (alert.isVisible())
            alert.reject(); // the key did not close it: the check below says so
    });
    alert.exec();
    EXPECT_EQ(alert.clickedButton(), ok) << "the alert closed on the key's press";
    sendReturn(beneath->windowHandle(), QEvent::KeyPress, true);
    sendReturn(beneath->windowHandle(), QEvent::KeyRelease, false);
    // Each pass takes one event: enough passes for whatever came meanwhile.
    const auto messages = [&handler] {
        std::vector<MessageT> seen;
        for (int pass = 0; pass < 8; ++pass)
            if (const MessageT m = handler.DoDialog(); m != msg_Nothing)
                seen.push_back(m);
        return seen;
    };
    EXPECT_EQ(messages(), std::vector<MessageT>{});
    sendReturn(beneath->windowHandle(), QEvent::KeyPress, false);
    EXPECT_EQ(messages(), std::vector<MessageT>{msg_OK});
    sendReturn(beneath->windowHandle(), QEvent::KeyRelease, false);
    });
}

TEST_F(DialogTest, CloseBoxAndClicksBetweenPassesCount)
{
    StDialogHandler handler(LLayoutData::Parse(kAddSlidesDialog), nullptr);
    handler.GetDialog()->AttemptClose(); // the close box answers Cancel; the window stays
    EXPECT_EQ(handler.DoDialog(), msg_Cancel);
    static_cast<QAbstractButton*>(handler.GetDialog()->FindPaneByID('ok  ')->GetWidget())->click();
    EXPECT_EQ(handler.DoDialog(), msg_OK); // clicked before the pass: not lost
    EXPECT_EQ(handler.DoDialog(), msg_Nothing);
}

TEST_F(DialogTest, ClosingAPlainWindowDialogAnswersCancelAndKeepsTheWindow)
{
    StDialogHandler handler(LLayoutData::Parse(R"({
      "class": "wind", "kind": "dialog", "frame": [100, 100, 200, 80], "title": "Plain",
      "visible": true, "closeBox": true,
      "panes": [ { "class": "push", "id": "ok  ", "frame": [100, 40, 80, 26], "title": "OK", "message": 900 } ]})"),
                            nullptr);
    handler.GetDialog()->AttemptClose();
    EXPECT_EQ(handler.DoDialog(), msg_Cancel);
    EXPECT_NE(handler.GetDialog()->FindPaneByID('ok  '), nullptr); // still alive: no double delete
}

TEST_F(DialogTest, AlertsTakeScriptedAnswersAndShowParamText)
{
    ParamText("The file is damaged.", "", "", "");
    EXPECT_EQ(UModalAlerts::AlertText(129), "The file is damaged.");
    UModalScript::AnswerAlert(2);
    EXPECT_EQ(UModalAlerts::CautionAlert(130), 2);
    // Without a screen an unanswered alert never waits.
    try {
        UModalAlerts::StopAlert(129);
        FAIL() << "an alert waited without an answer";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), userCanceledErr);
    }
}

// A commander that knows two commands: one enabled with a mark, one with a text of its own.
struct Document : LCommander {
    bool large = true;
    int obeyed = 0;
    explicit Document(LCommander* super) : LCommander(super) {}
    Boolean ObeyCommand(CommandT command, void* param) override
    {
        if (command == 'lgtm') {
            ++obeyed;
            return true;
        }
        return LCommander::ObeyCommand(command, param);
    }
    void FindCommandStatus(CommandT command, Boolean& enabled, Boolean& usesMark, UInt16& mark,
                           Str255& name) override
    {
        if (command == 'lgtm') {
            enabled = true;
            usesMark = true;
            mark = large ? 0xC3 : 0x20;
        } else if (command == 'shop') {
            enabled = true;
            name = large ? "Hide Options" : "Show Options";
        } else {
            LCommander::FindCommandStatus(command, enabled, usesMark, mark, name);
        }
    }
};

struct Top : LCommander {
    int quits = 0;
    Boolean ObeyCommand(CommandT command, void*) override
    {
        quits += command == cmd_Quit;
        return command == cmd_Quit;
    }
    void FindCommandStatus(CommandT command, Boolean& enabled, Boolean&, UInt16&, Str255&) override
    {
        enabled = command == cmd_Quit;
    }
};

TEST(CommandTest, MenusTakeTheirStateFromTheCommandChain)
{
    Top top;
    auto* doc = new Document(&top);
    LCommander::SwitchTarget(doc);
    LMenuBar bar(std::vector<LMenu>{LMenu(129, R"({"title": "View", "items": [
        {"text": "Large Thumbnails", "command": "lgtm", "key": "L"},
        {"text": "-"},
        {"text": "Show Options", "command": "shop"},
        {"text": "Export", "command": "exph"},
        {"text": "Quit", "command": 10, "key": "Q"}]})")});
    bar.UpdateMenus();
    bool enabled = false;
    bool checked = false;
    std::string text;
    ASSERT_TRUE(bar.FindItemState('lgtm', enabled, checked, text));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    ASSERT_TRUE(bar.FindItemState('shop', enabled, checked, text));
    EXPECT_EQ(text, "Hide Options");
    ASSERT_TRUE(bar.FindItemState('exph', enabled, checked, text));
    EXPECT_FALSE(enabled); // nobody knows it
    ASSERT_TRUE(bar.FindItemState(cmd_Quit, enabled, checked, text));
    EXPECT_TRUE(enabled);

    doc->large = false;
    EXPECT_TRUE(bar.ChooseCommand('lgtm')); // the state is asked again before a choice
    EXPECT_EQ(doc->obeyed, 1);
    ASSERT_TRUE(bar.FindItemState('lgtm', enabled, checked, text));
    EXPECT_FALSE(checked);
    EXPECT_FALSE(bar.ChooseCommand('exph'));
    EXPECT_TRUE(bar.ChooseCommand(cmd_Quit)); // passed up the chain
    EXPECT_EQ(top.quits, 1);
    EXPECT_EQ(LMenu(5, R"({"items": [{"text": "A"}, {"text": "B", "command": "bbbb"}]})")
                  .CommandFromIndex(1),
              LMenu::SyntheticCommand(5, 1));
    LCommander::SwitchTarget(nullptr);
}

// A shortcut acts on the state of the moment, though nothing asked the menus to refresh since
// the state changed; its key is not left for a dialog the command opens.
TEST(CommandTest, ShortcutsAskTheCommandChainWhenPressed)
{
    struct Saver : LCommander {
        bool canSave = false;
        int saves = 0;
        bool keyWaiting = false;
        Boolean ObeyCommand(CommandT command, void* param) override
        {
            saves += command == 'sset';
            EventRecord key;
            keyWaiting = EventAvail(keyDownMask, key);
            return command == 'sset' || LCommander::ObeyCommand(command, param);
        }
        void FindCommandStatus(CommandT command, Boolean& enabled, Boolean& usesMark,
                               UInt16& mark, Str255& name) override
        {
            if (command == 'sset')
                enabled = canSave;
            else
                LCommander::FindCommandStatus(command, enabled, usesMark, mark, name);
        }
    } saver;
    LMenuBar bar(std::vector<LMenu>{LMenu(129, R"({"title": "File", "items": [
        {"text": "Save", "command": "sset", "key": "S"}]})")});
    auto window = FrameworkTest::MakeWindowFromText(
        R"({"class": "wind", "kind": "document", "frame": [40, 60, 300, 200], "visible": true})");
    window->SetSuperCommander(&saver);
    window->Select();
    QApplication::setActiveWindow(window->GetFrameWidget());
    FrameworkTest::Pump();
    bar.UpdateMenus();
    LCommander::SetUpdateCommandStatus(false);

    saver.canSave = true; // with no word to the menus
    UEventQueue::Post(keyDown, UInt64(kKeyS) << 8 | 's'); // as the toolbox queue saw the key
    QTest::keyClick(window->GetWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_FALSE(saver.keyWaiting) << "the key that chose the command waits for its dialog";
    saver.canSave = false;
    QTest::keyClick(window->GetWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saver.saves, 1);
    window.reset();
    LCommander::SwitchTarget(nullptr);
}

// On a Linux desktop Delete deletes as Backspace does; a commander that takes Delete itself
// keeps it.
TEST(CommandTest, DeleteKeyGoesRoundAsBackspaceWhenNobodyTakesIt)
{
    struct Keys : LCommander {
        std::vector<UInt16> seen;
        bool takesDelete = false;
        Boolean HandleKeyPress(const EventRecord& key) override
        {
            const auto code = UInt16((key.message & keyCodeMask) >> 8);
            seen.push_back(code);
            return code == kKeyForwardDelete && takesDelete;
        }
    } keys;
    LCommander::SwitchTarget(&keys);
    EventRecord key;
    key.what = keyDown;
    key.message = UInt64(kKeyForwardDelete) << 8 | 0x7F;
    EXPECT_FALSE(LCommander::ProcessKeyPress(key));
    EXPECT_EQ(keys.seen, (std::vector<UInt16>{kKeyForwardDelete, kKeyDelete}));
    keys.seen.clear();
    key.message = UInt64(kKeyDelete) << 8 | 0x08;
    EXPECT_FALSE(LCommander::ProcessKeyPress(key));
    EXPECT_EQ(keys.seen, (std::vector<UInt16>{kKeyDelete}));
    keys.seen.clear();
    keys.takesDelete = true;
    key.message = UInt64(kKeyForwardDelete) << 8 | 0x7F;
    EXPECT_TRUE(LCommander::ProcessKeyPress(key));
    EXPECT_EQ(keys.seen, (std::vector<UInt16>{kKeyForwardDelete}));
    LCommander::SwitchTarget(nullptr);
}

} // namespace
