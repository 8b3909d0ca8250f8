// Show sound and background music without a sound device: tone files heard through the mix
// at their length and level, blocking sounds that end at their end or at Escape, transition
// sounds found only among the Sounds folder's files, music that wraps its list or loops one
// file, and missing, damaged or unreadable files left out with a line in the show's log.
#include "tests/engine/SoundTestSupport.h"
#include "tests/engine/TestHost.h"

#include "engine/CImageTrack.h"
#include "engine/ShowOptions.h"
#include "events/KeyCodes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr SInt16 kMusicFiles = 2;

// The slide set as the show drives its music: from entry 1, with the list's count.
class ShowTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;
    OSErr BeginMusic(SInt16 count)
    {
        mMusicIndex = 1;
        mMusicCount = count;
        return PlayBGM();
    }
    Movie Music() const { return mMusicMovie; }
    SInt16 MusicIndex() const { return mMusicIndex; }
    bool HasAudioCD() const { return mAudioCD != nullptr; }
};

class ShowSound : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        std::filesystem::create_directories(mFolder / "Sounds");
        setenv("SLIDARA_SOUNDS", (mFolder / "Sounds").c_str(), 1);
        mHost.GetShowOptions()->musicSource = kMusicFiles;
    }
    void TearDown() override
    {
        unsetenv("SLIDARA_SOUNDS");
        SoundFixture::TearDown();
    }

    // The event loop while the music plays: a tick of sound, then the slide set's turn. The
    // music index of every tick is noted.
    void RunMusic(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            Tick();
            mTrack.SpendTime(EventRecord{});
            mIndexPerTick.push_back(mTrack.MusicIndex());
        }
    }
    // The indices in the order they played, each once per turn.
    std::vector<SInt16> IndexRuns() const
    {
        std::vector<SInt16> runs;
        for (SInt16 i : mIndexPerTick)
            if (runs.empty() || runs.back() != i)
                runs.push_back(i);
        return runs;
    }
    // Ticks a blocking call took.
    template <typename F>
    UInt32 TicksOf(F&& call)
    {
        const UInt32 start = Now();
        call();
        return Now() - start;
    }
    void AddMusic(const FSSpec& file) { mHost.GetBGMList()->Append(file); }
    FSSpec Damaged(const std::string& name)
    {
        FSSpec spec;
        EXPECT_EQ(FSpFromPath(mFolder.Write(name, std::string(3000, '\x5A')), spec), noErr);
        return spec;
    }
    FSSpec Missing(const std::string& name)
    {
        FSSpec spec;
        FSpFromPath(mFolder / name, spec); // fnfErr, with the file named all the same
        return spec;
    }
    bool LogHas(const std::string& part) const
    {
        const auto lines = CShowLog::GetLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    }

    TempFolder mFolder;
    TestHost mHost;
    ShowTrack mTrack{&mHost};
    std::vector<SInt16> mIndexPerTick;
};

} // namespace

