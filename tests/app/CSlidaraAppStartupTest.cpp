/*
 * Runs whole launches of the application against a temporary folder that holds its bundle, sounds
 * and preferences, and checks what start-up, quitting, opened documents, shows and palettes leave
 * behind. A test prepares the files first and then calls Launch, since folders and preferences are
 * read while the application is built. Shows and modal dialogs run inside the call that starts
 * them, so key presses, clicks and alert answers are scheduled beforehand. Time is a scripted
 * clock, except where a test waits for the Qt event loop. The modified flag is static and is
 * therefore reset for each test.
 */
#include "app/CPrefAutoSave.h"
#include "app/CPreviewView.h"
#include "app/CSlidaraApp.h"
#include "effects/EffectParameterDialog.h"
#include "engine/CShowLog.h"
#include "events/KeyCodes.h"
#include "events/UScriptedInput.h"
#include "framework/AppleEvents.h"
#include "framework/LPeriodical.h"
#include "framework/LWindow.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/engine/TrackTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "toolbox/LException.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A launch with its own preferences (XDG folders of the temporary folder), bundle folder and
// system sounds folder; the application's resource file comes from the build.
class CSlidaraAppStartupTest : public ::testing::Test {
protected:
    // The folders and the two environment variables have to exist before Launch, which reads them.
    // A test may still change what the folders hold until then.
    CSlidaraAppStartupTest()
    {
        // The splash animates on a clock that runs only as fast as it is asked to wait.
        UScriptedInput::Start();
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        fs::create_directories(mFolder / "bundle");
        fs::create_directories(mFolder / "sounds");
        mBundleEnv.emplace("SLIDARA_BUNDLE", (mFolder / "bundle").string());
        mSoundsEnv.emplace("SLIDARA_SOUNDS", (mFolder / "sounds").string());
        // The flag is static, so an earlier test could have left it set, and a set flag brings up
        // the save question.
        CSlidaraApp::SetDirty(false);
    }
    ~CSlidaraAppStartupTest() override
    {
        // The application goes first, while its resource file is still open and the scripted clock
        // still runs.
        mApp.reset();
        UModalScript::Clear();
        CloseResFile(mResRef);
        UScriptedInput::Stop();
    }

    // Stands for starting the program. The old application is destroyed before the new one is
    // made, so two never exist together, and the application's resource file is made current again
    // in case something else was. The tag picks the constructor that builds the windows.
    // References to the earlier application or its windows are invalid after this.
    CSlidaraApp& Launch()
    {
        mApp.reset();
        UseResFile(mResRef);
        mApp = std::make_unique<CSlidaraApp>(CSlidaraApp::LaunchTag{});
        return *mApp;
    }

    // Makes an empty file with the given creator and type, and the folders above it. The launch
    // tells players from other files by these two codes, not by content.
    FSSpec MakeFile(const std::string& relative, OSType creator, OSType type) const
    {
        const fs::path path = mFolder / relative;
        fs::create_directories(path.parent_path());
        FSSpec spec;
        FSpFromPath(path, spec);   // fnfErr: the file is made next
        EXPECT_EQ(FSpCreate(spec, creator, type, smSystemScript), noErr);
        return spec;
    }

    // A set file holding one text slide with this caption.
    FSSpec WriteSet(const std::string& name, const std::string& caption)
    {
        // There must be an application already, so a test calls Launch first. Its current set is
        // thrown away.
        CSlidaraApp& app = *mApp;
        app.NewSet();
        auto slide = std::make_unique<CImageMedia>(true);
        slide->SetImageCaption(Str255(caption));
        app.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(slide));
        FSSpec spec;
        FSpFromPath(mFolder / name, spec);
        app.WriteSetFile(spec);
        // Leaves the application with an empty, unmodified set, so a later check of the slides
        // sees only what was opened from the file, and no save question comes from writing it.
        app.NewSet();
        CSlidaraApp::SetDirty(false);
        return spec;
    }

    // Delivers the paths as the system does when documents are dropped on the program, in the
    // order given.
    void OpenDocuments(const std::vector<fs::path>& paths)
    {
        mApp->ReceiveAppleEvent(MakeOpenDocumentsEvent(paths));
    }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> out;
        // Slides are counted from 1, so the last index equals the count.
        for (SInt32 i = 1; i <= mApp->GetTrack()->GetMediaCount(); ++i)
            out.push_back(mApp->GetTrack()->GetMedia(i)->GetImageCaption().ToString());
        return out;
    }

    // Declared first and so destroyed last: the folder outlives the application and the
    // environment settings that point into it.
    TempFolder mFolder;
    SInt16 mResRef = 0;
    std::optional<ScopedEnv> mBundleEnv;
    std::optional<ScopedEnv> mSoundsEnv;
    std::unique_ptr<CSlidaraApp> mApp;
};

// Answers the save question once it is up (the progress windows before it take no answer).
class SaveQuestionAnswer : public LPeriodical {
public:
    // Registers for repeated calls at once, so the object has to be made before the call that
    // brings up the question, and stay alive through it.
    explicit SaveQuestionAnswer(PaneIDT button) : mButton(button) { StartRepeating(); }
    void SpendTime(const EventRecord&) override
    {
        auto* dialog = dynamic_cast<LWindow*>(LCommander::GetTarget());
        // The target may be another window, or none. Only one that has the wanted button is the
        // question, and until then nothing is queued, so a progress window cannot use up the
        // click.
        if (dialog == nullptr || dialog->FindPaneByID(mButton) == nullptr)
            return;
        UModalScript::ClickPane(mButton);
        answered = true;
        // Without this a second click would be queued on the next pass and answer some later
        // dialog.
        StopRepeating();
    }
    bool answered = false;

private:
    PaneIDT mButton;
};

} // namespace

