// The main window as the New command builds it: its wiring, the refresh of its buttons and the
// thumbnail-size commands.
#include "app/CPreviewView.h"
#include "app/CSlidaraApp.h"
#include "app/CThumbListView.h"
#include "tests/engine/TrackTestSupport.h"

#include "framework/LBevelButton.h"
#include "framework/LMenuBar.h"
#include "framework/LRadioGroupView.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/UModalScript.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "toolbox/Ticks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records the control messages that reach the application object.
class ListeningApp : public CSlidaraApp {
public:
    // The message is noted before the base class handles it, so a test sees what arrived and the
    // application still acts on it as usual.
    void ListenToMessage(MessageT message, void* param) override
    {
        messages.push_back(message);
        CSlidaraApp::ListenToMessage(message, param);
    }
    std::vector<MessageT> messages;
};

class CSlidaraAppWindowsTest : public ::testing::Test {
protected:
    // The clock and its sleeper go in first because cmd_New shows the splash, and the resource
    // file and the classes must be ready before the window is built. Every test therefore starts
    // with a main window and an empty set.
    CSlidaraAppWindowsTest()
    {
        // The splash animates on a clock that runs only as fast as it is asked to wait.
        TestClock::Install([this] { return mTicks; });
        // Waiting moves mTicks forward at once, so a loop that waits for a later tick ends without
        // real time passing.
        TestClock::SetSleeper([this](UInt32 ticks) { mTicks += ticks; });
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        CSlidaraApp::RegisterClasses();
        mApp = std::make_unique<ListeningApp>();
        // The flag is set beforehand so that the first test can tell that cmd_New clears it.
        CSlidaraApp::SetDirty(true);
        mApp->ObeyCommand(cmd_New, nullptr);
    }
    // The application goes while its resource file and the clock are still there. The clock
    // functions capture this fixture, so they must be taken out before it is gone.
    ~CSlidaraAppWindowsTest() override
    {
        // The dialog answers are set through static calls and would otherwise outlive the test
        // that gave them.
        UModalScript::Clear();
        mApp.reset();
        CloseResFile(mResRef);
        TestClock::SetSleeper(nullptr);
        TestClock::Uninstall();
    }

    LWindow& Window() const { return *mApp->GetMainWindow(); }
    // The result is dereferenced unchecked, so the ID must be that of a pane in the main window.
    LPane& Pane(PaneIDT id) const { return *Window().FindPaneByID(id); }
    Rect Frame(PaneIDT id) const { return Pane(id).GetFrame(); }
    // The cast to a reference throws std::bad_cast when the pane is not a control, which fails the
    // test instead of clicking nothing.
    void Click(PaneIDT id) const { dynamic_cast<LControl&>(Pane(id)).SimulateHotSpotClick(1); }

    // Gives the mark of a command that must be enabled and use marks. The tests expect 0xC3 for
    // the thumbnail size in use and 0x20 for the other one.
    UInt16 Mark(CommandT command) const
    {
        Boolean enabled = false;
        Boolean usesMark = false;
        UInt16 mark = 0;
        Str255 name;
        mApp->FindCommandStatus(command, enabled, usesMark, mark, name);
        EXPECT_TRUE(enabled && usesMark);
        return mark;
    }

    // Slides are numbered from 1, so the media count is also the index of the one just added at
    // the end. The track owns the slide, and the caller must still call SetCurIdx to make it
    // current.
    CImageMedia* AddPicture()
    {
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd,
                                   std::make_unique<CImageMedia>(WritePicture(mFolder, "p.bmp")));
        return mApp->GetTrack()->GetMedia(mApp->GetTrack()->GetMediaCount());
    }

    UInt32 mTicks = 0;
    TempFolder mFolder;
    SInt16 mResRef = 0;
    std::unique_ptr<ListeningApp> mApp;
};

// Gives the frame expected after a move down by dv, with grow added to the bottom edge only. A
// frame from 10 to 30 with dv 5 and grow -5 becomes 15 to 30: the top moves and the bottom stays.
Rect Moved(Rect r, SInt16 dv, SInt16 grow)
{
    r.top = SInt16(r.top + dv);
    r.bottom = SInt16(r.bottom + dv + grow);
    return r;
}

} // namespace

TEST_F(CSlidaraAppWindowsTest, NewBuildsTheMainWindowOnce)
{
    LWindow* window = mApp->GetMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(mApp->GetPreview(), dynamic_cast<CPreviewView*>(&Pane('prvw')));
    EXPECT_EQ(mApp->GetThumbListView(), dynamic_cast<CThumbListView*>(&Pane('thum')));
    // The splash is gone: the main window, the option palette and the (hidden) score palette
    // are the windows.
    EXPECT_EQ(mApp->GetSubCommanders().size(), 3u);

    // The flag is raised again so that a second cmd_New can be seen to leave the set alone: same
    // window, same number of subcommanders, flag still up.
    CSlidaraApp::SetDirty(true);
    EXPECT_TRUE(mApp->ObeyCommand(cmd_New, nullptr));
    EXPECT_EQ(mApp->GetMainWindow(), window);
    EXPECT_EQ(mApp->GetSubCommanders().size(), 3u);
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(CurResFile(), mApp->GetAppResRef());
}

