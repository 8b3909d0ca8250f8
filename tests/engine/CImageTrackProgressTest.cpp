// The slide set's progress window under a running framework application (Qt's offscreen
// platform), with the application's own resource file: texts, stop button, and adding files
// behind it.
#include "tests/engine/TrackTestSupport.h"

#include "engine/CThumbnailQueue.h"
#include "framework/LApplication.h"
#include "framework/LProgressBar.h"
#include "framework/LPushButton.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "engine/ShowOptions.h"
#include "streams/LDataStream.h"
#include "tests/engine/FailingStream.h"
#include "resources/Resources.h"
#include "media/GraphicsImporter.h"
#include "media/ImagePrefetch.h"
#include "toolbox/LException.h"
#include "toolbox/Ticks.h"

#include <algorithm>
#include <memory>

namespace {

class TrackProgress : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(OpenApplicationResFile(sResRef), noErr) << "the application's resource file is built";
        URegistrar::RegisterFrameworkClasses();
        sApplication = new LApplication;
    }
    static void TearDownTestSuite()
    {
        delete sApplication;
        sApplication = nullptr;
        CloseResFile(sResRef);
    }

    TrackProgress()
    {
        UseResFile(sResRef);
        mApp = std::make_unique<TestHost>();
        CEngineHost::SetDirty(false);
    }
    ~TrackProgress() override { UModalScript::Clear(); }

    CImageTrack& Track() { return *mApp->GetTrack(); }

    std::vector<FSSpec> Pictures(int n)
    {
        std::vector<FSSpec> files;
        for (int i = 1; i <= n; ++i)
            files.push_back(WritePicture(mFolder, "pics/" + std::to_string(i) + ".bmp"));
        return files;
    }

    static inline SInt16 sResRef = 0;
    static inline LApplication* sApplication = nullptr;
    TempFolder mFolder;
    std::unique_ptr<TestHost> mApp;
};

// Fails at the given step of an add, as a slide that runs out of memory would.
class FailingTrack : public CImageTrack {
public:
    FailingTrack(CEngineHost* app, SInt32 failAt) : CImageTrack(app), mFailAt(failAt) {}
    MessageT DoProgressWindow(const FSSpec& file, SInt32 i) override
    {
        sWasOpen = StDialogHandler::IsRunning();
        if (i == mFailAt)
            Throw_(memFullErr);
        return CImageTrack::DoProgressWindow(file, i);
    }
    static inline bool sWasOpen = false;

private:
    SInt32 mFailAt;
};

} // namespace

TEST_F(TrackProgress, ShowsTitleCountAndPathCutInTheMiddle)
{
    LWindow* window = Track().OpenProgressWindow(12, CImageTrack::kAddingTitleIndex, true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetDescriptor(), "Loading Slides");
    auto* bar = window->FetchPaneByID<LProgressBar>('prog');
    EXPECT_EQ(bar->GetMaxValue(), 12);
    EXPECT_TRUE(window->FetchPaneByID<LPushButton>('stop')->IsEnabled());

    const std::string deep = "a-rather-long-folder-name/" + std::string(6, 'x') + "/another-long-folder-name/"
                             + "yet-another-folder-that-makes-the-path-wide/";
    const FSSpec file = WritePicture(mFolder, deep + "the picture.bmp");
    EXPECT_EQ(Track().DoProgressWindow(file, 3), msg_Nothing);
    const std::string path = window->FetchPaneByID<LStaticText>('path')->GetDescriptor();
    const std::string full = (mFolder / deep).string() + "the picture.bmp";
    EXPECT_LT(path.size(), full.size());
    EXPECT_NE(path.find("…"), std::string::npos) << path;
    EXPECT_EQ(path.substr(0, 5), full.substr(0, 5)) << path;
    EXPECT_EQ(path.substr(path.size() - 6), "re.bmp") << path;
    EXPECT_EQ(window->FetchPaneByID<LStaticText>('pnum')->GetDescriptor(), "3/12");
    EXPECT_EQ(bar->GetValue(), 3);

    // A slide without a file shows the text-slide name; the path stays as it was otherwise.
    Track().DoProgressWindow(FSSpec(), 4);
    EXPECT_EQ(window->FetchPaneByID<LStaticText>('path')->GetDescriptor(), "Text Slide");
    Track().DoProgressWindow(5);
    EXPECT_EQ(window->FetchPaneByID<LStaticText>('path')->GetDescriptor(), "Text Slide");
    EXPECT_EQ(window->FetchPaneByID<LStaticText>('pnum')->GetDescriptor(), "5/12");

    Track().CloseProgressWindow();
    EXPECT_FALSE(StDialogHandler::IsRunning());
    EXPECT_EQ(Track().DoProgressWindow(6), msg_Nothing);
}

