// The set document commands with the application's own resource file: the save question, new,
// open, save as, the window title and the set's transition-sound file.
#include "app/CPreviewView.h"
#include "app/CRecentSetsListView.h"
#include "app/CSlidaraApp.h"
#include "app/CThumbListView.h"

#include "events/UScriptedInput.h"
#include "files/Files.h"
#include "framework/LLayoutData.h"
#include "framework/LWindow.h"
#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "resources/StringResources.h"
#include "tests/engine/GoldenBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// A windowless application but for a main window of its own, so that its title can be read.
class TitledApp : public CSlidaraApp {
public:
    // The window is built invisible with an empty title and no panes, so a title a test reads can
    // only have been put there by the application. The base class part exists before this window
    // does.
    TitledApp()
        : mWindow(LWindow::CreateWindow(LLayoutData::Parse(R"({
            "class": "wind", "kind": "document", "frame": [10, 10, 200, 100], "title": "",
            "visible": false, "panes": []})"), nullptr))
    {
    }
    // The override hands the test's window to application code that asks for the main window,
    // which is how Title() comes to show what the commands set.
    LWindow* GetMainWindow() const override { return mWindow.get(); }
    std::string Title() const { return mWindow->GetDescriptor(); }

private:
    // As a member of the derived class it is destroyed before the CSlidaraApp destructor runs, so
    // that destructor must not count on this window.
    std::unique_ptr<LWindow> mWindow;
};

// The caller gets sole ownership and passes it on to the track. The caption also tells slides
// apart by length and content, which changes the bytes of a saved set.
std::unique_ptr<CImageMedia> CaptionSlide(const std::string& caption)
{
    auto slide = std::make_unique<CImageMedia>(true);
    slide->SetImageCaption(Str255(caption));
    return slide;
}

class DocumentTest : public ::testing::Test {
protected:
    // The resource file comes first, since the framework and the application are set up with it
    // open. The checks are EXPECT because ASSERT returns from its function and cannot be used in a
    // constructor; a failed open is therefore reported, but the body still runs on.
    DocumentTest()
    {
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        URegistrar::RegisterFrameworkClasses();
        fs::create_directories(mFolder / "sets");
        mSetSpec = Spec("sets/show.slidara");
        mApp = std::make_unique<TitledApp>();
        // The flag is static and outlives each application object, so a value left by the previous
        // test would otherwise decide whether the save question comes up here.
        CSlidaraApp::SetDirty(false);
    }
    ~DocumentTest() override
    {
        // The scripted answers are static state too: one left over would answer a dialog of the
        // next test.
        UModalScript::Clear();
        // Members are destroyed only after this body has ended, so without the explicit reset the
        // application would outlive the resource file closed on the next line.
        mApp.reset();
        CloseResFile(mResRef);
    }

    // The file need not exist: tests make specs for files that a save is yet to create. Only the
    // folder "sets" is there from the start.
    FSSpec Spec(const std::string& relative) const
    {
        FSSpec spec;
        FSpFromPath(mFolder / relative, spec);
        return spec;
    }

    // The set has one slide more than its file and is modified.
    void ChangeSet(const std::string& caption = "changed")
    {
        // After SaveNamedSet this makes two slides in memory against one in the file, so a test
        // can tell by the count which set is open, and by the bytes whether it was written.
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide(caption));
        CSlidaraApp::SetDirty(true);
    }

    // A saved set with one slide, the open set of the application.
    void SaveNamedSet()
    {
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("saved"));
        // Writing also makes mSetSpec the current set. The flag is cleared by hand afterwards,
        // because the tests need a known unmodified state whatever the two calls above did to it.
        mApp->WriteSetFile(mSetSpec);
        CSlidaraApp::SetDirty(false);
    }

    // An empty name in the result means the set is untitled.
    FSSpec CurrentSpec() const
    {
        FSSpec spec;
        mApp->GetCurSetSpec(spec);
        return spec;
    }

    // Reads the text from the string list in the open resource file, so that a test compares an
    // alert with the resource and not with a copy of its wording. GetIndString counts from 1.
    static std::string ErrorText(SInt16 n)
    {
        Str255 text;
        GetIndString(text, 210, n);
        return text.ToString();
    }

    // Declared first and so destroyed last: the folder is still there when the other members go.
    TempFolder mFolder;
    // Also the value CurResFile() must return after a command; tests compare the two to see that a
    // command put the current resource file back.
    SInt16 mResRef = 0;
    FSSpec mSetSpec;
    std::unique_ptr<TitledApp> mApp;
};