// The same pointer after a New shows that the command reuses the main window. The modified flag
// must be clear although start-up has built everything.
TEST_F(CSlidaraAppStartupTest, LaunchBuildsTheWindowsOnce)
{
    CSlidaraApp& app = Launch();
    LWindow* main = app.GetMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsVisible());
    EXPECT_NE(app.GetPreview(), nullptr);
    EXPECT_NE(app.GetChromatone(), nullptr);
    EXPECT_NE(app.GetPrefHandler(), nullptr);
    EXPECT_EQ(CSlidaraApp::sAppCommander, &app);
    EXPECT_FALSE(CSlidaraApp::sSetDirty);

    app.ObeyCommand(cmd_New, nullptr);
    EXPECT_EQ(app.GetMainWindow(), main) << "a later New does not build the windows again";
}

TEST_F(CSlidaraAppStartupTest, PlayersOfTheModulesFolder)
{
    // Each row lists the players put in the Modules folder and the names expected for the two
    // kinds. A capital X in the name marks the second kind: "Player X" is one, "player x" is not.
    // An empty string means that no player of the kind was found.
    const struct {
        const char* what;
        std::vector<std::string> apps;   // files of creator 'CoSl', type 'APPL'
        const char* classic;
        const char* osx;
    } cases[] = {
        {"no Modules folder", {}, "", ""},
        {"one player with an upper-case X", {"Player X"}, "", "Player X"},
        {"a lower-case x is the classic player", {"player x"}, "player x", ""},
        {"both, one in a sub-folder", {"Classic Player", "OS/Player X"}, "Classic Player", "Player X"},
    };
    for (const auto& c : cases) {
        // All rows share one temporary folder, so the players of the row before are removed.
        fs::remove_all(mFolder / "bundle/Modules");
        if (!c.apps.empty())
            fs::create_directories(mFolder / "bundle/Modules");
        for (const std::string& name : c.apps)
            MakeFile("bundle/Modules/" + name, 'CoSl', 'APPL');
        if (!c.apps.empty()) {
            MakeFile("bundle/Modules/Readme X", 'ttxt', 'TEXT');   // not a player
            // The creator differs from a player's in letter case alone, and the codes are compared
            // exactly.
            MakeFile("bundle/Modules/Other X", 'COSL', 'APPL');    // another creator
        }
        // The folder is searched during the launch, so each row needs a new one.
        CSlidaraApp& app = Launch();
        EXPECT_EQ(app.GetClassicPlayerSpec().name.ToString(), c.classic) << c.what;
        EXPECT_EQ(app.GetOSXPlayerSpec().name.ToString(), c.osx) << c.what;
        EXPECT_EQ(app.GetModulesFolder().IsNone(), c.apps.empty()) << c.what;
        EXPECT_TRUE(app.GetPlugInsFolder().IsNone()) << c.what;
    }
}

TEST_F(CSlidaraAppStartupTest, BundleFoldersAndSystemSounds)
{
    fs::create_directories(mFolder / "bundle/PlugIns");
    mFolder.Write("bundle/Modules", "a file, not a folder");
    mFolder.Write("sounds/bell.oga", "x");
    mFolder.Write("sounds/more/click.oga", "x");
    CSlidaraApp& app = Launch();
    EXPECT_EQ(app.GetPlugInsFolder().name.ToString(), "PlugIns");
    EXPECT_TRUE(app.GetModulesFolder().IsNone()) << "a file named Modules is no folder";
    // Two sounds, one of them in a sub-folder: the search goes down into folders.
    EXPECT_EQ(app.GetSystemSounds().size(), 2u);
    EXPECT_EQ(app.GetAppSpec().name.ToString(), "bundle");
}

TEST_F(CSlidaraAppStartupTest, NoSystemSoundsFolderGivesAnEmptyList)
{
    // A system without the folder is a normal case: the launch goes through with an empty list and
    // no alert.
    fs::remove_all(mFolder / "sounds");
    EXPECT_TRUE(Launch().GetSystemSounds().empty());
}

TEST_F(CSlidaraAppStartupTest, QuitWritesThePreferencesThatTheNextLaunchReads)
{
    CSlidaraApp& first = Launch();
    // The settings are inverted instead of set to fixed values, so they differ from the defaults
    // whatever those are; a second launch that merely fell back to defaults would fail.
    MiscPrefRec prefs = *first.GetPrefs();
    prefs.loopShow = !prefs.loopShow;
    prefs.showSlideNumber = !prefs.showSlideNumber;
    first.SetPrefs(prefs);
    HTMLOptions html;
    html.title = Str63("Holiday");
    first.SetHTMLOptions(html);
    // The quit command does the writing. The next launch shares no object with this one, so what
    // it finds has come through the file.
    first.ObeyCommand(cmd_Quit, nullptr);
    mApp.reset();

    CSlidaraApp& second = Launch();
    EXPECT_EQ(second.GetPrefs()->loopShow, prefs.loopShow);
    EXPECT_EQ(second.GetPrefs()->showSlideNumber, prefs.showSlideNumber);
    EXPECT_EQ(second.GetPrefHandler()->mHTMLOptions.title.ToString(), "Holiday");
}

