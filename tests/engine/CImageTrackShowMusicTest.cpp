// The background music of the full-screen show, heard through the mix on the test clock: it
// goes on from file to file while the show waits and while the drawing overlay is open.
#include "tests/engine/SoundTestSupport.h"
#include "tests/engine/TestHost.h"
#include "tests/engine/TrackTestSupport.h"

#include "engine/CImageTrack.h"
#include "engine/ShowOptions.h"
#include "events/KeyCodes.h"
#include "framework/LApplication.h"
#include "framework/LOverlayWindow.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <set>

namespace {

constexpr Rect kScreen{0, 0, 120, 160};
constexpr SInt16 kMusicFiles = 2;

class ShowMusic : public SoundFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(OpenApplicationResFile(sResRef), noErr) << "the application's resource file is built";
        URegistrar::RegisterFrameworkClasses();
        CImageTrack::RegisterShowClasses();
        sApplication = new LApplication;
    }
    static void TearDownTestSuite()
    {
        delete sApplication;
        sApplication = nullptr;
        CloseResFile(sResRef);
    }
    void SetUp() override
    {
        SoundFixture::SetUp();
        UseResFile(sResRef);
        CEngineHost::sMainDeviceRect = kScreen;
        ShowOptions& options = *mHost.GetShowOptions();
        options.playMusic = true;
        options.musicSource = kMusicFiles;
        options.timeType = 1;
    }
    static void KeyAt(UInt32 tick, UInt16 key, UInt32 held)
    {
        UScriptedInput::At(tick, [key] { UScriptedInput::PressKey(key); });
        UScriptedInput::At(tick + held, [key] { UScriptedInput::ReleaseKey(key); });
    }
    // The level at the middle of each tick from `from` to `to` (ticks of the test clock).
    std::vector<float> LevelsPerTick(UInt32 from, UInt32 to) const
    {
        std::vector<float> levels;
        for (UInt32 tick = from; tick < to; ++tick)
            levels.push_back(LevelAt(std::size_t((tick - kStartTick) * kFramesPerTick + kFramesPerTick / 2)));
        return levels;
    }

    static inline SInt16 sResRef = 0;
    static inline LApplication* sApplication = nullptr;
    TempFolder mFolder;
    TestHost mHost;
};

TEST_F(ShowMusic, TheMusicGoesOnFromFileToFileWhileTheOverlayIsOpen)
{
    // Constant levels, so that the file that plays can be told from the mix.
    mHost.GetBGMList()->Append(MakeTone(mFolder, "one.wav", "pcm_s16le", 0.5, "0.1"));
    mHost.GetBGMList()->Append(MakeTone(mFolder, "two.wav", "pcm_s16le", 0.5, "0.2"));
    mHost.GetTrack()->Add1File(WritePicture(mFolder, "slide.bmp"), CImageTrack::kAtEnd);
    // The overlay is open for two seconds: four files' worth of music.
    constexpr UInt32 kOpen = kStartTick + 10;
    constexpr UInt32 kLeave = kOpen + 120;
    KeyAt(kOpen, kKeyT, 3);
    KeyAt(kLeave, kKeyR, 5);
    KeyAt(kLeave + 20, kKeyEscape, 5);
    bool overlayOpen = false;
    UScriptedInput::At(kOpen + 60, [&] {
        overlayOpen = mHost.GetTrack()->GetOverlay() != nullptr && mHost.GetTrack()->GetOverlay()->IsVisible();
    });
    mHost.GetTrack()->PlayShow(0);
    ASSERT_TRUE(overlayOpen);

    const std::vector<float> levels = LevelsPerTick(kOpen + 5, kLeave);
    int quiet = 0;
    std::set<int> heard; // the files heard, by their level in tenths
    for (float level : levels) {
        if (level < 0.05f)
            ++quiet;
        else
            heard.insert(int(level * 10 + 0.5f));
    }
    // A tick or two where one file gives way to the next.
    EXPECT_LE(quiet, 4 * 2) << "silent ticks of " << levels.size();
    EXPECT_EQ(heard, (std::set<int>{1, 2}));
}

} // namespace