TEST_F(DocumentTest, SaveQuestionAnswers)
{
    // goOn is what CheckSave returns: whether the command that asked may proceed. saved tells
    // whether the file was rewritten. The two differ for Don't Save, which goes on without
    // writing.
    struct Case {
        const char* name;
        void (*answer)();
        bool goOn;
        bool saved;
    };
    const Case cases[] = {
        {"Save", [] { UModalScript::ClickPane('save'); }, true, true},
        {"Return", [] { UModalScript::PressKey('\r'); }, true, true},
        {"Don't Save", [] { UModalScript::ClickPane('dsav'); }, true, false},
        {"Command-D", [] { UModalScript::PressKey('d', true); }, true, false},
        {"Command-Shift-D", [] { UModalScript::PressKey('D', true); }, true, false},
        {"Cancel", [] { UModalScript::ClickPane('cncl'); }, false, false},
        {"Escape", [] { UModalScript::PressKey(0x1B); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the new application would be constructed while the old one still
        // lived, since the assignment destroys the old object only after make_unique has returned.
        mApp.reset();
        mApp = std::make_unique<TitledApp>();
        // Writes a one-slide file again, replacing the two-slide one that a case with Save left
        // behind.
        SaveNamedSet();
        const auto onDisk = ReadAllBytes(mFolder / "sets/show.slidara");
        ChangeSet();
        // A plain D is a key of the dialog like any other and answers nothing; a Cancel after
        // the answer is left over unless the answer was ignored.
        UModalScript::PressKey('d');
        c.answer();
        UModalScript::ClickPane('cncl');
        EXPECT_EQ(bool(mApp->CheckSave()), c.goOn);
        UModalScript::Answer leftOver;
        // Three answers were queued: the plain D, the case's own and the Cancel. The dialog must
        // use up exactly the first two. Had the D answered it, two would be left; had the case's
        // answer been ignored, the Cancel would be gone. Taking the one left over and finding the
        // queue empty rules out both.
        EXPECT_TRUE(UModalScript::TakeDialogAction(leftOver));
        EXPECT_EQ(leftOver.pane, PaneIDT('cncl'));
        EXPECT_FALSE(UModalScript::HasAnswers());
        EXPECT_EQ(ReadAllBytes(mFolder / "sets/show.slidara") != onDisk, c.saved);
        // Don't Save leaves the flag set: CheckSave only gives leave to go on, and the command
        // that replaces the set clears it.
        EXPECT_EQ(bool(CSlidaraApp::sSetDirty), !c.saved);
    }
}

TEST_F(DocumentTest, NoQuestionWithoutChanges)
{
    // The Cancel is a trap: if the question did come up, it would take this answer and CheckSave
    // would return false.
    UModalScript::ClickPane('cncl');
    EXPECT_TRUE(mApp->CheckSave());
    EXPECT_TRUE(UModalScript::HasAnswers());   // no dialog took the answer
}

TEST_F(DocumentTest, CancelledQuestionChangesNothing)
{
    SaveNamedSet();
    ChangeSet();
    const FSSpec before = CurrentSpec();
    const auto onDisk = ReadAllBytes(mFolder / "sets/show.slidara");

    // New, open (no file dialog comes up: it would find no answer) and a file's open.
    const std::function<void()> commands[] = {
        [&] { mApp->NewSet(); },
        [&] { mApp->OpenSet(); },
        [&] { EXPECT_EQ(mApp->_OpenSet(mSetSpec, true), userCanceledErr); },
    };
    for (const auto& command : commands) {
        // One Cancel for each command, which must use it up. As a cancelled command changes
        // nothing, every round starts from the same state and needs no new setup.
        UModalScript::ClickPane('cncl');
        command();
        EXPECT_FALSE(UModalScript::HasAnswers());
        EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 2);
        EXPECT_TRUE(CSlidaraApp::sSetDirty);
        EXPECT_EQ(CurrentSpec(), before);
        EXPECT_EQ(ReadAllBytes(mFolder / "sets/show.slidara"), onDisk);
    }
}

TEST_F(DocumentTest, SavingAnUntitledSetGoesThroughSaveAs)
{
    ChangeSet("one");
    // The save question's Save asks for a file; cancelling it stops the new set.
    UModalScript::ClickPane('save');
    // Answers are taken in the order they were queued: Save goes to the question, this Cancel to
    // the file dialog that an untitled set brings up.
    UModalScript::Cancel();
    mApp->NewSet();
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 1);
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    EXPECT_TRUE(CurrentSpec().name.IsEmpty());

    const FSSpec chosen = Spec("sets/chosen.slidara");
    UModalScript::ChooseFile(chosen);
    // With no file of its own the set takes the chosen one, as Save As would, and no save question
    // is involved.
    EXPECT_TRUE(mApp->SaveSet());
    EXPECT_EQ(CurrentSpec(), chosen);
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(mApp->Title(), "SlidaraLive : chosen.slidara");
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(chosen, info), noErr);
    EXPECT_EQ(info.fdType, CSlidaraApp::kSetFileType);

    // The set is unmodified after the save, so no answer is queued for this. The new set empties
    // the track, so the one slide counted below must come from the file.
    mApp->NewSet();
    ASSERT_EQ(mApp->_OpenSet(chosen), 0);
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 1);
}