// Choices reach the preferences file a few seconds after they are made, without a quit, so
// that a crash or a kill afterwards keeps them; a file that cannot be written is told once.
TEST_F(CSlidaraAppStartupTest, ChoicesAreWrittenSoonAfterTheyAreMade)
{
    CSlidaraApp& app = Launch();
    const fs::path file = fs::path(std::getenv("XDG_CONFIG_HOME")) / "SlidaraLive Preferences";
    // A missing file reads as no bytes, so the comparisons below work before the first write too.
    const auto onDisk = [&file] { return fs::exists(file) ? ReadAllBytes(file) : std::vector<unsigned char>(); };
    // Moves the scripted clock on and gives the idle tasks one turn. Nothing is written by the
    // clock alone; the turn afterwards notices that the time is up.
    const auto idle = [](UInt32 ticks) {
        UScriptedInput::AdvanceClock(ticks);
        EventRecord event;
        LPeriodical::DevoteTimeToIdlers(event);
    };
    idle(CPrefAutoSave::kIntervalTicks); // whatever the start-up placed is written now
    const std::vector<unsigned char> before = onDisk();

    MiscPrefRec prefs = *app.GetPrefs();
    prefs.loopShow = !prefs.loopShow;
    app.SetPrefs(prefs);
    // Saving under a new name also puts the set on the recent list, a second change for the same
    // write to carry.
    UModalScript::ChooseFile(MakeFile("show.pset", 'COSL', 'pSET'));
    ASSERT_TRUE(app.SaveSetAs());
    // One tick short of the interval nothing may be written yet; the single tick after it
    // completes the interval.
    idle(CPrefAutoSave::kIntervalTicks - 1);
    EXPECT_EQ(onDisk(), before) << "not more often than every few seconds";
    idle(1);
    {
        // Reads the file through a separate preferences object, so the check does not lean on the
        // copy the running application holds.
        const CSlidaraPref written(Str255("SlidaraLive Preferences"), false);
        EXPECT_EQ(written.mPrefs.loopShow, prefs.loopShow);
        ASSERT_EQ(written.mRecentSets.size(), 1u);
        EXPECT_EQ(FSpGetPath(written.mRecentSets[0].spec), mFolder / "show.pset");
    }
    const std::vector<unsigned char> written = onDisk();
    idle(CPrefAutoSave::kIntervalTicks);
    EXPECT_EQ(onDisk(), written) << "nothing changed, nothing written";

    prefs.loopShow = !prefs.loopShow;
    app.SetPrefs(prefs);
    UModalScript::AnswerAlert(1);
    {
        // A limit of 64 bytes on a file's size makes the write fail as a full disk would. It ends
        // with the block.
        const FileSizeLimit full(64);
        idle(CPrefAutoSave::kIntervalTicks);
        EXPECT_FALSE(UModalScript::HasAnswers()) << "the failure was told";
        // Finding the text at position 0 means the alert starts with it; the rest of the message
        // is left open.
        EXPECT_EQ(UModalAlerts::AlertText(129).rfind("SlidaraLive could not save its preferences file", 0), 0u);
        // Queued to stay unused: a second alert would take it, and the check below would fail. It
        // is cleared afterwards so that nothing later finds it.
        UModalScript::AnswerAlert(1);
        idle(CPrefAutoSave::kIntervalTicks);
        EXPECT_TRUE(UModalScript::HasAnswers()) << "and only once";
        UModalScript::Clear();
    }
    // The failed attempts have left the earlier file whole, byte for byte.
    EXPECT_EQ(onDisk(), written);
    // No new choice is made here. The one that could not be written is still pending and goes out
    // at the next interval.
    idle(CPrefAutoSave::kIntervalTicks);
    EXPECT_NE(onDisk(), written) << "written once it can be";
}

TEST_F(CSlidaraAppStartupTest, AnUnreadablePreferencesFileIsReportedOnce)
{
    const fs::path prefs = fs::path(std::getenv("XDG_CONFIG_HOME")) / "SlidaraLive Preferences";
    // Nothing has been launched yet, so the preferences folder may be missing. Write takes a path
    // relative to the temporary folder, hence the conversion on the line below.
    fs::create_directories(prefs.parent_path());
    mFolder.Write(fs::relative(prefs, mFolder.Path()).string(), "not a resource file");
    // The alert comes up inside Launch, so its answer has to be waiting.
    UModalScript::AnswerAlert(1);
    CSlidaraApp& app = Launch();
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_EQ(UModalAlerts::AlertText(129).rfind("SlidaraLive could not read its preferences file", 0), 0u);
    MiscPrefRec defaults;
    ::InitPrefs(defaults);
    EXPECT_EQ(*app.GetPrefs(), defaults) << "the defaults are in force";
}

