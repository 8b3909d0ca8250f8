// The Chromatone player without a sound device: the scale tables, pixels turned into the notes
// and velocities of the table (every scale of the popup), silence on black and white, the
// tolerance, settings brought into their ranges, the task as the only one to play notes
// while it runs, and no note left sounding once it ends.
#include "tests/engine/SoundTestSupport.h"
#include "tests/engine/TestHost.h"

#include "engine/CChromatone.h"
#include "engine/CImageTrack.h"
#include "media/NoteAllocatorObject.h"
#include "media/TimeManager.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "toolbox/ByteOrder.h"

#include <memory>

namespace {

// The pixel value (0 to 255) whose 16-bit component gives that colour level (0 to 127).
UInt8 ForLevel(int level)
{
    return UInt8(2 * level);
}

class Chromatone : public SoundFixture {
protected:
    // Long enough for the instruments' release after their notes end.
    static constexpr int kReleaseTicks = 360;

    void SetUp() override
    {
        SoundFixture::SetUp();
        ASSERT_EQ(OpenApplicationResFile(mResRef), noErr) << "the application's resource file is built";
        mPlayer = std::make_unique<CChromatone>();
        ASSERT_TRUE(mPlayer->IsAllocatorReady()) << "the General MIDI SoundFont is installed";
        mPlayer->SetHotRect(Rect{0, 0, 16, 16});
        mWorld = std::make_unique<LGWorld>(Rect{0, 0, 32, 32});
        mWorld->BeginDrawing();
    }
    void TearDown() override
    {
        mWorld.reset();
        mPlayer.reset();
        CloseResFile(mResRef);
        SoundFixture::TearDown();
    }

    // The mouse over a pixel of that colour (8 bits a component), and the player's look at it.
    void Look(UInt8 red, UInt8 green, UInt8 blue)
    {
        const RGBColor color{UInt16(red * 0x101), UInt16(green * 0x101), UInt16(blue * 0x101)};
        SetCPixel(4, 4, &color);
        UScriptedInput::MoveMouse(Point{4, 4});
        mPlayer->GetChromaPoint();
    }
    void LookOutside()
    {
        UScriptedInput::MoveMouse(Point{20, 20});
        mPlayer->GetChromaPoint();
    }
    static std::array<SInt32, 3> Notes()
    {
        return {CChromatone::GetNote(CChromatone::kRed), CChromatone::GetNote(CChromatone::kGreen),
                CChromatone::GetNote(CChromatone::kBlue)};
    }
    static std::array<SInt32, 3> Played()
    {
        return {CChromatone::GetPlayedNote(CChromatone::kRed), CChromatone::GetPlayedNote(CChromatone::kGreen),
                CChromatone::GetPlayedNote(CChromatone::kBlue)};
    }
    // One period of the task, run here rather than on the Time Manager's thread.
    void RunTask()
    {
        TMTask task;
        CChromatone::ChromaTask(&task);
    }
    // The task's runs in one period of the player, on the Time Manager's thread.
    static void RunsOfOnePeriod() { TestTimeManager::Advance(CChromatone::GetMasterDelay()); }
    int SoundingVoicesAfter(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            Tick();
        return CChromatone::GetNoteAllocator()->SoundingVoices();
    }
    void UseSet(SInt32 scale, SInt32 key, SInt32 tolerance = 0, SInt32 sensitivity = 20)
    {
        ChromatoneSet set;
        CChromatone::InitChromatoneSet(set);
        set.scale = scale;
        set.key = key;
        set.tolerance = tolerance;
        set.sensitivity = sensitivity;
        mPlayer->UseChromatoneSet(set);
    }

    // The task runs when the test moves the Time Manager's clock on.
    TestTimeManager::Scope mTaskClock;
    SInt16 mResRef = 0;
    std::unique_ptr<CChromatone> mPlayer;
    std::unique_ptr<LGWorld> mWorld;
};

} // namespace