TEST_F(ShowSound, ToneFilesPlayToTheirEndAtTheirLevel)
{
    struct Case {
        const char* name;
        const char* codec;
        double lengthSlack; // seconds the codec may add or take at the ends
        double levelSlack;  // what the lossy codecs change in the level
    };
    const Case cases[] = {
        {"tone.wav", "pcm_s16le", 0.002, 0.002},
        {"tone.mp3", "libmp3lame", 0.03, 0.025},
        {"tone.ogg", "libvorbis", 0.03, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mMix.clear();
        const FSSpec tone = MakeTone(mFolder, c.name, c.codec, 1.0);
        const UInt32 ticks = TicksOf([&] { mTrack.PlayAudioFile(tone); });
        EXPECT_NEAR(double(ticks), 60.0, 3.0) << "the call returns when the sound has been heard";
        EXPECT_NEAR(double(SoundingFrames()) / kMixRate, 1.0, c.lengthSlack);
        // 0.5 amplitude: 0.354 root mean square.
        EXPECT_NEAR(Rms(kMixRate / 10, kMixRate * 9 / 10), 0.3536, c.levelSlack);
    }
    EXPECT_TRUE(CShowLog::GetLines().empty());
}

TEST_F(ShowSound, EscapeEndsABlockingSoundAndTheNextWhileItIsHeld)
{
    const FSSpec tone = MakeTone(mFolder, "long.wav", "pcm_s16le", 1.0);
    UScriptedInput::At(Now() + 20, [] { UScriptedInput::PressKey(kKeyEscape); });
    EXPECT_NEAR(double(TicksOf([&] { mTrack.PlayAudioFile(tone); })), 20.0, 1.0);
    // Escape still down: the sound that follows starts and stops at once.
    EXPECT_LE(TicksOf([&] { mTrack.PlayAudioFile(tone); }), 1u);
    UScriptedInput::ReleaseKey(kKeyEscape);
    EXPECT_NEAR(double(TicksOf([&] { mTrack.PlayAudioFile(tone); })), 60.0, 3.0);

    // A slide's audio file plays the same way.
    CImageMedia slide(true);
    FSSpec file = tone;
    slide.SetAudioFile(file);
    EXPECT_NEAR(double(TicksOf([&] { mTrack.PlayAudioFile(&slide); })), 60.0, 3.0);
}

TEST_F(ShowSound, TransitionSoundsAreOnlyTheSoundsFolderFiles)
{
    MakeTone(mFolder, "Sounds/bell.oga", "libvorbis", 0.5);
    const FSSpec outside = MakeTone(mFolder, "secret.wav", "pcm_s16le", 0.5);
    (void)outside;
    EXPECT_NEAR(double(TicksOf([&] { mTrack.PlaySnd(Str255("bell.oga")); })), 30.0, 3.0);

    const char* notThere[] = {"../secret.wav", "Sounds/bell.oga", "/etc/passwd", "missing.oga"};
    for (const char* name : notThere) {
        SCOPED_TRACE(name);
        CShowLog::Clear();
        EXPECT_EQ(TicksOf([&] { mTrack.PlaySnd(Str255(name)); }), 0u);
        EXPECT_TRUE(LogHas(name)) << "the show's log names the sound it left out";
    }
    CShowLog::Clear();
    mTrack.PlaySnd(Str255(""));
    EXPECT_TRUE(CShowLog::GetLines().empty()) << "no sound chosen is nothing to tell";
}

TEST_F(ShowSound, MusicWrapsTheList)
{
    // Constant levels, so that the file playing can be told from the mix.
    AddMusic(MakeTone(mFolder, "one.wav", "pcm_s16le", 0.5, "0.1"));
    AddMusic(MakeTone(mFolder, "two.wav", "pcm_s16le", 0.5, "0.2"));
    AddMusic(MakeTone(mFolder, "three.wav", "pcm_s16le", 0.5, "0.3"));
    ASSERT_EQ(mTrack.BeginMusic(3), noErr);
    EXPECT_TRUE(mTrack.IsRepeating()) << "the event loop gives the music its steps";
    RunMusic(160);
    const std::vector<SInt16> runs = IndexRuns();
    ASSERT_GE(runs.size(), 5u);
    EXPECT_EQ(std::vector<SInt16>(runs.begin(), runs.begin() + 5), (std::vector<SInt16>{1, 2, 3, 1, 2}));
    // In the middle of each half second, the level of the file that plays.
    for (int file = 0; file < 5; ++file) {
        const std::size_t middle = std::size_t((file * 30 + 15) * kFramesPerTick);
        EXPECT_NEAR(LevelAt(middle), 0.1 * (file % 3 + 1), 0.002) << "file " << file;
    }
    mTrack.StopBGM();
    EXPECT_EQ(mTrack.Music(), nullptr);
    EXPECT_FALSE(mTrack.IsRepeating());

    mTrack.StopBGM();
}

// A list of one file loops it: the same movie plays on from its start, with not one frame of
// silence between the passes, however the file is encoded.
TEST_F(ShowSound, MusicOfOneFileLoopsWithoutAPause)
{
    struct Case {
        const char* name;
        const char* codec;
    };
    const Case cases[] = {{"loop.wav", "pcm_s16le"}, {"loop.ogg", "libvorbis"}, {"loop44.mp3", "libmp3lame"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mHost.GetBGMList()->Clear();
        AddMusic(MakeTone(mFolder, c.name, c.codec, 0.5, "0.25"));
        ASSERT_EQ(mTrack.BeginMusic(1), noErr);
        const Movie movie = mTrack.Music();
        mMix.clear();
        RunMusic(100);
        EXPECT_EQ(mTrack.Music(), movie);
        EXPECT_LT(GetMovieTime(movie), GetMovieDuration(movie)) << "its time runs within the file";
        // From the first frame heard to the end of the 100 ticks, three passes and more.
        std::size_t first = 0;
        while (first < MixFrames() && LevelAt(first) < 0.1f)
            ++first;
        std::size_t gap = 0;
        std::size_t longest = 0;
        for (std::size_t i = first; i < MixFrames(); ++i) {
            gap = LevelAt(i) < 0.1f ? gap + 1 : 0;
            longest = std::max(longest, gap);
        }
        EXPECT_LT(first, std::size_t(kFramesPerTick) * 3) << "it starts at once";
        EXPECT_EQ(longest, 0u) << "frames of silence in a row";
        mTrack.StopBGM();
    }
}

// From one file of the list to the next the music goes on as one sound: the next file is
// opened and decoded while the one before plays, and its first frame follows that one's last in
// the mix, however the files are encoded. The file that follows keeps its own time meanwhile.
TEST_F(ShowSound, MusicGoesFromFileToFileWithoutAPause)
{
    struct Case {
        const char* codec;
        const char* extension;
    };
    const Case cases[] = {{"pcm_s16le", ".wav"}, {"libvorbis", ".ogg"}, {"libmp3lame", ".mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        mHost.GetBGMList()->Clear();
        AddMusic(MakeTone(mFolder, std::string("low") + c.extension, c.codec, 0.5, "0.25"));
        AddMusic(MakeTone(mFolder, std::string("high") + c.extension, c.codec, 0.5, "0.5"));
        ASSERT_EQ(mTrack.BeginMusic(2), noErr);
        mMix.clear();
        mIndexPerTick.clear();
        // 100 ticks: three changes of file.
        RunMusic(100);
        const std::vector<SInt16> runs = IndexRuns();
        ASSERT_GE(runs.size(), 4u);
        EXPECT_EQ(std::vector<SInt16>(runs.begin(), runs.begin() + 4), (std::vector<SInt16>{1, 2, 1, 2}));
        EXPECT_LT(GetMovieTime(mTrack.Music()), GetMovieDuration(mTrack.Music()));
        std::size_t first = 0;
        while (first < MixFrames() && LevelAt(first) < 0.1f)
            ++first;
        std::size_t gap = 0;
        std::size_t longest = 0;
        std::size_t changes = 0;
        for (std::size_t i = first + 1; i < MixFrames(); ++i) {
            gap = LevelAt(i) < 0.1f ? gap + 1 : 0;
            longest = std::max(longest, gap);
            changes += (LevelAt(i) > 0.375f) != (LevelAt(i - 1) > 0.375f) ? 1 : 0;
        }
        EXPECT_LT(first, std::size_t(kFramesPerTick) * 3) << "it starts at once";
        // Not even the part of a tick: only where a codec starts its sound a little late (a
        // Vorbis stream by its first block, 3 ms).
        EXPECT_LE(longest, std::size_t(kMixRate / 200)) << "frames of silence in a row";
        EXPECT_EQ(changes, 3u) << "one level for each file, from the first frame of one to the next";
        mTrack.StopBGM();
    }
}

TEST_F(ShowSound, MusicSkipsFilesThatCannotPlay)
{
    AddMusic(MakeTone(mFolder, "one.wav", "pcm_s16le", 0.5, "0.1"));
    AddMusic(Missing("gone.mp3"));
    AddMusic(Damaged("broken.ogg"));
    AddMusic(MakeTone(mFolder, "four.wav", "pcm_s16le", 0.5, "0.4"));
    ASSERT_EQ(mTrack.BeginMusic(4), noErr);
    RunMusic(100);
    const std::vector<SInt16> runs = IndexRuns();
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(std::vector<SInt16>(runs.begin(), runs.begin() + 3), (std::vector<SInt16>{1, 4, 1}));
    EXPECT_TRUE(LogHas("gone.mp3"));
    EXPECT_TRUE(LogHas("broken.ogg"));
    mTrack.StopBGM();

    // When no file plays, the music ends; the show goes on without it.
    mHost.GetBGMList()->Clear();
    AddMusic(Missing("gone.mp3"));
    AddMusic(Damaged("broken.ogg"));
    EXPECT_NE(mTrack.BeginMusic(2), noErr);
    EXPECT_EQ(mTrack.Music(), nullptr);
    EXPECT_FALSE(mTrack.IsRepeating());
    RunMusic(5);

    // An empty list plays nothing and is no error.
    mHost.GetBGMList()->Clear();
    EXPECT_EQ(mTrack.BeginMusic(0), noErr);
    EXPECT_EQ(mTrack.Music(), nullptr);
}

TEST_F(ShowSound, TheAudioCDSourcePlaysNothing)
{
    AddMusic(MakeTone(mFolder, "one.wav", "pcm_s16le", 0.5, "0.1"));
    mHost.GetShowOptions()->musicSource = 1;
    EXPECT_EQ(mTrack.BeginMusic(1), noErr);
    EXPECT_TRUE(mTrack.HasAudioCD());
    EXPECT_EQ(mTrack.Music(), nullptr);
    RunMusic(10);
    EXPECT_LT(Rms(0, MixFrames()), 1e-6);
    mTrack.StopBGM();
    EXPECT_FALSE(mTrack.HasAudioCD());
}

TEST_F(ShowSound, MissingDamagedAndUnreadableSoundsAreSkippedWithALogLine)
{
    struct Case {
        const char* name;
        FSSpec file;
        const char* reason;
    };
    const FSSpec unreadable = MakeTone(mFolder, "locked.wav", "pcm_s16le", 0.5);
    const auto lockedPath = mFolder / "locked.wav";
    chmod(lockedPath.c_str(), 0);
    std::vector<Case> cases = {
        {"gone.wav", Missing("gone.wav"), "is not there"},
        {"noise.mp3", Damaged("noise.mp3"), "damaged"},
    };
    // Whoever may read every file (root) cannot be shown an unreadable one.
    if (access(lockedPath.c_str(), R_OK) != 0)
        cases.push_back({"locked.wav", unreadable, "cannot be read"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShowLog::Clear();
        EXPECT_EQ(TicksOf([&] { mTrack.PlayAudioFile(c.file); }), 0u);
        ASSERT_EQ(CShowLog::GetLines().size(), 1u);
        EXPECT_TRUE(LogHas(c.name));
        EXPECT_TRUE(LogHas(c.reason)) << CShowLog::GetLines().front();
    }
    chmod(lockedPath.c_str(), 0644);

    // A file cut short plays what it has and ends.
    const FSSpec whole = MakeTone(mFolder, "whole.wav", "pcm_s16le", 1.0);
    std::vector<unsigned char> bytes = ReadAllBytes(mFolder / "whole.wav");
    bytes.resize(bytes.size() / 3);
    FSSpec cut;
    ASSERT_EQ(FSpFromPath(mFolder.Write("cut.wav", bytes), cut), noErr);
    EXPECT_LT(TicksOf([&] { mTrack.PlayAudioFile(cut); }), 40u);
    (void)whole;
}