TEST_F(CSlidaraAppStartupTest, CancelledQuitLeavesEverything)
{
    CSlidaraApp& app = Launch();
    app.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    // The track owns the slide; this pointer serves only to recognise it on the canvas.
    CImageMedia* slide = app.GetTrack()->GetMedia(1);
    app.GetPreview()->SetCurMedia(slide, false, false, false);
    CSlidaraApp::SetDirty(true);

    // Cancel has to stop the quit before anything is taken down: the modified flag, the slide, the
    // canvas and the window are all as before.
    UModalScript::ClickPane('cncl');
    app.DoQuit(0);
    EXPECT_FALSE(UModalScript::HasAnswers()) << "the save question was asked";
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(app.GetTrack()->GetMediaCount(), 1);
    EXPECT_EQ(app.GetPreview()->GetCurMedia(), slide);
    EXPECT_TRUE(app.GetMainWindow()->IsVisible());

    // The same quit, this time declining to save, goes through. The empty canvas is the sign the
    // failing-save test relies on too.
    UModalScript::ClickPane(CSlidaraApp::msg_DontSave);
    app.DoQuit(0);
    EXPECT_EQ(app.GetPreview()->GetCurMedia(), nullptr) << "quitting clears the canvas";
}

TEST_F(CSlidaraAppStartupTest, AQuitWhoseSaveFailsSaysWhyTheProgramStays)
{
    CSlidaraApp& app = Launch();
    const FSSpec set = WriteSet("show.pset", "saved");
    ASSERT_EQ(app._OpenSet(set), 0);
    // Kept to show that the failed save does not damage the file already there.
    const std::vector<UInt8> onDisk = ReadAllBytes(mFolder / "show.pset");
    app.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    CImageMedia* slide = app.GetTrack()->GetMedia(1);
    app.GetPreview()->SetCurMedia(slide, false, false, false);
    CSlidaraApp::SetDirty(true);

    // Two answers in the order they are needed: the button of the save question, then the alert
    // that reports the failure.
    UModalScript::ClickPane('save');
    UModalScript::AnswerAlert(1);
    {
        // The set needs more than 64 bytes, so the save fails. Only the quit runs under the limit;
        // the checks read the files without it.
        const FileSizeLimit full(64);
        app.DoQuit(0);
    }
    EXPECT_FALSE(UModalScript::HasAnswers()) << "the question and the alert were shown";
    EXPECT_EQ(UModalAlerts::AlertText(129), "SlidaraLive did not quit: the set could not be saved, because “"
                                                + (mFolder / "show.pset").string()
                                                + "” could not be written. The disk reported an error. Its changes "
                                                  "are still open.");
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    // The canvas would be empty had the quit gone on, as the cancelled-quit test shows.
    EXPECT_EQ(app.GetPreview()->GetCurMedia(), slide) << "the program did not quit";
    EXPECT_EQ(ReadAllBytes(mFolder / "show.pset"), onDisk);

    // Saved alone, the same failure says nothing of quitting.
    UModalScript::AnswerAlert(1);
    {
        const FileSizeLimit full(64);
        EXPECT_FALSE(app.SaveSet());
    }
    EXPECT_EQ(UModalAlerts::AlertText(129).rfind("The set could not be saved", 0), 0u);
}

TEST_F(CSlidaraAppStartupTest, OpenDocumentsAddsFilesThenFolders)
{
    Launch();
    WritePicture(mFolder, "docs/a.bmp");
    WritePicture(mFolder, "docs/b.bmp");
    WritePicture(mFolder, "docs/folder/c.bmp");
    // The folder comes first in the request, yet its picture ends up last: files are added first,
    // in the order given, and then what the folders hold. The missing file is passed over without
    // stopping the rest.
    OpenDocuments({mFolder / "docs/folder", mFolder / "docs/b.bmp", mFolder / "docs/missing.bmp",
                   mFolder / "docs/a.bmp"});
    EXPECT_EQ(SlideNames(*mApp->GetTrack()), (std::vector<std::string>{"b.bmp", "a.bmp", "c.bmp"}));
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
}

TEST_F(CSlidaraAppStartupTest, OpenDocumentsOpensTheFirstSetOnlyAfterTheAdditions)
{
    Launch();
    const FSSpec first = WriteSet("first.pset", "first set");
    WriteSet("second.pset", "second set");
    WritePicture(mFolder, "docs/a.bmp");
    WritePicture(mFolder, "docs/folder/c.bmp");

    // The additions make the set modified: the save question comes before the set opens.
    SaveQuestionAnswer answer(CSlidaraApp::msg_DontSave);
    // The two pictures are added to the current set first and mark it modified, and then the first
    // set replaces it. The answer declines to save, so the additions are dropped with the old set,
    // and the second set is not opened at all.
    OpenDocuments({mFolder / "first.pset", mFolder / "docs/folder", mFolder / "second.pset", mFolder / "docs/a.bmp"});
    EXPECT_TRUE(answer.answered) << "the save question was asked";
    EXPECT_EQ(Captions(), (std::vector<std::string>{"first set"}));
    FSSpec open;
    mApp->GetCurSetSpec(open);
    // Proves which file is open, where the captions alone show only its content.
    EXPECT_EQ(open, first);
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
}

TEST_F(CSlidaraAppStartupTest, OpenDocumentsWithoutWindowsBuildsThem)
{
    // The windowless object stands for an application whose windows are not built yet.
    mApp = std::make_unique<CSlidaraApp>();
    // Launch is not used here, so the classes the windows are built from are registered by hand
    // before the event makes the application build them.
    CSlidaraApp::RegisterClasses();
    WritePicture(mFolder, "docs/a.bmp");
    OpenDocuments({mFolder / "docs/a.bmp"});
    EXPECT_NE(mApp->GetMainWindow(), nullptr);
    EXPECT_EQ(SlideNames(*mApp->GetTrack()), (std::vector<std::string>{"a.bmp"}));
}