TEST_F(Chromatone, ScaleTablesComeFromTheirSources)
{
    // Built in: the stored values less 24, entry 128 repeating entry 127.
    EXPECT_EQ(CChromatone::GetScaleEntry(31, 0), -12);
    EXPECT_EQ(CChromatone::GetScaleEntry(31, 127), 77 - 24);
    EXPECT_EQ(CChromatone::GetScaleEntry(31, 128), 77 - 24);
    EXPECT_EQ(CChromatone::GetScaleEntry(36, 127), 127 - 24);
    EXPECT_EQ(CChromatone::GetScaleEntry(38, 0), -24);
    EXPECT_EQ(CChromatone::GetScaleEntry(38, 1), 2 - 24);
    EXPECT_EQ(CChromatone::GetScaleEntry(38, 124), 124 - 24);
    EXPECT_EQ(CChromatone::GetScaleEntry(38, 125), 126 - 24);
    EXPECT_EQ(CChromatone::GetScaleEntry(38, 128), 126 - 24);
    // Computed: a semitone every two levels.
    EXPECT_EQ(CChromatone::GetScaleEntry(39, 0), 0);
    EXPECT_EQ(CChromatone::GetScaleEntry(39, 1), 12);
    EXPECT_EQ(CChromatone::GetScaleEntry(39, 2), 12);
    EXPECT_EQ(CChromatone::GetScaleEntry(39, 127), 75);
    EXPECT_EQ(CChromatone::GetScaleEntry(39, 128), 75);
    // Row 30 is never filled.
    for (SInt32 level = 0; level < CChromatone::kScaleEntries; ++level)
        EXPECT_EQ(CChromatone::GetScaleEntry(30, level), 0);

    // 'Csng' 22222: record r's 32 notes, each over four levels, 36 below the note.
    const Handle scales = GetResource('Csng', 22222);
    ASSERT_NE(scales, nullptr);
    ASSERT_EQ(scales->bytes.size(), 2046u);
    for (SInt32 row : {0, 17, 29}) {
        const UInt8* record = scales->bytes.data() + row * 66;
        EXPECT_EQ(CChromatone::GetScaleEntry(row, 0), 0);
        for (SInt32 k = 0; k < 32; ++k)
            for (SInt32 i = 1; i <= 4; ++i)
                ASSERT_EQ(CChromatone::GetScaleEntry(row, 4 * k + i), LoadS16(record + 2 * (k + 1)) - 36)
                    << "row " << row << " note " << k;
    }
    // 'ChMd' 5000: its 128 values as they are.
    const Handle mode = GetResource('ChMd', 5000);
    ASSERT_NE(mode, nullptr);
    for (SInt32 level = 0; level < 128; ++level)
        ASSERT_EQ(CChromatone::GetScaleEntry(40, level), LoadS16(mode->bytes.data() + 2 * level)) << level;
    EXPECT_EQ(CChromatone::GetScaleEntry(40, 128), CChromatone::GetScaleEntry(40, 127));
}

TEST_F(Chromatone, RedGreenAndBluePixelsPlayTheNotesOfTheTable)
{
    // A full level (127) of one colour in every scale of the popup: the table's entry, 24 and
    // 12 above it, the key added, folded into 24 to 108. The other two colours are at level 0.
    struct Case {
        SInt32 scale;
        SInt32 key;
        SInt32 full; // the note of level 127
        SInt32 zero; // the note of level 0
    };
    const Case cases[] = {
        {31, 0, 89, 24},  {32, 0, 100, 24}, {33, 0, 99, 24},  {34, 0, 103, 24}, {35, 0, 102, 24},
        {36, 0, 103, 24}, {37, 0, 94, 24},  {38, 0, 102, 24}, {39, 0, 99, 36},  {0, 0, 97, 36},
        {17, 0, 89, 36},  {32, 7, 107, 31}, {33, 11, 98, 35}, {31, 11, 100, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " key " + std::to_string(c.key));
        UseSet(c.scale, c.key);
        Look(255, 0, 0);
        EXPECT_EQ(Notes(), (std::array<SInt32, 3>{c.full, c.zero, c.zero}));
        EXPECT_GE(CChromatone::GetVelocity(CChromatone::kRed), 91);
        EXPECT_LE(CChromatone::GetVelocity(CChromatone::kRed), 110);
        EXPECT_EQ(CChromatone::GetVelocity(CChromatone::kGreen), 0) << "level 0 is not heard";
        Look(0, 255, 0);
        EXPECT_EQ(Notes(), (std::array<SInt32, 3>{c.zero, c.full, c.zero}));
        Look(0, 0, 255);
        EXPECT_EQ(Notes(), (std::array<SInt32, 3>{c.zero, c.zero, c.full}));
        EXPECT_EQ(CChromatone::GetVelocity(CChromatone::kRed), 0);
        EXPECT_GE(CChromatone::GetVelocity(CChromatone::kBlue), 91);
        // The task plays what was worked out.
        RunTask();
        EXPECT_EQ(Played(), Notes());
    }
    // A component of 0x01FF is level 0: no velocity.
    UseSet(31, 0);
    Look(1, 128, 128);
    EXPECT_EQ(CChromatone::GetVelocity(CChromatone::kRed), 0);
}

