/*
 * Plays notes through the allocator and measures how loud the fixture's mix becomes, so the tests
 * judge sound by its level and not by its waveform. The fixture opens an allocator for each test,
 * NewChannel supplies a channel with an instrument, and LevelOver runs the clock and returns the
 * loudness of what was mixed meanwhile. The last test stands apart and checks the commands of a
 * plain sound channel, without the mix.
 */
#include "PlaybackFixture.h"

#include "media/NoteAllocator.h"
#include "media/NoteAllocatorObject.h"
#include "media/SndChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The allocator lives inside the base fixture's lifetime: opened after its SetUp and closed before
// its TearDown. A failed ASSERT in SetUp skips the test body.
class Notes : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        ASSERT_EQ(OpenADefaultComponent(kNoteAllocatorComponentType, 0, &mAllocator), noErr);
        ASSERT_NE(mAllocator, nullptr);
    }
    void TearDown() override
    {
        CloseComponent(mAllocator);
        PlaybackFixture::TearDown();
    }

    // The tone must be filled in before the channel is requested. If the request fails, the test
    // is marked as failed and the null channel is returned.
    NoteChannel NewChannel(SInt32 instrument)
    {
        NoteRequest request;
        request.info.polyphony = 2;
        request.info.typicalPolyphony = kFixed1;
        NAStuffToneDescription(mAllocator, instrument, &request.tone);
        NoteChannel channel = nullptr;
        EXPECT_EQ(NANewNoteChannel(mAllocator, &request, &channel), noErr);
        return channel;
    }

    // The level of the mix over the next ticks.
    double LevelOver(int ticks)
    {
        // The mix holds interleaved samples, so dividing by the channel count gives frames. The
        // start is taken before the ticks, which leaves earlier sound out of the level.
        const std::size_t from = Mix().size() / kMixChannels;
        for (int i = 0; i < ticks; ++i)
            Tick();
        return Rms(from, Mix().size() / kMixChannels);
    }

    NoteAllocator mAllocator = nullptr;
};

} // namespace

TEST_F(Notes, ToneDescriptionsCarryTheGeneralMidiNames)
{
    const struct {
        // Melodic instruments are numbered 1 to 128, and drum kits lie above 16384: 16409 is 16384
        // + 25.
        SInt32 number;
        const char* name;
    } cases[] = {
        {1, "Acoustic Grand Piano"}, {39, "Synth Bass 1"},   {49, "String Ensemble 1"},
        {128, "Gunshot"},            {16385, "Standard Kit"}, {16409, "Electronic Kit"},
    };
    for (const auto& c : cases) {
        ToneDescription tone;
        ASSERT_EQ(NAStuffToneDescription(mAllocator, c.number, &tone), noErr) << c.number;
        EXPECT_EQ(tone.instrumentName.ToString(), c.name);
        EXPECT_EQ(tone.instrumentNumber, c.number);
        EXPECT_EQ(tone.gmNumber, c.number);
    }
    ToneDescription tone;
    // The numbers lie next to the valid ranges; 16513 is 16384 + 129, one past the last kit
    // number.
    for (SInt32 bad : {0, 129, 16383, 16513, -1})
        EXPECT_EQ(NAStuffToneDescription(mAllocator, bad, &tone), paramErr) << bad;
    const std::vector<SInt32> instruments = mAllocator->Instruments();
    EXPECT_EQ(instruments.front(), 1);
    EXPECT_TRUE(std::find(instruments.begin(), instruments.end(), 128) != instruments.end());
    EXPECT_TRUE(std::find(instruments.begin(), instruments.end(), 16385) != instruments.end())
        << "the SoundFont's standard drum kit";
}