TEST_F(CSlidaraAppStartupTest, ALaterLaunchsDocumentsOpenOnceNoDialogIsUnderWay)
{
    CSlidaraApp& app = Launch();
    WritePicture(mFolder, "later/a.bmp");
    // Lets the event loop run until the condition holds (or a generous while has passed).
    const auto pumpUntil = [](const std::function<bool()>& done) {
        // At most 800 passes of 25 milliseconds, about 20 seconds. Running out is not an error
        // here; the check after the call reports it.
        for (int pass = 0; pass < 800 && !done(); ++pass) {
            QApplication::processEvents();
            QThread::msleep(25);
        }
    };
    const auto slides = [&app] { return app.GetTrack()->GetMediaCount(); };
    // Handed over while a modal loop runs (a dialog, a show): nothing changes under it.
    UEventLoopGuard::Run([&] {
        app.HandleLaterLaunch({mFolder / "later/a.bmp"});
        int passes = 0;
        // The condition is asked before each pass and holds at the thirteenth time, so twelve
        // passes run, about 0.3 seconds: enough turns for a wrongly early opening to show.
        pumpUntil([&] { return ++passes > 12; });
        EXPECT_EQ(slides(), 0);
    });
    // The modal loop is over, and the request kept back is now carried out from the event loop.
    pumpUntil([&] { return slides() == 1; });
    EXPECT_EQ(SlideNames(*app.GetTrack()), (std::vector<std::string>{"a.bmp"}));

    // A later launch without documents brings the program forward and opens nothing.
    QWidget* main = app.GetMainWindow()->GetFrameWidget();
    main->showMinimized();
    app.HandleLaterLaunch({});
    pumpUntil([&] { return !main->isMinimized(); });
    EXPECT_FALSE(main->isMinimized());
    EXPECT_EQ(slides(), 1);
}

// A launch that names a file that is not there says so, and opens the others.
TEST_F(CSlidaraAppStartupTest, ALaunchsDocumentThatIsNotThereIsNamedInAnAlert)
{
    CSlidaraApp& app = Launch();
    WritePicture(mFolder, "docs/a.bmp");
    const fs::path missing = mFolder / "docs/gone.jpg";
    UModalScript::AnswerAlert(1);
    app.OpenLaunchDocuments({mFolder / "docs/a.bmp", missing});
    // The alert and the picture may come in either order, so the wait goes on until the answer is
    // used and a slide is there.
    for (int pass = 0; pass < 800 && (UModalScript::HasAnswers() || app.GetTrack()->GetMediaCount() == 0); ++pass) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
    EXPECT_FALSE(UModalScript::HasAnswers()) << "the alert was shown";
    EXPECT_EQ(UModalAlerts::AlertText(129), "“" + missing.string() + "” could not be opened: there is no such file or folder.");
    EXPECT_EQ(SlideNames(*app.GetTrack()), (std::vector<std::string>{"a.bmp"}));
}

TEST_F(CSlidaraAppStartupTest, TheSplashComesUpInTheMiddleOfTheScreenAndDialogsOverTheMainWindow)
{
    CSlidaraApp& app = Launch();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window made smaller and moved out of the middle of the screen.
    LWindow* main = app.GetMainWindow();
    // Half the screen's size and near its corner, so the middle of the window and the middle of
    // the screen are clearly different points.
    main->ResizeWindowTo(SInt16(area.width() / 2), SInt16(area.height() / 2));
    main->MoveWindowTo(SInt16(area.left() + 10), SInt16(area.top() + 40));
    main->Select();
    PumpQtEvents();
    const QPoint mainCentre = main->GetFrameWidget()->frameGeometry().center();
    // A precondition of the cases below: were the two centres close together, a dialog centred on
    // the wrong one would still pass.
    ASSERT_GT((mainCentre - area.center()).manhattanLength(), 100);

    struct Case {
        const char* what;
        ResIDT layout;
        QPoint centre;
    };
    // Only the splash is centred on the screen. The other two go over the main window, wherever
    // that has been moved.
    const Case cases[] = {
        {"the splash", 301, area.center()},
        {"the save question", 201, mainCentre},
        {"the about box", 300, mainCentre},
    };
    for (const Case& c : cases) {
        UseResFile(mResRef);
        const std::unique_ptr<LWindow> window(LWindow::CreateWindow(c.layout, &app));
        window->Show();
        PumpQtEvents();
        // The title bar that the window manager adds may move it down by its height.
        const QPoint offset = window->GetFrameWidget()->geometry().center() - c.centre;
        // One pixel allows for the rounding when an odd size is halved.
        EXPECT_LE(std::abs(offset.x()), 1) << c.what;
        EXPECT_TRUE(offset.y() >= -1 && offset.y() <= 40) << c.what << ": " << offset.y();
    }
}

TEST_F(CSlidaraAppStartupTest, OpenDocumentsWithoutItsListFails)
{
    Launch();
    AppleEvent event;
    AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, event);
    // Caught by hand because the error code matters: a missing list has to be told apart from
    // other failures.
    try {
        mApp->ReceiveAppleEvent(event);
        FAIL() << "an event without its direct parameter is an error";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), errAEDescNotFound);
    }
    AEDesc notAList;
    // Now the parameter is there but is a single file description instead of a list, which must be
    // refused as well. Neither event may add a slide.
    notAList.descriptorType = typeFSS;
    AEPutParamDesc(event, keyDirectObject, notAList);
    EXPECT_THROW(mApp->ReceiveAppleEvent(event), LException);
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 0);
}