TEST_F(DocumentTest, SaveAsWritesToTheNewNameAndKeepsTheOldFile)
{
    SaveNamedSet();
    const auto original = ReadAllBytes(mFolder / "sets/show.slidara");

    // Unmodified, Save As writes all the same; a cancelled dialog writes nothing.
    UModalScript::Cancel();
    EXPECT_FALSE(mApp->SaveSetAs());
    EXPECT_EQ(CurrentSpec(), mSetSpec);

    ChangeSet();
    const FSSpec copy = Spec("sets/copy.slidara");
    UModalScript::ChooseFile(copy);
    EXPECT_TRUE(mApp->SaveSetAs());
    EXPECT_EQ(CurrentSpec(), copy);
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(mApp->Title(), "SlidaraLive : copy.slidara");
    EXPECT_EQ(ReadAllBytes(mFolder / "sets/show.slidara"), original);
    // The copy holds two slides, the original one, hence the greater size.
    EXPECT_GT(fs::file_size(mFolder / "sets/copy.slidara"), original.size());

    // Replacing a file of another kind makes it a set file.
    mFolder.Write("sets/notes.txt", std::string("notes"));
    // The set is unmodified here and is written all the same. Equal bytes below also show that a
    // set file's content does not depend on the name it is saved under.
    UModalScript::ChooseFile(Spec("sets/notes.txt"));
    EXPECT_TRUE(mApp->SaveSetAs());
    EXPECT_EQ(ReadAllBytes(mFolder / "sets/notes.txt"), ReadAllBytes(mFolder / "sets/copy.slidara"));
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(Spec("sets/notes.txt"), info), noErr);
    EXPECT_EQ(info.fdType, CSlidaraApp::kSetFileType);
    EXPECT_EQ(info.fdCreator, CSlidaraApp::kCreator);
}