TEST_F(TrackProgress, StopButtonAnswersStopUnlessDisabled)
{
    LWindow* window = Track().OpenProgressWindow(2, 15, true);
    EXPECT_EQ(window->GetDescriptor(), "Exporting Web Pages");
    UModalScript::ClickPane('stop');
    EXPECT_EQ(Track().DoProgressWindow(1), CImageTrack::kStopMessage);

    window = Track().OpenProgressWindow(2, CImageTrack::kReadingTitleIndex, false);
    EXPECT_FALSE(window->FetchPaneByID<LPushButton>('stop')->IsEnabled());
    UModalScript::ClickPane('stop');
    EXPECT_EQ(Track().DoProgressWindow(1), msg_Nothing);
    Track().CloseProgressWindow();
}

TEST_F(TrackProgress, StopEndsAnAddAndKeepsWhatWasAdded)
{
    const std::vector<FSSpec> files = Pictures(5);
    // One pass when the window opens, then one per file: the click arrives with file 3.
    for (int i = 0; i < 3; ++i)
        UModalScript::PressKey('x');
    UModalScript::ClickPane('stop');
    Track().AddFiles(files, CImageTrack::kAtEnd);

    EXPECT_EQ(SlideNames(Track()), (std::vector<std::string>{"1.bmp", "2.bmp", "3.bmp"}));
    EXPECT_FALSE(StDialogHandler::IsRunning());
    EXPECT_TRUE(CEngineHost::sSetDirty);
    EXPECT_EQ(mApp->popupBuilds, 1);
}

TEST_F(TrackProgress, AnExceptionDuringAnAddClosesTheWindowAndKeepsTheChange)
{
    FailingTrack track(mApp.get(), 2);
    const std::vector<FSSpec> files = Pictures(3);
    EXPECT_THROW(track.AddFiles(files, CImageTrack::kAtEnd), LException);
    EXPECT_TRUE(FailingTrack::sWasOpen);
    EXPECT_FALSE(StDialogHandler::IsRunning());
    // The second slide was made before its step failed; the third never was.
    EXPECT_EQ(track.GetMediaCount(), 2);
    EXPECT_TRUE(CEngineHost::sSetDirty);
    EXPECT_EQ(mApp->popupBuilds, 1);
    EXPECT_EQ(mApp->miscUpdates, 1);
}

// Notes what the window looked like at each step of a read, and clicks its stop button.
class ReadingTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;
    LWindow* OpenProgressWindow(SInt32 total, SInt32 titleIndex, Boolean canStop) override
    {
        mWindow = CImageTrack::OpenProgressWindow(total, titleIndex, canStop);
        return mWindow;
    }
    MessageT DoProgressWindow(const FSSpec& file, SInt32 i) override
    {
        const bool shown = mWindow != nullptr && StDialogHandler::IsRunning();
        stopEnabled = shown && mWindow->FindPaneByID('stop')->IsEnabled();
        steps.push_back(shown ? i : -i);
        UModalScript::ClickPane('stop');
        return CImageTrack::DoProgressWindow(file, i);
    }
    std::vector<SInt32> steps;
    Boolean stopEnabled = true;

private:
    LWindow* mWindow = nullptr;
};

TEST_F(TrackProgress, ReadingASetShowsTheWindowWithoutStop)
{
    Track().AddFiles(Pictures(3), CImageTrack::kAtEnd);
    LDataStream block;
    Track().Save(block);
    block.SetMarker(0, streamFrom_Start);

    ReadingTrack track(mApp.get());
    track.Read(block, kSetVersion, true);
    // Every slide is read, each step behind the window, whatever the stop button says.
    EXPECT_EQ(track.GetMediaCount(), 3);
    EXPECT_EQ(track.steps, (std::vector<SInt32>{1, 2, 3}));
    EXPECT_FALSE(track.stopEnabled);
    EXPECT_FALSE(StDialogHandler::IsRunning());
}