TEST_F(Chromatone, BlackAndWhiteAreSilentAndTheMouseOutsideStopsTheNotes)
{
    UseSet(39, 0);
    Look(ForLevel(64), ForLevel(64), ForLevel(64));
    RunTask();
    EXPECT_EQ(Played(), (std::array<SInt32, 3>{79, 79, 79})) << "mid grey plays three notes";
    Look(255, 255, 255);
    EXPECT_EQ(Played(), (std::array<SInt32, 3>{0, 0, 0})) << "white stops them";
    RunTask();
    EXPECT_EQ(Played(), (std::array<SInt32, 3>{0, 0, 0})) << "and plays none";
    Look(ForLevel(64), ForLevel(64), ForLevel(64));
    RunTask();
    Look(0, 0, 0);
    RunTask();
    EXPECT_EQ(Played(), (std::array<SInt32, 3>{0, 0, 0})) << "black too";

    Look(ForLevel(64), ForLevel(20), ForLevel(100));
    RunTask();
    EXPECT_NE(Played()[0], 0);
    LookOutside();
    RunTask();
    EXPECT_EQ(Played(), (std::array<SInt32, 3>{0, 0, 0}));
    Look(ForLevel(64), ForLevel(20), ForLevel(100));
    RunTask();
    EXPECT_NE(Played()[0], 0) << "back inside, it plays again";
}

TEST_F(Chromatone, ANoteIsKeptWhileItsLevelStaysWithinTheTolerance)
{
    // Row 39 changes the note every two levels; tolerance 10 counts in half levels.
    UseSet(39, 0, 10);
    const struct {
        int level;
        SInt32 played;
    } steps[] = {{40, 67}, {44, 67}, {46, 70}, {42, 70}, {41, 68}};
    for (const auto& step : steps) {
        Look(ForLevel(step.level), ForLevel(10), ForLevel(10));
        RunTask();
        EXPECT_EQ(Played()[0], step.played) << "level " << step.level;
    }
}