// A disk that takes no more bytes: each way of saving tells which file could not be written
// and why, and leaves the set modified and the file on the disk as it was.
TEST_F(DocumentTest, AFailedSaveShowsAnAlertAndKeepsTheChanges)
{
    SaveNamedSet();
    const auto onDisk = ReadAllBytes(mFolder / "sets/show.slidara");
    ChangeSet();
    const fs::path copy = mFolder / "sets/copy.slidara";
    // The answers are std::function and not plain function pointers, because some of these lambdas
    // capture the test object.
    struct Case {
        const char* name;
        std::function<void()> answer; // the dialog before the alert
        std::function<Boolean()> save;
        fs::path file;
    };
    const Case cases[] = {
        {"Save", [] {}, [&] { return mApp->SaveSet(); }, mFolder / "sets/show.slidara"},
        {"Save As", [&] { UModalScript::ChooseFile(Spec("sets/copy.slidara")); }, [&] { return mApp->SaveSetAs(); },
         copy},
        {"the save question", [] { UModalScript::ClickPane('save'); }, [&] { return mApp->CheckSave(); },
         mFolder / "sets/show.slidara"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer();
        // Queued after the case's own answer, because the alert comes up only once the write has
        // failed, after any dialog.
        UModalScript::AnswerAlert(1);
        Boolean saved = true;
        {
            // The limit lasts only as long as this object, so the checks below and the setup of
            // the next case run without it. The set must need more than 64 bytes for the save to
            // fail.
            const FileSizeLimit full(64);
            saved = c.save();
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(UModalScript::HasAnswers()) << "the alert was shown";
        // The path is that of the file being written: for Save As the chosen copy, not the open
        // set's file.
        EXPECT_EQ(UModalAlerts::AlertText(129), "The set could not be saved, because “" + c.file.string()
                                                    + "” could not be written. The disk reported an error. Its changes "
                                                      "are still open; Save As can put them elsewhere.");
        EXPECT_TRUE(CSlidaraApp::sSetDirty);
        // A failed Save As must not switch the set to the new file either.
        EXPECT_EQ(CurrentSpec(), mSetSpec);
        EXPECT_EQ(ReadAllBytes(mFolder / "sets/show.slidara"), onDisk);
        EXPECT_FALSE(fs::exists(copy));
        // The one entry allowed is show.slidara, so neither a partial copy nor a temporary file
        // may remain.
        EXPECT_EQ(std::distance(fs::directory_iterator(mFolder / "sets"), fs::directory_iterator()), 1)
            << "nothing of the failed save is left";
    }
}

// A save killed part-way leaves its temporary file; the next save in that folder removes it.
TEST_F(DocumentTest, SavingRemovesWhatKilledSavesLeftBeside)
{
    mFolder.Write("sets/.sltmp-k1LLed", std::string(600, 'x'));
    mFolder.Write("sets/.sltmp-notes", "not a temporary name");
    // Puts the file's time back two hours, so this covers an old leftover. How a fresh one is
    // treated, which might belong to a save still running, is not tested here.
    fs::last_write_time(mFolder / "sets/.sltmp-k1LLed", fs::file_time_type::clock::now() - std::chrono::hours(2));
    SaveNamedSet();
    ChangeSet();
    EXPECT_TRUE(mApp->SaveSet());
    EXPECT_FALSE(fs::exists(mFolder / "sets/.sltmp-k1LLed"));
    EXPECT_TRUE(fs::exists(mFolder / "sets/.sltmp-notes"));
}

TEST_F(DocumentTest, NewSetKeepsTheShowOptionsButNotTheMasterSlide)
{
    // A real picture, because opening the set below has to load it as the master slide.
    mFolder.Write("sets/master.png", kTinyPNG);
    ShowOptions& options = *mApp->GetShowOptions();
    options.masterSlide = Spec("sets/master.png");
    options.timeType = 2;
    options.duration = 9;
    options.backColor = RGBColor{100, 200, 300};
    options.playMusic = 1;
    // Only the entry in the list matters here, not that the file is a picture.
    mApp->GetBGMList()->Append(Spec("sets/master.png"));
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("old"));
    mApp->WriteSetFile(mSetSpec);
    ASSERT_EQ(mApp->_OpenSet(mSetSpec), 0);
    // Guards the null checks after NewSet, which would prove nothing if no master slide had been
    // loaded.
    ASSERT_NE(mApp->GetMasterSlide(), nullptr);

    mApp->NewSet();
    EXPECT_EQ(mApp->GetMasterSlide(), nullptr);
    EXPECT_EQ(mApp->GetMasterSlidePoster(), nullptr);
    // The options are fetched anew, so the checks do not rely on the reference taken before
    // NewSet.
    EXPECT_TRUE(mApp->GetShowOptions()->masterSlide.IsNone());
    EXPECT_EQ(mApp->GetShowOptions()->timeType, 2);
    EXPECT_EQ(mApp->GetShowOptions()->duration, 9);
    // The extra parentheses are needed: braces do not keep the preprocessor from splitting the
    // macro's arguments at the commas.
    EXPECT_EQ(mApp->GetShowOptions()->backColor, (RGBColor{100, 200, 300}));
    EXPECT_EQ(mApp->GetShowOptions()->playMusic, 1);

    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 0);
    EXPECT_EQ(mApp->GetCurMedia(), nullptr);
    EXPECT_EQ(mApp->GetBGMList()->GetCount(), 0);
    // The default styles of the application's resources, and only those.
    ASSERT_EQ(mApp->GetTextStyleList()->GetCount(), 3);
    MyTextStyle first;
    mApp->GetTextStyleList()->GetStyle(1, first);
    EXPECT_FALSE(first.name.IsEmpty());
    EXPECT_TRUE(CurrentSpec().name.IsEmpty());
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(mApp->Title(), "SlidaraLive : Untitled Slide Set");
    EXPECT_EQ(CurResFile(), mResRef);
}