namespace {

// Notes, at each step of an add or a read, how many pictures the decoders hold ahead.
class WatchedTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;
    MessageT DoProgressWindow(const FSSpec& file, SInt32 i) override
    {
        mostHeld = std::max(mostHeld, ImagePrefetch::HeldCount());
        return CImageTrack::DoProgressWindow(file, i);
    }
    std::size_t mostHeld = 0;
};

} // namespace

TEST_F(TrackProgress, PicturesAreDecodedAheadWithinAWindowAndPlacedInOrder)
{
    // Pictures larger than a thumbnail, none with a preview cache.
    const std::size_t window = CThumbnailQueue::Window();
    std::vector<FSSpec> files;
    for (std::size_t i = 0; i < 3 * window + 3; ++i)
        files.push_back(WritePicture(mFolder, "pics/" + std::to_string(100 + i) + ".bmp", 300, 200));

    WatchedTrack adding(mApp.get());
    adding.AddFiles(files, CImageTrack::kAtEnd);
    ASSERT_EQ(adding.GetMediaCount(), SInt32(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        FSSpec file;
        adding.GetMedia(SInt32(i + 1))->GetFile(file);
        EXPECT_EQ(file, files[i]);
        EXPECT_NE(adding.GetMedia(SInt32(i + 1))->GetThumbnail(), nullptr);
    }
    EXPECT_GE(adding.mostHeld, 1u);
    EXPECT_LE(adding.mostHeld, window);
    EXPECT_EQ(ImagePrefetch::HeldCount(), 0u);

    // Reading the set decodes ahead the same way.
    LDataStream block;
    adding.Save(block);
    block.SetMarker(0, streamFrom_Start);
    WatchedTrack reading(mApp.get());
    reading.Read(block, kSetVersion, true);
    EXPECT_EQ(SlideNames(reading), SlideNames(adding));
    EXPECT_GE(reading.mostHeld, 1u);
    EXPECT_LE(reading.mostHeld, window);
    EXPECT_EQ(ImagePrefetch::HeldCount(), 0u);
}

TEST_F(TrackProgress, AValidPreviewCacheOpensNoDecoder)
{
    std::vector<FSSpec> files;
    for (int i = 0; i < 6; ++i)
        files.push_back(WritePicture(mFolder, "pics/" + std::to_string(i) + ".bmp", 300, 200));
    mApp->GetPrefs()->savePreview = true;
    const std::uint64_t before = GraphicsImporter::OpenedCount();
    Track().AddFiles(files, CImageTrack::kAtEnd);
    ASSERT_EQ(Track().GetMediaCount(), 6);
    EXPECT_GT(GraphicsImporter::OpenedCount(), before);   // no cache yet: decoded (and cached)
    LDataStream block;
    Track().Save(block);

    // Adding the same files again, and reading the set, takes every thumbnail from its cache.
    const std::uint64_t cached = GraphicsImporter::OpenedCount();
    CImageTrack adding(mApp.get());
    adding.AddFiles(files, CImageTrack::kAtEnd);
    block.SetMarker(0, streamFrom_Start);
    CImageTrack reading(mApp.get());
    reading.Read(block, kSetVersion, true);
    EXPECT_EQ(GraphicsImporter::OpenedCount(), cached);
    for (const CImageTrack* track : {&adding, &reading}) {
        ASSERT_EQ(track->GetMediaCount(), 6);
        for (SInt32 i = 1; i <= 6; ++i)
            EXPECT_NE(track->GetMedia(i)->GetThumbnail(), nullptr);
    }
}

// A file whose first bytes the scan has read is not opened again when they are no picture's,
// whatever its name; a picture is still decoded whatever its name. (How often a picture is
// opened depends on whether its worker has started when its slide is placed: only the files
// that are no pictures are counted.)
TEST_F(TrackProgress, AScannedFileThatIsNoPictureIsNotOpenedAgain)
{
    mFolder.Write("others/notes.1.gz", std::string("not a picture\n"));
    mFolder.Write("others/index.1.gz", std::string("<html></html>\n"));
    mFolder.Write("mixed/notes.1.gz", std::string("not a picture\n"));
    WritePicture(mFolder, "mixed/holiday.1.gz");
    FSSpec others, mixed;
    ASSERT_EQ(FSpFromPath(mFolder / "others", others), noErr);
    ASSERT_EQ(FSpFromPath(mFolder / "mixed", mixed), noErr);

    const std::uint64_t before = GraphicsImporter::OpenedCount();
    Track().AddFromFolder(others, CImageTrack::kAtEnd);
    EXPECT_TRUE(SlideNames(Track()).empty());
    EXPECT_EQ(GraphicsImporter::OpenedCount(), before);

    Track().AddFromFolder(mixed, CImageTrack::kAtEnd);
    EXPECT_EQ(SlideNames(Track()), (std::vector<std::string>{"holiday.1.gz"}));
    EXPECT_EQ(ImagePrefetch::HeldCount(), 0u);
}

TEST_F(TrackProgress, AReadThatFailsClosesTheWindowAndLeavesNothingBehind)
{
    Track().AddFiles(Pictures(5), CImageTrack::kAtEnd);
    LDataStream block;
    Track().Save(block);
    // The stream fails within the fourth slide's record.
    const SInt64 failFrom = 4 + 3 * SInt64(CImageMedia::kRecordSize) + 10;
    FailingStream failing(block.GetData(), failFrom);

    CImageTrack reading(mApp.get());
    EXPECT_THROW(reading.Read(failing, kSetVersion, true), LException);
    EXPECT_FALSE(StDialogHandler::IsRunning());
}

// The test clock moves one tick each time it is read, so a scan seems to take a while.
class ScanClock {
public:
    ScanClock() { TestClock::Install([this] { return ++mTicks; }); }
    ~ScanClock() { TestClock::Uninstall(); }

private:
    UInt32 mTicks = 0;
};

// Notes each window the track opens and each step it shows.
class ScanningTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;
    LWindow* OpenProgressWindow(SInt32 total, SInt32 titleIndex, Boolean canStop) override
    {
        windows.push_back(CImageTrack::OpenProgressWindow(total, titleIndex, canStop));
        return windows.back();
    }
    MessageT DoProgressWindow(const FSSpec& file, SInt32 i) override
    {
        const MessageT message = CImageTrack::DoProgressWindow(file, i);
        LWindow* window = windows.empty() ? nullptr : windows.back();
        counts.push_back(window ? window->FetchPaneByID<LStaticText>('pnum')->GetDescriptor() : "");
        return message;
    }
    std::vector<LWindow*> windows;
    std::vector<std::string> counts;
};