TEST_F(Chromatone, SettingsAreBroughtIntoTheirRanges)
{
    struct Case {
        ChromatoneSet in;
        ChromatoneSet out;
    };
    const Case cases[] = {
        {{1, 49, 39, 20, 0, 0, 31}, {1, 49, 39, 20, 0, 0, 31}},
        {{128, 16384, 16512, 100, 100, 11, 40}, {128, 16384, 16512, 100, 100, 11, 40}},
        {{1, 49, 39, 300, 300, 0, 31}, {1, 49, 39, 300, 300, 0, 31}},
        {{1, 49, 39, 499, 254, 0, 31}, {1, 49, 39, 499, 254, 0, 31}},
        {{0, 129, 16383, 0, -1, -1, -1}, {1, 49, 39, 1, -1, 0, 31}},
        {{-5, 16513, 99999, 500, 1000, 12, 41}, {1, 49, 39, 499, 1000, 11, 31}},
    };
    for (const Case& c : cases) {
        ChromatoneSet set = c.in;
        CChromatone::ClampChromatoneSet(set);
        EXPECT_EQ(set, c.out);
    }
    // And again when the player takes a set: no division by zero, no scale beyond the table.
    ChromatoneSet bad{0, 0, 0, 0, -7, 99, 1000};
    mPlayer->UseChromatoneSet(bad);
    EXPECT_EQ(CChromatone::GetMasterDelay(), 1000000);
    EXPECT_EQ(CChromatone::GetScale(), 31);
    EXPECT_EQ(CChromatone::GetKey(), 11);
    UseSet(31, 0, 0, 20);
    EXPECT_EQ(CChromatone::GetMasterDelay(), 50000) << "a task period of 47999 microseconds";
    CChromatone::UpdateSensitivity(1);
    EXPECT_EQ(CChromatone::GetMasterDelay(), 1000000);
    CChromatone::UpdateSensitivity(499);
    EXPECT_EQ(CChromatone::GetMasterDelay(), 2004) << "the fastest rate the task's period allows";
    CChromatone::UpdateSensitivity(5000);
    EXPECT_EQ(CChromatone::GetMasterDelay(), 2004);
    CChromatone::SetKey(40);
    EXPECT_EQ(CChromatone::GetKey(), 11);
    CChromatone::SetScale(-3);
    EXPECT_EQ(CChromatone::GetScale(), 31);
}

TEST_F(Chromatone, WhileTheTaskRunsItAloneEndsNotesAndNoneHangsAfterIt)
{
    UseSet(39, 0, 0, 100);
    mPlayer->StartTask();
    ASSERT_TRUE(mPlayer->IsTaskInstalled());
    Look(ForLevel(64), ForLevel(30), ForLevel(90));
    RunsOfOnePeriod();
    ASSERT_NE(CChromatone::GetPlayedNote(CChromatone::kRed), 0) << "the task plays the notes";
    EXPECT_GT(SoundingVoicesAfter(6), 0);

    // Leaving the picture asks the task to end the notes: it does at its next run.
    LookOutside();
    EXPECT_NE(CChromatone::GetPlayedNote(CChromatone::kRed), 0) << "until its next run";
    RunsOfOnePeriod();
    ASSERT_EQ(Played(), (std::array<SInt32, 3>{0, 0, 0}));
    EXPECT_EQ(SoundingVoicesAfter(kReleaseTicks), 0);

    // Ending the task ends what still sounds (the fade alone would leave it at volume 0).
    Look(ForLevel(64), ForLevel(30), ForLevel(90));
    RunsOfOnePeriod();
    ASSERT_NE(CChromatone::GetPlayedNote(CChromatone::kBlue), 0);
    mPlayer->EndTask();
    EXPECT_FALSE(mPlayer->IsTaskInstalled());
    EXPECT_EQ(Played(), (std::array<SInt32, 3>{0, 0, 0}));
    EXPECT_EQ(SoundingVoicesAfter(kReleaseTicks), 0);
    // Started again, it plays at full volume.
    mPlayer->StartTask();
    RunsOfOnePeriod();
    ASSERT_NE(CChromatone::GetPlayedNote(CChromatone::kRed), 0);
    EXPECT_GT(SoundingVoicesAfter(6), 0);
    // Deleting the player with the task running ends the task first.
    mPlayer.reset();
}

TEST_F(Chromatone, TheShowsStepLetsThePlayerReadTheColour)
{
    class ShowTrack : public CImageTrack {
    public:
        using CImageTrack::CImageTrack;
        void UseChromatone(CChromatone* player) { mChromatone = player; }
    };
    TestHost host;
    ShowTrack track(&host);
    UseSet(31, 0);
    const RGBColor red{0xFFFF, 0, 0};
    SetCPixel(4, 4, &red);
    UScriptedInput::MoveMouse(Point{4, 4});
    track.SpendTime(EventRecord{});
    EXPECT_EQ(CChromatone::GetNote(CChromatone::kRed), 0) << "no player, no look";
    track.UseChromatone(mPlayer.get());
    track.SpendTime(EventRecord{});
    EXPECT_EQ(CChromatone::GetNote(CChromatone::kRed), 89);
}