#ifdef SLIDARA_SAMPLE_PLUGIN
// The one that cannot be loaded is named with its reason on standard error, without an alert.
TEST_F(CSlidaraAppStartupTest, LaunchLoadsTheBundlesPlugInsAndNamesTheOnesItSkips)
{
    const fs::path sample = SLIDARA_SAMPLE_PLUGIN;
    const fs::path plugIns = mFolder / "bundle/PlugIns";
    fs::create_directories(plugIns);
    fs::copy_file(sample, plugIns / "Blinds");
    // The companion file with the "._" prefix carries the header that makes the library a plug-in,
    // so both are copied, under matching names.
    fs::copy_file(sample.parent_path() / ("._" + sample.filename().string()), plugIns / "._Blinds");
    // A file that says it is a plug-in (the same header, another ID) but holds no library.
    mFolder.Write("bundle/PlugIns/Broken Blinds", "no code here");
    std::vector<unsigned char> sidecar = ReadAllBytes(sample.parent_path() / ("._" + sample.filename().string()));
    const std::string id = "BLND";
    // The ID is overwritten in place by another of the same four-byte length, so nothing else in
    // the header moves. With the original ID the broken file would look like a second copy of the
    // good plug-in.
    const auto at = std::search(sidecar.begin(), sidecar.end(), id.begin(), id.end());
    ASSERT_NE(at, sidecar.end());
    std::copy_n("BRKN", 4, at);
    mFolder.Write("bundle/PlugIns/._Broken Blinds", sidecar);
    // The log is static and may hold lines from earlier tests; only those of this launch should
    // count.
    CShowLog::Clear();
    CSlidaraApp& app = Launch();
    std::vector<std::string> log;
    for (const std::string& line : CShowLog::GetLines())
        if (line.starts_with("Skipped the transition plug-in "))
            log.push_back(line);
    ASSERT_EQ(log.size(), 1u) << "one line, for the broken one";
    EXPECT_NE(log[0].find((plugIns / "Broken Blinds").string()), std::string::npos) << log[0];
    ASSERT_NE(app.GetTransPlugInManager(), nullptr);
    // The broken plug-in takes no place in the list, so the good one is both the only entry and
    // number 1, counting from 1.
    EXPECT_EQ(app.GetTransPlugInManager()->GetCount(), 1);
    EXPECT_EQ(app.GetTransPlugInManager()->FindPlugIn('BLND'), 1);
}
#endif

TEST_F(CSlidaraAppStartupTest, TheQuestionBeforeASetsPlugInsNamesTheFolderAndThePlugIns)
{
    CSlidaraApp& app = Launch();
    fs::create_directories(mFolder / "Trip/PlugIns");
    FSSpec folder;
    ASSERT_EQ(FSpFromPath(mFolder / "Trip/PlugIns", folder), noErr);
    // Item 2 declines, item 1 loads. The question has to name every plug-in and the folder, so the
    // user knows what would be loaded and from where.
    UModalScript::AnswerAlert(2);
    EXPECT_FALSE(app.AskLoadSetPlugIns(folder, {Str31("Blinds"), Str31("Stripes")}));
    const std::string text = UModalAlerts::AlertText(131);
    EXPECT_NE(text.find("“Blinds”, “Stripes”"), std::string::npos) << text;
    EXPECT_NE(text.find("Trip/PlugIns"), std::string::npos) << text;
    UModalScript::AnswerAlert(1);
    EXPECT_TRUE(app.AskLoadSetPlugIns(folder, {Str31("Blinds")}));
    // Answers with whatever item the alert has as its default. The false result shows that this is
    // not the loading button.
    UModalScript::AnswerAlert(UModalScript::kDefaultAlertItem);
    EXPECT_FALSE(app.AskLoadSetPlugIns(folder, {Str31("Blinds")})) << "Return does not load the plug-ins";
}