TEST_F(CSlidaraAppWindowsTest, ButtonsReachTheCanvasAndZoomStaysWithItsPanel)
{
    CPreviewView& canvas = *mApp->GetPreview();
    // The link tools act on a slide.
    AddPicture();
    mApp->GetTrack()->SetCurIdx(1);
    Click('rect');
    EXPECT_EQ(canvas.GetToolMode(), 2);
    Click('circ');
    EXPECT_EQ(canvas.GetToolMode(), 3);
    Click('arow');
    EXPECT_EQ(canvas.GetToolMode(), 1);
    Click('lmol');
    EXPECT_EQ(canvas.GetLinkDrawMode(), 2);
    Click('lmar');
    EXPECT_EQ(canvas.GetLinkDrawMode(), 3);

    // The earlier clicks may have left messages here. After this, an empty list means the zoom
    // click was dealt with inside its panel and did not reach the application.
    mApp->messages.clear();
    Click('zin ');
    Str255 scale;
    Pane('vscl').GetDescriptor(scale);
    EXPECT_EQ(scale.ToString(), "200%");
    EXPECT_TRUE(mApp->messages.empty());
}

TEST_F(CSlidaraAppWindowsTest, TurnAndFlipFollowTheCurrentSlide)
{
    // All of these start disabled because the set has no slide yet.
    const PaneIDT turns[] = {'rotl', 'rotr', 'flph', 'flpv'};
    for (PaneIDT id : turns)
        EXPECT_FALSE(Pane(id).IsEnabled());
    EXPECT_FALSE(Pane('plsh').IsEnabled());

    CImageMedia* slide = AddPicture();
    mApp->GetTrack()->SetCurIdx(1);
    for (PaneIDT id : turns)
        EXPECT_TRUE(Pane(id).IsEnabled());

    // Each turn or flip is a change of the set.
    for (PaneIDT id : {'rotl', 'rotr', 'flpv', 'flpv'}) {
        // The flag is lowered before each click, so one change cannot hide the lack of another. A
        // turn left and one right, then two vertical flips, cancel out, which is why the rotation
        // is expected to be 0 further down.
        CSlidaraApp::SetDirty(false);
        Click(id);
        EXPECT_TRUE(CSlidaraApp::sSetDirty) << id;
    }
    CSlidaraApp::SetDirty(false);
    Click('flph');
    TransStatus status;
    slide->GetTransStatus(status);
    EXPECT_EQ(status.flipHorizontal, 1);
    EXPECT_EQ(status.rotation, 0);
    EXPECT_EQ(Pane('flph').GetValue(), 1);
    EXPECT_TRUE(CSlidaraApp::sSetDirty);

    // A text slide cannot turn: the buttons go off and show no flip.
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    mApp->GetTrack()->SetCurIdx(2);
    for (PaneIDT id : turns)
        EXPECT_FALSE(Pane(id).IsEnabled());
    EXPECT_EQ(Pane('flph').GetValue(), 0);

    // The flip belongs to the slide and not to the button, so it shows again when the picture is
    // current.
    mApp->GetTrack()->SetCurIdx(1);
    EXPECT_EQ(Pane('flph').GetValue(), 1);
}

TEST_F(CSlidaraAppWindowsTest, LayoutButtonsSetTheScreenLayout)
{
    auto& group = dynamic_cast<LRadioGroupView&>(Pane('rlgp'));
    EXPECT_EQ(group.GetCurrentRadioID(), PaneIDT('rlim'));
    Click('rlsc');
    EXPECT_EQ(mApp->GetShowOptions()->screenLayout, 1);
    Click('rlim');
    EXPECT_EQ(mApp->GetShowOptions()->screenLayout, 0);

    // Writing the field directly tells no control about it. UpdateMiscControls has to bring the
    // radio group into line.
    mApp->GetShowOptions()->screenLayout = 1;
    mApp->UpdateMiscControls();
    EXPECT_EQ(group.GetCurrentRadioID(), PaneIDT('rlsc'));
}