TEST_F(DocumentTest, OpeningAFileThatIsNoSetShowsErrorTwoAndKeepsTheSet)
{
    SaveNamedSet();
    ChangeSet();
    // A picture under a set's extension: the content has to decide, not the name.
    mFolder.Write("sets/picture.slidara", kTinyPNG);
    // Three answers in the order they are needed: the save question, the file dialog, the alert.
    // Don't Save does not give up the changes yet; the two slides and the modified flag must
    // survive until a file has proved to be a set.
    UModalScript::ClickPane('dsav');
    UModalScript::ChooseFile(Spec("sets/picture.slidara"));
    UModalScript::AnswerAlert(1);
    mApp->OpenSet();
    EXPECT_FALSE(UModalScript::HasAnswers());   // the alert was shown
    EXPECT_EQ(UModalAlerts::AlertText(129), ErrorText(2));
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 2);
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(CurrentSpec(), mSetSpec);
}

TEST_F(DocumentTest, OpenSetAsksForASetAndOpensIt)
{
    // Written while the track is still empty. SaveNamedSet then makes show.slidara the current
    // set, so the open below really changes sets.
    mApp->WriteSetFile(Spec("sets/empty.slidara"));
    SaveNamedSet();
    ChangeSet();

    UModalScript::ClickPane('dsav');
    UModalScript::ChooseFile(Spec("sets/empty.slidara"));
    mApp->OpenSet();
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 0);
    EXPECT_EQ(CurrentSpec(), Spec("sets/empty.slidara"));
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(mApp->Title(), "SlidaraLive : empty.slidara");
}

TEST_F(DocumentTest, TransitionSoundFileIsOpenedReadOnlyWhileItsSetIsOpen)
{
    SaveNamedSet();
    Str255 name;
    // The sound file's name is a string resource; the file is looked for in the folder Audio
    // beside the set file.
    GetIndString(name, CSlidaraApp::kStringListMisc, 25);
    fs::create_directories(mFolder / "sets/Audio");
    const FSSpec sounds = Spec("sets/Audio/" + name.ToString());
    FSpCreateResFile(sounds, 'COSL', 'sSET', smSystemScript);
    // Opening makes this file the current one, and AddResource adds to the current file. From then
    // on the handle belongs to the resource file, and closing writes it out, so the test does not
    // dispose of it.
    const SInt16 writer = FSpOpenResFile(sounds, fsRdWrPerm);
    Handle snd = NewHandle(4);
    AddResource(snd, 'snd ', 30000, Str255("Glass"));
    CloseResFile(writer);
    // Makes the application's file current again explicitly, so that the check after _OpenSet
    // starts from a known state.
    UseResFile(mResRef);

    ASSERT_EQ(mApp->_OpenSet(mSetSpec), 0);
    const SInt16 refNum = mApp->GetCurSetSndFileResRef();
    ASSERT_NE(refNum, 0);
    EXPECT_EQ(CurResFile(), mResRef);   // the application's resources stay current
    {
        // Get1Resource searches the current file only, so the sound file has to be current for a
        // moment. ChangedResource reports wrPermErr for a file opened without write permission,
        // which shows how the application opened it.
        UseResFile(refNum);
        Handle h = Get1Resource('snd ', 30000);
        ASSERT_NE(h, nullptr);
        ChangedResource(h);
        EXPECT_EQ(ResError(), wrPermErr);
        UseResFile(mResRef);
    }

    // A new set has none.
    mApp->NewSet();
    EXPECT_EQ(mApp->GetCurSetSndFileResRef(), 0);
    EXPECT_EQ(CurResFile(), mResRef);
}

