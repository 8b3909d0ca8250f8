/*
 * Drives the application object through its commands as a menu would, and checks which commands
 * are enabled, what they do to the slide track and whether the set is marked modified. A dialog
 * that a command opens is answered by a small repeating object, which waits until the dialog is
 * up. The fixture needs the resource file open and the framework classes registered before it
 * makes the application. The modified flag is static, so tests reset it before they look at it.
 */
#include "app/CSlidaraApp.h"

#include "framework/LEditText.h"
#include "framework/LPeriodical.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "files/Files.h"
#include "resources/Resources.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Plays the user of the next dialog: types into one field, then clicks a button.
class DialogTyper : public LPeriodical {
public:
    // Make it before the command is obeyed: the dialog runs inside ObeyCommand, so nothing after
    // that call could answer it.
    DialogTyper(PaneIDT field, std::string text, PaneIDT button)
        : mField(field), mText(std::move(text)), mButton(button)
    {
        StartRepeating();
    }
    void SpendTime(const EventRecord&) override
    {
        // Until the dialog is the target, the cast gives null and the work is left to a later
        // turn.
        auto* dialog = dynamic_cast<LWindow*>(LCommander::GetTarget());
        if (dialog == nullptr)
            return;
        dialog->FetchPaneByID<LEditText>(mField)->SetDescriptor(mText);
        UModalScript::ClickPane(mButton);
        // One answer per object; a further turn would type and click again in whatever dialog is
        // the target then.
        StopRepeating();
    }

private:
    PaneIDT mField;
    std::string mText;
    PaneIDT mButton;
};

std::unique_ptr<CImageMedia> CaptionedTextSlide(const std::string& caption)
{
    auto slide = std::make_unique<CImageMedia>(true);
    slide->SetImageCaption(Str255(caption));
    return slide;
}

class CSlidaraAppCommandsTest : public ::testing::Test {
protected:
    CSlidaraAppCommandsTest()
    {
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        URegistrar::RegisterFrameworkClasses();
        mApp = std::make_unique<CSlidaraApp>();
        // The flag is static and would otherwise carry over from the test before.
        CSlidaraApp::SetDirty(false);
    }
    ~CSlidaraAppCommandsTest() override
    {
        UModalScript::Clear();
        // The application goes before the resource file it was made with is closed.
        mApp.reset();
        CloseResFile(mResRef);
    }

    bool Enabled(CommandT command) const
    {
        Boolean enabled = false;
        Boolean usesMark = false;
        UInt16 mark = 0;
        Str255 name;
        // Only the enabled flag matters here; the other arguments are there because the call fills
        // them. The flag starts as false, so a command that leaves it untouched counts as
        // disabled.
        mApp->FindCommandStatus(command, enabled, usesMark, mark, name);
        return enabled;
    }

    // Captions of the slides in set order ("-" for a slide without one).
    std::string Captions() const
    {
        // Slides count from 1. With captions of one letter each character stands for one slide:
        // "A---B" is five slides, the middle three without a caption.
        std::string out;
        for (SInt32 i = 1; i <= mApp->GetTrack()->GetMediaCount(); ++i) {
            const std::string caption = mApp->GetTrack()->GetMedia(i)->GetImageCaption().ToString();
            out += caption.empty() ? "-" : caption;
        }
        return out;
    }

    SInt16 mResRef = 0;
    std::unique_ptr<CSlidaraApp> mApp;
};

} // namespace

TEST_F(CSlidaraAppCommandsTest, EmptySetEnablesOnlyWhatCanAct)
{
    struct Row {
        CommandT command;
        bool enabled;
    };
    const Row rows[] = {
        {cmd_New, true},       {'nset', true},        {'oset', true},   {'ssea', false},
        {'afdr', true},        {'afle', true},   {'adsl', true},
        {'lgtm', true},        {'smtm', true},        {'sset', false},  {cmd_PageSetup, false},
        {cmd_Print, false},    {'exph', false},       {'expx', false},  {'expm', false},
        {'expc', false},       {'clct', false},       {'encp', false},  {'plsh', false},
        {'plsc', false},       {cmd_Quit, true},      {cmd_About, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Enabled(row.command), row.enabled) << FourCCToString(FourCharCode(row.command));

    // The set is still empty, so the modified flag alone turns saving on.
    CSlidaraApp::SetDirty(true);
    EXPECT_TRUE(Enabled('sset'));
}

TEST_F(CSlidaraAppCommandsTest, AddTextSlidesAfterTheCurrentSlideOrNone)
{
    CImageTrack& track = *mApp->GetTrack();
    track.AddMedia(CImageTrack::kAtEnd, CaptionedTextSlide("A"));
    track.AddMedia(CImageTrack::kAtEnd, CaptionedTextSlide("B"));
    // With A current, new slides must land between A and B; at the end they would give "AB---".
    track.SetCurIdx(1);
    // Building the track is not what is tested, so its effect on the flag is wiped.
    CSlidaraApp::SetDirty(false);

    {
        // OK with a count of 0 adds nothing and leaves the set unmodified.
        DialogTyper user('scnt', "0", msg_OK);
        EXPECT_TRUE(mApp->ObeyCommand('adsl', nullptr));
    }
    EXPECT_EQ(Captions(), "AB");
    EXPECT_FALSE(CSlidaraApp::sSetDirty);

    {
        // A valid count is typed, so only the Cancel button can be what keeps the slides out.
        DialogTyper user('scnt', "3", msg_Cancel);
        mApp->ObeyCommand('adsl', nullptr);
    }
    EXPECT_EQ(Captions(), "AB");

    {
        DialogTyper user('scnt', "3", msg_OK);
        mApp->ObeyCommand('adsl', nullptr);
    }
    EXPECT_EQ(Captions(), "A---B");
    EXPECT_TRUE(mApp->GetTrack()->GetMedia(2)->GetTextOnly());
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(CurResFile(), mApp->GetAppResRef());
}

TEST_F(CSlidaraAppCommandsTest, AControlMessageLeavesTheApplicationsResourceFileCurrent)
{
    TempFolder folder;
    FSSpec spec;
    FSpFromPath(folder / "other.rsrc", spec);
    FSpCreateResFile(spec, 'COSL', 'rsrc', smSystemScript);
    const SInt16 other = FSpOpenResFile(spec, fsRdWrPerm);
    ASSERT_GT(other, 0);
    ASSERT_NE(other, mApp->GetAppResRef());
    // Opening a resource file makes it current, so the message below has something to change back.
    EXPECT_EQ(CurResFile(), other);
    mApp->ListenToMessage('none', nullptr);
    EXPECT_EQ(CurResFile(), mApp->GetAppResRef());
    CloseResFile(other);
}

TEST_F(CSlidaraAppCommandsTest, TheExportsNeedASlide)
{
    for (const CommandT command : {'exph', 'expx', 'expm', 'expc'})
        EXPECT_FALSE(Enabled(command)) << FourCCToString(FourCharCode(command));
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionedTextSlide("A"));
    for (const CommandT command : {'exph', 'expx', 'expm', 'expc'})
        EXPECT_TRUE(Enabled(command)) << FourCCToString(FourCharCode(command));
}