TEST_F(CSlidaraAppWindowsTest, ThumbnailSizeCommandsMoveTheStripsNeighbours)
{
    // The order matters: large[0] to large[3] below are the frames of these panes in this order.
    const PaneIDT ids[] = {'prhd', 'thhd', 'bb1 ', 'bb2 '};
    std::vector<Rect> large;
    for (PaneIDT id : ids)
        large.push_back(Frame(id));
    EXPECT_EQ(Mark('lgtm'), 0xC3);
    EXPECT_EQ(Mark('smtm'), 0x20);

    // The size already shown changes nothing.
    mApp->ObeyCommand('lgtm', nullptr);
    EXPECT_FALSE(mApp->GetThumbListView()->GetSmallThumb());
    EXPECT_EQ(Frame('thhd'), large[1]);

    mApp->ObeyCommand('smtm', nullptr);
    EXPECT_TRUE(mApp->GetThumbListView()->GetSmallThumb());
    // One step moves the border between the panes. 'prhd' grows by it at the bottom, while 'thhd'
    // starts lower and loses the same height, so its bottom edge stays. With a step of 20, a
    // 'thhd' from 100 to 180 would become 120 to 180.
    const SInt16 step = CSlidaraApp::kThumbSizeStep;
    EXPECT_EQ(Frame('prhd'), Moved(large[0], 0, step));
    EXPECT_EQ(Frame('thhd'), Moved(large[1], step, SInt16(-step)));
    EXPECT_EQ(Frame('bb1 '), Moved(large[2], step, 0));
    EXPECT_EQ(Frame('bb2 '), Moved(large[3], step, 0));
    EXPECT_EQ(Mark('lgtm'), 0x20);
    EXPECT_EQ(Mark('smtm'), 0xC3);

    // Going back must restore each frame exactly, or the panes would drift with every change of
    // size.
    mApp->ObeyCommand('lgtm', nullptr);
    EXPECT_FALSE(mApp->GetThumbListView()->GetSmallThumb());
    for (std::size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(Frame(ids[i]), large[i]);
}

TEST_F(CSlidaraAppWindowsTest, AddedFilesShowInTheStripWithTheFirstSlideCurrent)
{
    const FSSpec first = WritePicture(mFolder, "a/one.bmp");
    WritePicture(mFolder, "a/two.bmp");
    FSSpec folder;
    ASSERT_EQ(FSpFromPath(mFolder / "a", folder), noErr);

    // A cancelled dialog must leave the set empty.
    UModalScript::Cancel();
    mApp->ObeyCommand('afdr', nullptr);
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 0);

    UModalScript::ChooseFile(folder);
    mApp->ObeyCommand('afdr', nullptr);
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 2);
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mApp->GetThumbListView()->GetTableSize(rows, cols);
    // The strip has one column for each slide.
    EXPECT_EQ(cols, 2u);
    EXPECT_EQ(mApp->GetCurMedia(), mApp->GetTrack()->GetMedia(1));

    // A file already in the set is skipped; the first slide is made current again.
    mApp->GetTrack()->SetCurIdx(2);
    // This picture came in with the folder, so the count must stay at 2 although the command runs
    // to its end.
    UModalScript::ChooseFile(first);
    mApp->ObeyCommand('afle', nullptr);
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 2);
    EXPECT_EQ(mApp->GetTrack()->GetCurIdx(), 1);
    EXPECT_EQ(CurResFile(), mApp->GetAppResRef());
}

TEST_F(CSlidaraAppWindowsTest, MenuBarItemsFollowTheCommandStatus)
{
    LMenuBar menuBar(128);
    // The item states are read from the menu bar, so they have to be brought up to date first.
    menuBar.UpdateMenus();
    struct Row {
        CommandT command;
        bool enabled;
        bool checked;
        const char* text;
    };
    // The states right after cmd_New, while the set has no slides: saving, exporting and printing
    // are off, and adding is on.
    const Row rows[] = {
        {'nset', true, false, "New Set"},
        {'sset', false, false, "Save Set"},
        {'afdr', true, false, "Add Folder…"},
        {'exph', false, false, "Export as Web Pages…"},
        {cmd_Print, false, false, "Print Handouts…"},
        {'shop', true, false, "Hide Option Palette"},
        {'lgtm', true, true, "Large Thumbnails"},
        {'smtm', true, false, "Small Thumbnails"},
        {cmd_Quit, true, false, "Quit"},
    };
    for (const Row& row : rows) {
        bool enabled = false;
        bool checked = false;
        std::string text;
        ASSERT_TRUE(menuBar.FindItemState(row.command, enabled, checked, text)) << row.text;
        EXPECT_EQ(enabled, row.enabled) << row.text;
        EXPECT_EQ(checked, row.checked) << row.text;
        EXPECT_EQ(text, row.text);
    }

    // Choosing the item must have the same effect as giving the command to the application
    // directly.
    EXPECT_TRUE(menuBar.ChooseCommand('smtm'));
    EXPECT_TRUE(mApp->GetThumbListView()->GetSmallThumb());
}