TEST_F(CSlidaraAppStartupTest, AnOpenParameterDialogBlocksEveryCommand)
{
    CSlidaraApp& app = Launch();
    auto slide = std::make_unique<CImageMedia>(true);
    // Taken before the slide is handed to the track, since the unique pointer is empty after the
    // move.
    CImageMedia* current = slide.get();
    app.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(slide));
    app.GetTrack()->SetCurIdx(1);
    ASSERT_EQ(app.GetCurMedia(), current);
    ImageTransData wipe;
    wipe.type = 'smpt';
    wipe.words[1] = 0x00010000;
    ASSERT_TRUE(current->TransApply(wipe));
    EXPECT_FALSE(app.EffectsDialogOn());

    // The call returns with the dialog still open, so the commands can be asked about while it is
    // up.
    ASSERT_TRUE(current->TransOption());
    EXPECT_TRUE(app.EffectsDialogOn());
    // Starts as true, so the false below must have been written by the call.
    Boolean enabled = true, usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    app.FindCommandStatus('oset', enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
    // Closed, everything is back.
    CImageTrans::GetEffectsDialog()->reject();
    // Rejecting the dialog is followed by one round of the repeating tasks before the application
    // is expected to have its commands back.
    LPeriodical::DevoteTimeToRepeaters(EventRecord{});
    EXPECT_FALSE(app.EffectsDialogOn());
    app.FindCommandStatus('oset', enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
}

TEST_F(CSlidaraAppStartupTest, TheRandomTransitionDrawsFromTheTransitionList)
{
    {
        // Lives only in this block, so it is gone before the launch makes another application.
        const CSlidaraApp plain; // no option palette: the built-in table stands in for its list
        EXPECT_EQ(plain.GetTransListType(2), OSType('dslv'));
        EXPECT_EQ(plain.GetTransListType(8), OSType('smp3'));
    }
    CSlidaraApp& app = Launch();
    // Rows are counted from 1. The entries at 2 and 8 agree with the built-in table, and an index
    // outside the list, such as 0 or 400, gives 0 instead of a type.
    EXPECT_EQ(app.GetTransListType(1), OSType('xxxx'));
    EXPECT_EQ(app.GetTransListType(2), OSType('dslv'));
    EXPECT_EQ(app.GetTransListType(8), OSType('smp3'));
    EXPECT_EQ(app.GetTransListType(0), 0u);
    EXPECT_EQ(app.GetTransListType(400), 0u);
}

TEST_F(CSlidaraAppStartupTest, TheOptionPalettesPlaceAndVisibilityAreKept)
{
    CSlidaraApp& first = Launch();
    LWindow& palette = *first.GetOptionPalette();
    ASSERT_TRUE(palette.IsVisible()) << "the first launch shows it";
    palette.MoveWindowBy(-20, 30);
    // The place is copied before the palette is hidden and its application destroyed; the
    // reference to the palette does not outlive that.
    Rect moved;
    palette.GetGlobalBounds(moved);
    // The palette is showing, so this hides it. Place and visibility are thus both changed from
    // what a first launch gives.
    first.HandleShowHideOptionPalette();
    first.ObeyCommand(cmd_Quit, nullptr);
    mApp.reset();

    CSlidaraApp& second = Launch();
    Rect bounds;
    second.GetOptionPalette()->GetGlobalBounds(bounds);
    // The place is kept although the palette was hidden at the quit, and showing it again is one
    // command.
    EXPECT_EQ(bounds, moved);
    EXPECT_FALSE(second.GetOptionPalette()->IsVisible());
    second.HandleShowHideOptionPalette();
    EXPECT_TRUE(second.GetOptionPalette()->IsVisible());
}

namespace {

// Asks only whether a command is available; the mark and the name that the status call also
// returns are dropped.
bool CommandEnabled(CSlidaraApp& app, CommandT command)
{
    Boolean enabled = false;
    Boolean usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    app.FindCommandStatus(command, enabled, usesMark, mark, name);
    return enabled;
}

} // namespace

TEST_F(CSlidaraAppStartupTest, AShowHoldsTheStartCommandsAndOpenedDocumentsUntilItEnds)
{
    Launch();
    WritePicture(mFolder, "docs/a.bmp");
    WritePicture(mFolder, "docs/b.bmp");
    WritePicture(mFolder, "docs/c.bmp");
    OpenDocuments({mFolder / "docs/a.bmp"});
    EXPECT_TRUE(CommandEnabled(*mApp, 'plsh'));

    std::vector<bool> duringShow;
    // Remains -1 if the scheduled action never runs, which the check for 1 below would reveal.
    SInt32 countDuringShow = -1;
    // The show runs inside the ObeyCommand call further down, so what happens during it has to be
    // scheduled beforehand, here 30 ticks from now.
    UScriptedInput::At(UScriptedInput::Now() + 30, [&] {
        for (CommandT command : std::vector<CommandT>{cmd_New, 'nset', 'oset', 'plsh', 'plsc'})
            duringShow.push_back(CommandEnabled(*mApp, command));
        mApp->ObeyCommand('plsh', nullptr); // no second show inside the first
        OpenDocuments({mFolder / "docs/b.bmp"});
        mApp->HandleLaterLaunch({mFolder / "docs/c.bmp"});
        PumpQtEvents();
        countDuringShow = mApp->GetTrack()->GetMediaCount();
        // Ends the show, and with it the call that is waiting. The key is released after that call
        // returns.
        UScriptedInput::PressKey(kKeyEscape);
    });
    mApp->ObeyCommand('plsh', nullptr);
    UScriptedInput::ReleaseKey(kKeyEscape);
    // Five commands were asked about and all were off. The length matters too: an action that
    // never ran would leave the list empty.
    EXPECT_EQ(duringShow, (std::vector<bool>(5, false)));
    EXPECT_EQ(countDuringShow, 1) << "the documents wait for the end of the show";
    EXPECT_TRUE(CommandEnabled(*mApp, 'plsh'));
    // A later launch's documents come from the event loop once no show runs.
    for (int pass = 0; pass < 800 && mApp->GetTrack()->GetMediaCount() < 3; ++pass) {
        PumpQtEvents();
        QThread::msleep(25);
    }
    // The picture sent as a document event and the one from the later launch both arrive, in the
    // order they were handed over, and the refused second show has left nothing behind.
    EXPECT_EQ(SlideNames(*mApp->GetTrack()), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
}

TEST_F(CSlidaraAppStartupTest, OpeningASetStartsItsShowWhenThePreferencesSaySo)
{
    Launch();
    WriteSet("shown.pset", "shown");
    // Set only after the set file has been written, directly in the application's own preferences.
    mApp->GetPrefs()->startShowOnOpen = true;
    bool showed = false;
    // Opening the set starts the show within the same call, so the look at the running show and
    // the Escape that ends it are scheduled first.
    UScriptedInput::At(UScriptedInput::Now() + 30, [&] {
        showed = mApp->GetTrack()->IsShowRunning();
        UScriptedInput::PressKey(kKeyEscape);
    });
    OpenDocuments({mFolder / "shown.pset"});
    UScriptedInput::ReleaseKey(kKeyEscape);
    EXPECT_TRUE(showed);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"shown"}));
}