TEST_F(TrackProgress, ALongScanShowsTheWindowAndItsStopEndsIt)
{
    for (int i = 0; i < 200; ++i)
        WritePicture(mFolder, "pics/" + std::to_string(i) + ".bmp");
    FSSpec folder;
    ASSERT_EQ(FSpFromPath(mFolder / "pics", folder), noErr);
    const ScanClock clock;
    // One pass when the window opens, then the first step of the scan clicks stop.
    UModalScript::PressKey('x');
    UModalScript::ClickPane('stop');
    ScanningTrack track(mApp.get());
    track.AddFromFolder(folder, CImageTrack::kAtEnd);

    ASSERT_EQ(track.windows.size(), 1u);
    ASSERT_NE(track.windows[0], nullptr);
    // The scan counts the files it found; nothing is added after a stop.
    ASSERT_EQ(track.counts.size(), 1u);
    EXPECT_EQ(track.counts[0].find('/'), std::string::npos) << track.counts[0];
    EXPECT_EQ(track.GetMediaCount(), 0);
    EXPECT_FALSE(StDialogHandler::IsRunning());
    EXPECT_FALSE(CEngineHost::sSetDirty);
    EXPECT_FALSE(UModalScript::HasAnswers());
}

TEST_F(TrackProgress, AScanThatEndsGoesOnAddingInTheSameWindow)
{
    for (int i = 0; i < 200; ++i)
        WritePicture(mFolder, "pics/" + std::to_string(i) + ".bmp");
    FSSpec folder;
    ASSERT_EQ(FSpFromPath(mFolder / "pics", folder), noErr);
    const ScanClock clock;
    ScanningTrack track(mApp.get());
    track.AddFromFolder(folder, CImageTrack::kAtEnd);

    EXPECT_EQ(track.GetMediaCount(), 200);
    ASSERT_EQ(track.windows.size(), 2u);
    EXPECT_EQ(track.windows[0], track.windows[1]);
    // Steps of the scan (a count), then one step per file added ("i/200").
    ASSERT_GT(track.counts.size(), 200u);
    EXPECT_EQ(track.counts.front().find('/'), std::string::npos);
    EXPECT_EQ(track.counts.back(), "200/200");
    EXPECT_FALSE(StDialogHandler::IsRunning());
}