// A set-file name longer than a stored name: saved under it whole, listed as a recent set once
// however often it is saved, and opened again from there.
TEST_F(DocumentTest, ASetFileOfALongNameSavesAndReopensFromTheRecentSets)
{
    // This test needs the application's real window and its recent sets list, so the fixture's
    // application goes first and the two never exist together.
    mApp.reset();
    CSlidaraApp::RegisterClasses();
    // Declared before the application, and so destroyed after it, because the list view is given
    // its address.
    CSlidaraPref::RecentSetsArray recentSets;
    CSlidaraApp app;
    UScriptedInput::Start();
    app.ObeyCommand(cmd_New, nullptr);
    UScriptedInput::Stop();
    app.GetRecentSetsListView()->SetRecentSetsAry(&recentSets);
    const std::string name = "My holiday slide show in the Alps with the whole family, version 1.slidara";
    // The name has 74 characters, while the name field of an FSSpec holds 63. The checks below
    // expect all 74 on the disk and in the title.
    ASSERT_GT(name.size(), 63u);
    app.GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("a"));
    CSlidaraApp::SetDirty(true);
    UModalScript::ChooseFile(Spec("sets/" + name));
    ASSERT_TRUE(app.SaveSetAs());
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_TRUE(fs::exists(mFolder / "sets" / name));
    EXPECT_EQ(app.GetMainWindow()->GetDescriptor(), "SlidaraLive : " + name);
    // Saved again (a new file renamed into place, of another inode), and saved as itself.
    app.GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("b"));
    CSlidaraApp::SetDirty(true);
    ASSERT_TRUE(app.SaveSet());
    UModalScript::ChooseFile(Spec("sets/" + name));
    ASSERT_TRUE(app.SaveSetAs());
    CRecentSetsListView& recent = *app.GetRecentSetsListView();
    // Three saves went to this file: Save As, Save, and Save As onto itself. The set must be
    // recognised as the same one each time.
    ASSERT_EQ(recent.GetCount(), 1) << "one set, listed once";

    app.NewSet();
    // Rows count from 1. The set is unmodified after the last save, so opening it from the list
    // needs no scripted answer.
    recent.SelectRow(1);
    app.HandleRecentSetsOpen();
    // Two slides show that the file holds the second save and not just the first.
    EXPECT_EQ(app.GetTrack()->GetMediaCount(), 2);
    EXPECT_EQ(app.GetMainWindow()->GetDescriptor(), "SlidaraLive : " + name);
}

// A set file made read-only is the user's lock: Save says so and leaves it as it is; Save As
// puts the set elsewhere.
TEST_F(DocumentTest, SavingOverALockedSetFileShowsTheLockedAlert)
{
    SaveNamedSet();
    const fs::path file = mFolder / "sets/show.slidara";
    const auto onDisk = ReadAllBytes(file);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, readOnly);
    ChangeSet();
    UModalScript::AnswerAlert(1);
    // On POSIX systems, renaming a new file over an old one needs write permission for the folder,
    // not for the old file. The read-only mode alone would therefore not stop a save that works by
    // renaming, and the refusal must come from the application.
    EXPECT_FALSE(mApp->SaveSet());
    EXPECT_FALSE(UModalScript::HasAnswers()) << "the alert was shown";
    EXPECT_EQ(UModalAlerts::AlertText(129), "The set could not be saved, because “" + file.string()
                                                + "” could not be written. The file is locked (read-only). Its "
                                                  "changes are still open; Save As can put them elsewhere.");
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(ReadAllBytes(file), onDisk);
    // The mode is compared as well, since a file that was replaced or unlocked could have the same
    // bytes but other permissions.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, readOnly);

    UModalScript::ChooseFile(Spec("sets/unlocked.slidara"));
    EXPECT_TRUE(mApp->SaveSetAs());
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    EXPECT_GT(fs::file_size(mFolder / "sets/unlocked.slidara"), onDisk.size());
}

TEST_F(DocumentTest, TheMainWindowFollowsTheSet)
{
    mApp.reset();
    CSlidaraApp::RegisterClasses();
    CSlidaraApp app;
    // The splash animates on a clock that runs only as fast as it is asked to wait.
    UScriptedInput::Start();
    app.ObeyCommand(cmd_New, nullptr);
    UScriptedInput::Stop();
    ASSERT_NE(app.GetMainWindow(), nullptr);
    app.GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("a"));
    app.GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("b"));
    app.WriteSetFile(mSetSpec);
    // The strip has one column for each slide. The size is read at each call, so the lambda shows
    // the state after the command just run.
    const auto stripColumns = [&] {
        TableIndexT rows = 0;
        TableIndexT cols = 0;
        app.GetThumbListView()->GetTableSize(rows, cols);
        return cols;
    };

    app.NewSet();
    EXPECT_EQ(stripColumns(), 0u);
    EXPECT_EQ(app.GetMainWindow()->GetDescriptor(), "SlidaraLive : Untitled Slide Set");

    ASSERT_EQ(app._OpenSet(mSetSpec), 0);
    EXPECT_EQ(stripColumns(), 2u);
    // Opening a set selects no slide, and the preview must agree with the application on that.
    EXPECT_EQ(app.GetCurMedia(), nullptr);
    EXPECT_EQ(app.GetPreview()->GetCurMedia(), nullptr);
    EXPECT_EQ(app.GetMainWindow()->GetDescriptor(), "SlidaraLive : show.slidara");
}

} // namespace