// The preview palette opens beside the main window: at its right where the screen has room
// and the option palette leaves it, else at its left; where neither side has room it keeps its
// own place.
TEST_F(CSlidaraAppStartupTest, ThePreviewPaletteOpensBesideTheMainWindow)
{
    Launch();
    Rect screen;
    CSlidaraApp::GetMainDeviceRect(screen);
    // The positions in the cases assume this much width: with the main window's right edge at 300,
    // at least 500 pixels are left beside it.
    ASSERT_GE(screen.Width(), 800);
    LWindow& main = *mApp->GetMainWindow();
    LWindow& options = *mApp->GetOptionPalette();
    // Opens the palette, notes its place and closes it again, so every case sees a fresh opening.
    // An empty rectangle means that no palette came up.
    const auto opened = [this] {
        mApp->ObeyCommand('shsp', nullptr);
        Rect bounds{};
        if (mApp->GetPreviewPalette() != nullptr)
            mApp->GetPreviewPalette()->GetGlobalBounds(bounds);
        mApp->ObeyCommand('shsp', nullptr);
        return bounds;
    };
    // The main window wider than the screen: the palette keeps its own place.
    options.Hide();
    // Wider than the screen by 400, so at least one side of the main window is always off the
    // screen and each case leaves room on one side at most.
    const SInt16 wide = SInt16(screen.Width() + 400);
    main.DoSetBounds(Rect{100, SInt16(screen.left + 200), 500, SInt16(screen.left + 200 + wide)});
    const Rect own = opened();
    ASSERT_GT(own.Width(), 0);
    enum Side { kRight, kLeft, kOwnPlace };
    struct Case {
        const char* what;
        SInt16 mainLeft;   // from the screen's left
        SInt16 optionsTop; // 0: the option palette hidden
        Side side;
    };
    // On a screen 1280 wide the main window is 1680 wide. A left of 300 - 1680 = -1380 puts its
    // right edge at 300, with free screen beyond. A left of the palette's width plus 20 leaves
    // room for the palette and its gap of 8 on the left, while the right edge is off the screen.
    const Case cases[] = {
        {"room at the right", SInt16(300 - wide), 0, kRight},
        {"the option palette below the room at the right", SInt16(300 - wide), 450, kRight},
        {"the option palette in the room at the right", SInt16(300 - wide), 100, kOwnPlace},
        {"the screen ends at the right", SInt16(own.Width() + 20), 0, kLeft},
        {"no room on either side", 200, 0, kOwnPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main.DoSetBounds(Rect{100, SInt16(screen.left + c.mainLeft), 500, SInt16(screen.left + c.mainLeft + wide)});
        Rect placedMain;
        main.GetGlobalBounds(placedMain);
        // Makes sure the window really went where it was put; otherwise the expectations would be
        // worked out from a wrong place.
        ASSERT_EQ(placedMain.left, screen.left + c.mainLeft);
        if (c.optionsTop != 0) {
            options.Show();
            // At 320 from the left it stands in the way of a preview that would start at 308. Its
            // top decides: 100 is level with the main window and blocks the place, 450 is below it
            // and does not.
            options.MoveWindowTo(SInt16(screen.left + 320), c.optionsTop);
        } else {
            options.Hide();
        }
        const Rect preview = opened();
        EXPECT_EQ(preview.Width(), own.Width());
        switch (c.side) {
        case kRight:
            // A gap of 8 pixels separates the two windows on either side, and their tops are
            // level.
            EXPECT_EQ(preview.left, placedMain.right + 8);
            EXPECT_EQ(preview.top, placedMain.top);
            break;
        case kLeft:
            EXPECT_EQ(preview.right, placedMain.left - 8);
            EXPECT_EQ(preview.top, placedMain.top);
            break;
        case kOwnPlace: EXPECT_EQ(preview, own); break;
        }
    }
}

// One command does both: its name tells what it would do next, so it changes with the palette's
// state. Closing removes the palette instead of hiding it, which is why the pointer is null
// afterwards.
TEST_F(CSlidaraAppStartupTest, ThePreviewPaletteCommandOpensAndClosesIt)
{
    Launch();
    Boolean enabled = false;
    Boolean usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    mApp->FindCommandStatus('shsp', enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(name.ToString(), "Show Preview Palette");
    mApp->ObeyCommand('shsp', nullptr);
    ASSERT_NE(mApp->GetPreviewPalette(), nullptr);
    mApp->FindCommandStatus('shsp', enabled, usesMark, mark, name);
    EXPECT_EQ(name.ToString(), "Hide Preview Palette");
    mApp->ObeyCommand('shsp', nullptr);
    EXPECT_EQ(mApp->GetPreviewPalette(), nullptr);
}