TEST_F(Notes, NotesSoundInTheMixAndStop)
{
    NoteChannel piano = NewChannel(1);
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(NASetNoteChannelVolume(mAllocator, piano, kFixed1), noErr);
    // Proves that the levels measured later come from the notes and not from something already in
    // the mix.
    EXPECT_LT(LevelOver(6), 1e-6) << "silent before a note";
    ASSERT_EQ(NAPlayNote(mAllocator, piano, 60, 100), noErr);
    EXPECT_GT(LevelOver(12), 0.01);
    // A velocity of 0 ends the note instead of striking it again.
    ASSERT_EQ(NAPlayNote(mAllocator, piano, 60, 0), noErr);
    // Lets two seconds go by for the release and the reverb; the level itself is not needed.
    LevelOver(120);
    EXPECT_LT(LevelOver(6), 0.001) << "the note and its reverb have died away";
    EXPECT_EQ(mAllocator->SoundingVoices(), 0);

    // The volume controller silences a channel; an instrument change keeps playing.
    ASSERT_EQ(NASetInstrumentNumber(mAllocator, piano, 49), noErr);
    // The refused number leaves the channel usable, as the notes below show.
    EXPECT_EQ(NASetInstrumentNumber(mAllocator, piano, 200), paramErr);
    ASSERT_EQ(NASetController(mAllocator, piano, kControllerVolume, 0), noErr);
    // Struck while the volume is 0, and still held when the controller goes up again.
    NAPlayNote(mAllocator, piano, 64, 110);
    EXPECT_LT(LevelOver(12), 1e-4);
    // The controller value has its whole part in the upper byte, so 0x7F00 is 127. The sound
    // returns without a new note, so the volume acts on notes already playing.
    ASSERT_EQ(NASetController(mAllocator, piano, kControllerVolume, 0x7F00), noErr);
    EXPECT_GT(LevelOver(12), 0.01);
    NAPlayNote(mAllocator, piano, 64, 0);

    // A drum kit plays its sounds.
    NoteChannel drums = NewChannel(16385);
    ASSERT_NE(drums, nullptr);
    // Waits two seconds for the strings to fade, or their tail could pass for the drum.
    LevelOver(120);
    NAPlayNote(mAllocator, drums, 38, 120);
    EXPECT_GT(LevelOver(6), 0.01);
    EXPECT_EQ(NADisposeNoteChannel(mAllocator, drums), noErr);
    EXPECT_EQ(NAPlayNote(mAllocator, drums, 38, 120), paramErr) << "a disposed channel";
}

TEST_F(Notes, ChannelsRunOutAtSixteen)
{
    std::vector<NoteChannel> channels;
    // Takes every channel there is, each with a different instrument.
    for (int i = 0; i < NoteAllocatorObject::kChannels; ++i)
        channels.push_back(NewChannel(1 + i));
    NoteRequest request;
    NoteChannel extra = nullptr;
    // With none left the call fails and leaves the caller's null channel as it was.
    EXPECT_EQ(NANewNoteChannel(mAllocator, &request, &extra), noteChannelNotAllocatedErr);
    EXPECT_EQ(extra, nullptr);
    ASSERT_EQ(NADisposeNoteChannel(mAllocator, channels[3]), noErr);
    // Giving back any one channel, here the fourth, is enough for the next request to succeed.
    EXPECT_EQ(NANewNoteChannel(mAllocator, &request, &extra), noErr);
    EXPECT_NE(extra, nullptr);
    // 200 is above the highest MIDI pitch, 127, and too small for the fractional form, where 60 <<
    // 8 is 15360 and means pitch 60 exactly.
    EXPECT_EQ(NAPlayNote(mAllocator, extra, 200, 100), paramErr);
    EXPECT_EQ(NAPlayNote(mAllocator, extra, 60 << 8, 100), noErr) << "a fractional pitch";
}

TEST(SoundChannels, AreOpenedSilencedAndDisposed)
{
    SndChannelPtr channel = nullptr;
    ASSERT_EQ(SndNewChannel(&channel, sampledSynth, 0, nullptr), noErr);
    ASSERT_NE(channel, nullptr);
    SndCommand command;
    command.cmd = quietCmd;
    EXPECT_EQ(SndDoImmediate(channel, &command), noErr);
    command.cmd = flushCmd;
    EXPECT_EQ(SndDoImmediate(channel, &command), noErr);
    // Both commands were accepted, but only the quiet one is counted.
    EXPECT_EQ(channel->QuietCount(), 1u);
    command.cmd = 81; // a command these channels do not take
    EXPECT_EQ(SndDoImmediate(channel, &command), badChannel);
    EXPECT_EQ(SndDisposeChannel(channel, true), noErr);
    SndChannelPtr other = nullptr;
    // An unknown synthesizer number is refused, and the caller's pointer stays null.
    EXPECT_EQ(SndNewChannel(&other, 7, 0, nullptr), badChannel);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(SndDoImmediate(nullptr, &command), badChannel);
}
