/*
 * Turns the colour of the pixel under the mouse into three notes, one each for red, green and
 * blue, and plays them from a timer task. GetChromaPoint reads the pixel, looks its levels up in a
 * scale table and leaves the notes in the one PlayerState; ChromaTask takes them from there at
 * each beat and plays those that changed. Construction fills the tables and opens the channels,
 * but nothing sounds until StartTask. EndTask fades the sound out and removes the task, which has
 * to be gone before the note channels are disposed of.
 */
#include "engine/CChromatone.h"

#include "events/Events.h"
#include "framework/InstrumentPicking.h"
#include "framework/SysBeep.h"
#include "media/SndChannel.h"
#include "quickdraw/QDDrawing.h"
#include "resources/Resources.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/QDRandom.h"
#include "toolbox/Ticks.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

// A run of equal entries in a built-in scale row.
struct Run {
    // As stored: FillBuiltInRow takes kStoredAbove off, so {12, 4} gives four levels of -12.
    SInt16 value;
    SInt16 count;
};

// The built-in rows 31 to 37 (row 38 follows a rule), as stored: 24 above the table's values.
constexpr Run kRow31[] = {
    {12, 4}, {5, 1}, {7, 1}, {12, 1}, {17, 1}, {19, 1}, {12, 1}, {19, 2}, {26, 2}, {31, 2}, {12, 2}, {19, 2},
    {28, 2}, {33, 2}, {12, 2}, {19, 2}, {29, 2}, {34, 2}, {24, 2}, {31, 2}, {43, 2}, {48, 2}, {24, 2}, {31, 2},
    {45, 2}, {50, 2}, {24, 2}, {31, 2}, {46, 2}, {51, 2}, {24, 2}, {31, 2}, {48, 2}, {53, 2}, {36, 2}, {43, 2},
    {48, 2}, {53, 2}, {36, 2}, {43, 2}, {50, 2}, {55, 2}, {36, 2}, {43, 2}, {52, 2}, {57, 2}, {48, 2}, {53, 2},
    {55, 2}, {70, 2}, {48, 2}, {55, 2}, {67, 2}, {72, 2}, {48, 2}, {55, 2}, {69, 2}, {74, 2}, {60, 2}, {55, 2},
    {70, 2}, {75, 2}, {60, 2}, {55, 2}, {72, 2}, {77, 2}
};
constexpr Run kRow32[] = {
    {0, 4}, {4, 4}, {7, 4}, {12, 3}, {16, 3}, {19, 2}, {24, 2}, {28, 2}, {31, 2}, {36, 4}, {38, 4}, {40, 4},
    {41, 4}, {43, 3}, {45, 3}, {48, 3}, {50, 3}, {52, 3}, {53, 3}, {55, 4}, {57, 3}, {59, 2}, {60, 4}, {62, 3},
    {64, 4}, {65, 3}, {67, 4}, {69, 3}, {71, 3}, {72, 4}, {74, 4}, {76, 4}, {77, 3}, {79, 4}, {81, 3}, {83, 3},
    {84, 4}, {86, 3}, {88, 3}
};
constexpr Run kRow33[] = {
    {0, 4}, {3, 4}, {7, 4}, {12, 3}, {15, 3}, {19, 2}, {24, 2}, {27, 2}, {29, 2}, {31, 3}, {32, 2}, {34, 2},
    {36, 4}, {38, 2}, {39, 4}, {41, 4}, {43, 3}, {44, 2}, {46, 2}, {48, 2}, {50, 2}, {51, 2}, {53, 2}, {55, 2},
    {56, 2}, {58, 2}, {60, 2}, {63, 2}, {65, 2}, {67, 3}, {68, 2}, {70, 3}, {72, 3}, {74, 2}, {75, 4}, {77, 2},
    {79, 4}, {80, 2}, {82, 3}, {84, 4}, {86, 2}, {87, 3}, {89, 3}, {91, 4}, {92, 2}, {94, 3}, {96, 3}, {99, 2}
};
constexpr Run kRow34[] = {
    {0, 2}, {7, 2}, {12, 2}, {14, 3}, {16, 3}, {19, 3}, {21, 3}, {24, 3}, {26, 3}, {28, 3}, {31, 3}, {33, 3},
    {36, 3}, {38, 3}, {40, 3}, {43, 3}, {45, 3}, {48, 3}, {50, 3}, {52, 3}, {55, 3}, {57, 3}, {60, 4}, {62, 4},
    {64, 4}, {67, 4}, {69, 4}, {72, 5}, {74, 5}, {76, 5}, {79, 6}, {81, 6}, {84, 5}, {86, 4}, {88, 4}, {91, 5}
};
constexpr Run kRow35[] = {
    {0, 4}, {4, 2}, {6, 1}, {7, 2}, {9, 2}, {11, 1}, {12, 2}, {14, 2}, {16, 2}, {18, 1}, {19, 2}, {21, 2},
    {23, 1}, {24, 2}, {26, 2}, {28, 2}, {30, 1}, {31, 2}, {33, 2}, {35, 1}, {36, 2}, {38, 2}, {40, 2}, {42, 1},
    {43, 2}, {45, 2}, {47, 1}, {48, 2}, {50, 2}, {52, 2}, {54, 1}, {55, 2}, {57, 2}, {59, 1}, {60, 2}, {62, 2},
    {64, 4}, {66, 4}, {67, 4}, {69, 4}, {71, 4}, {72, 4}, {74, 4}, {76, 4}, {78, 4}, {79, 4}, {81, 4}, {83, 4},
    {84, 4}, {86, 4}, {88, 4}, {90, 4}
};
constexpr Run kRow36[] = {
    {0, 9}, {12, 7}, {19, 6}, {24, 6}, {29, 6}, {31, 5}, {36, 5}, {38, 3}, {40, 4}, {43, 4}, {48, 4}, {50, 1},
    {55, 1}, {60, 1}, {62, 1}, {64, 2}, {65, 2}, {67, 2}, {70, 2}, {72, 2}, {74, 2}, {76, 2}, {77, 2}, {79, 2},
    {82, 2}, {84, 2}, {86, 2}, {88, 2}, {89, 2}, {91, 2}, {94, 2}, {96, 2}, {98, 2}, {100, 2}, {101, 2},
    {103, 2}, {106, 2}, {108, 2}, {110, 2}, {112, 2}, {113, 2}, {115, 2}, {118, 2}, {120, 2}, {122, 2},
    {124, 2}, {125, 2}, {127, 1}
};
constexpr Run kRow37[] = {
    {0, 3}, {7, 4}, {10, 2}, {12, 2}, {16, 4}, {19, 4}, {22, 2}, {24, 4}, {28, 4}, {31, 4}, {34, 4}, {36, 2},
    {38, 2}, {39, 2}, {40, 2}, {41, 2}, {43, 2}, {45, 2}, {46, 2}, {48, 2}, {50, 2}, {51, 2}, {52, 2}, {53, 2},
    {55, 2}, {57, 1}, {58, 3}, {60, 4}, {62, 4}, {63, 4}, {64, 4}, {65, 4}, {67, 4}, {69, 4}, {70, 4}, {72, 4},
    {74, 4}, {75, 5}, {76, 4}, {77, 3}, {79, 3}, {81, 3}, {82, 1}
};

constexpr SInt32 kStoredAbove = 24;
constexpr SInt32 kBuiltInFirstRow = 31;
constexpr SInt32 kWholeToneRow = 38;
constexpr SInt32 kStepRow = 39;
constexpr SInt32 kModeRow = 40;
constexpr SInt32 kDefaultScale = 31;
// A 16-bit colour component shifted right by 9 gives a level of 0 to 127.
constexpr SInt32 kLevels = 128;

// The scales of the application's resources: 'Csng' 22222 holds 31 records of 33 s16, the 32
// notes of a scale after a first word; 'ChMd' 5000 holds one row of 128 entries.
constexpr ResType kNoteScalesType = 'Csng';
constexpr ResIDT kNoteScalesID = 22222;
constexpr std::size_t kNoteScaleRecordSize = 33 * 2;
constexpr SInt32 kNoteScaleRows = 30;
constexpr SInt32 kNotesPerScale = 32;
constexpr SInt32 kNoteScaleBelow = 36;
constexpr ResType kModeScaleType = 'ChMd';
constexpr ResIDT kModeScaleID = 5000;

constexpr SInt32 kDefaultBaseOffset = 24;
constexpr SInt32 kDefaultChannelOffset = 12;
constexpr SInt32 kDefaultChannelVolume = 9;
constexpr SInt32 kVolumeMultiplier = 3276;
constexpr SInt32 kEventDelay = 2000; // microseconds
// One above kEventDelay, so that the count ChromaTask primes, 2000 - delay + 1, is never above 0:
// the Time Manager reads a positive count as milliseconds and a negative one as microseconds.
constexpr SInt32 kMinMasterDelay = 2001;
constexpr SInt32 kMicrosecondsPerMinute = 60000000;
constexpr SInt32 kInitialRate = 90;  // per minute: a note change each 2/3 s until a set is used
constexpr SInt16 kSoundChannels = 4;
constexpr SInt16 kVelocitySpread = 20;
constexpr SInt32 kVelocityBase = 90;
constexpr SInt32 kSilentAbove = 127; // a mean level this high is white
constexpr SInt32 kSilentBelow = 1;   // and this low black
constexpr SInt32 kInitialInstruments[3] = {1, 49, 39}; // red, green, blue

// A channel's state. The notes worked out from the last pixel are one word (note, velocity and
// tolerance level), so that the task always takes the three from the same pixel.
struct ChannelState {
    // Written by GetChromaPoint and read by ChromaTask, laid out by Pack.
    std::atomic<UInt32> computed{0};
    std::atomic<SInt32> instrument{0};
    std::atomic<SInt32> tolerance{0};
    std::atomic<SInt32> played{0};       // the note sounding, 0 when none
    std::atomic<SInt32> playedLevel{0};  // the tolerance level it began at
    SInt32 volume = kDefaultChannelVolume;
    SInt32 offset = kDefaultChannelOffset;
    // Null when the channel could not be had; whoever plays on it tests for that.
    NoteChannel channel = nullptr;
};

// Shared by the main code and the timer task. What changes while the task runs is atomic; the
// allocator, the channels, the volumes, the offsets and the tables are plain, as only setting up
// and closing down write them.
struct PlayerState {
    NoteAllocator allocator = nullptr;
    ChannelState channels[3];
    std::atomic<SInt32> key{0};
    std::atomic<SInt32> scale{kDefaultScale};
    std::atomic<SInt32> masterDelay{kMicrosecondsPerMinute / kInitialRate};
    std::atomic<bool> silent{false};
    std::atomic<bool> noPlay{false};
    std::atomic<bool> noteOn{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> endNotes{false}; // asked of the task: end every note it plays
    SndChannelPtr sndChannels[kSoundChannels] = {};
    SInt16 scales[CChromatone::kScaleRows][CChromatone::kScaleEntries] = {};
};

// Made at first use, and the same for every CChromatone: constructing another one resets it, so
// there should be one object at a time.
PlayerState& State()
{
    static PlayerState state;
    return state;
}

// Channel numbers run from kRed to kBlue and the array from 0; any other number gives null, which
// callers must test for.
ChannelState* Channel(SInt32 channel)
{
    if (channel < CChromatone::kRed || channel > CChromatone::kBlue)
        return nullptr;
    return &State().channels[channel - 1];
}

// The note is in the low byte, the velocity in the next and the level in the upper half: 60, 100
// and 254 give 0x00FE643C.
UInt32 Pack(SInt32 note, SInt32 velocity, SInt32 toleranceLevel)
{
    return UInt32(note & 0xFF) | UInt32(velocity & 0xFF) << 8 | UInt32(toleranceLevel & 0xFFFF) << 16;
}

// Into the played range: down by octaves while above it, then up while below it.
SInt32 FoldNote(SInt32 note)
{
    // Adding 11 rounds up to whole octaves: a note 13 above the top goes down by 24, one 12 above
    // by 12, onto the top itself.
    if (note > CChromatone::kHighestNote)
        note -= 12 * ((note - CChromatone::kHighestNote + 11) / 12);
    if (note < CChromatone::kLowestNote)
        note += 12 * ((CChromatone::kLowestNote - note + 11) / 12);
    return note;
}

template <std::size_t N>
constexpr SInt32 RunLength(const Run (&runs)[N])
{
    SInt32 total = 0;
    for (const Run& run : runs)
        total += run.count;
    return total;
}

// FillBuiltInRow relies on these sums: with fewer than 128 the last levels would stay unfilled,
// and with more it could write past the row.
static_assert(RunLength(kRow31) == kLevels && RunLength(kRow32) == kLevels && RunLength(kRow33) == kLevels
              && RunLength(kRow34) == kLevels && RunLength(kRow35) == kLevels && RunLength(kRow36) == kLevels
              && RunLength(kRow37) == kLevels);

template <std::size_t N>
void FillBuiltInRow(SInt16 (&row)[CChromatone::kScaleEntries], const Run (&runs)[N])
{
    SInt32 at = 0;
    for (const Run& run : runs)
        for (SInt16 i = 0; i < run.count; ++i)
            row[at++] = SInt16(run.value - kStoredAbove);
    // A row has an entry beyond the last level, which GetScaleEntry can reach; it repeats the last
    // one.
    row[kLevels] = row[kLevels - 1];
}

} // namespace

CChromatone::CChromatone()
{
    InitChroma();
}

CChromatone::~CChromatone()
{
    CloseChroma();
}

// Brings the shared state to its starting values, whatever an earlier object left there. A failure
// to open the allocator is kept in mAllocatorReady and does not stop the rest; the methods that
// play skip channels that are null.
void CChromatone::InitChroma()
{
    PlayerState& s = State();
    // Seeded from the clock, so that the velocities RND draws differ from run to run.
    QDRandSeed() = SInt32(GetDateTime());
    mHotRect = Rect{0, 0, 9999, 9999};
    InitChromaModes();
    for (SInt32 i = 0; i < 3; ++i) {
        ChannelState& c = s.channels[i];
        // Has to be set before InitNoteAlloc, which asks for each channel's tone by this number.
        c.instrument = kInitialInstruments[i];
        c.tolerance = 0;
        c.computed = 0;
        c.played = 0;
        c.playedLevel = 0;
        c.volume = kDefaultChannelVolume;
        c.offset = kDefaultChannelOffset;
    }
    mAllocatorReady = InitNoteAlloc();
    OpenSndChanls();
    s.key = 0;
    s.scale = kDefaultScale;
    s.masterDelay = std::max(kMicrosecondsPerMinute / kInitialRate, kMinMasterDelay);
    s.silent = false;
    s.noPlay = false;
    s.noteOn = false;
    s.endNotes = false;
    mEnabled = true;
    s.stop = false;
}

void CChromatone::InitChromaModes()
{
    PlayerState& s = State();
    // Cleared first, because the two resource readers fill nothing when their resource is missing.
    // The note scales and the semitone row start at entry 1, so their entry 0 keeps this zero;
    // GetChromaPoint gives level 0 a velocity of 0 whatever its note.
    for (auto& row : s.scales)
        std::fill(std::begin(row), std::end(row), SInt16(0));
    ReadNoteScales();
    FillBuiltInRow(s.scales[kBuiltInFirstRow], kRow31);
    FillBuiltInRow(s.scales[kBuiltInFirstRow + 1], kRow32);
    FillBuiltInRow(s.scales[kBuiltInFirstRow + 2], kRow33);
    FillBuiltInRow(s.scales[kBuiltInFirstRow + 3], kRow34);
    FillBuiltInRow(s.scales[kBuiltInFirstRow + 4], kRow35);
    FillBuiltInRow(s.scales[kBuiltInFirstRow + 5], kRow36);
    FillBuiltInRow(s.scales[kBuiltInFirstRow + 6], kRow37);
    // Whole tones: 0, then each even value twice, then the top three times.
    SInt16 (&wholeTone)[kScaleEntries] = s.scales[kWholeToneRow];
    wholeTone[0] = SInt16(0 - kStoredAbove);
    // The last pass, k = 62, fills entries 123 and 124 with 124 - 24 = 100, so the top value
    // starts at 125.
    for (SInt32 k = 1; k <= 62; ++k)
        wholeTone[2 * k - 1] = wholeTone[2 * k] = SInt16(2 * k - kStoredAbove);
    for (SInt32 at = 125; at < kLevels; ++at)
        wholeTone[at] = SInt16(126 - kStoredAbove);
    wholeTone[kLevels] = wholeTone[kLevels - 1];
    // Semitones, each over two levels.
    for (SInt32 k = 0; k < 64; ++k)
        s.scales[kStepRow][2 * k + 1] = s.scales[kStepRow][2 * k + 2] = SInt16(12 + k);
    ReadModeScale();
}

// Spreads the 32 notes of each record over the 128 levels, four levels to a note. Without the
// resource the rows stay zero.
void CChromatone::ReadNoteScales()
{
    const Handle scales = GetResource(kNoteScalesType, kNoteScalesID);
    if (scales == nullptr)
        return;
    const std::vector<UInt8>& bytes = scales->bytes;
    // Stops before a record that is cut short: 70 bytes hold one whole record of 66, so only row 0
    // is filled.
    for (SInt32 r = 0; r < kNoteScaleRows && std::size_t(r + 1) * kNoteScaleRecordSize <= bytes.size(); ++r) {
        const UInt8* record = bytes.data() + std::size_t(r) * kNoteScaleRecordSize;
        for (SInt32 k = 0; k < kNotesPerScale; ++k) {
            // The + 1 steps over the record's first word.
            const SInt16 entry = SInt16(LoadS16(record + 2 * (k + 1)) - kNoteScaleBelow);
            // Note 0 fills entries 1 to 4 and note 31 entries 125 to 128, the end of the row.
            for (SInt32 i = 1; i <= 4; ++i)
                State().scales[r][4 * k + i] = entry;
        }
    }
    ReleaseResource(scales);
}

void CChromatone::ReadModeScale()
{
    const Handle mode = GetResource(kModeScaleType, kModeScaleID);
    if (mode == nullptr)
        return;
    SInt16 (&row)[kScaleEntries] = State().scales[kModeRow];
    // A short resource fills what it has: 200 bytes give entries 0 to 99, and the others stay
    // zero. Values are taken as they are, with nothing subtracted.
    const std::size_t entries = std::min<std::size_t>(mode->bytes.size() / 2, kLevels);
    for (std::size_t i = 0; i < entries; ++i)
        row[i] = LoadS16(mode->bytes.data() + 2 * i);
    row[kLevels] = row[kLevels - 1];
    ReleaseResource(mode);
}

// Returns at the first failure and keeps the channels it already has; DeInitNoteAlloc gives them
// back.
Boolean CChromatone::InitNoteAlloc()
{
    PlayerState& s = State();
    if (OpenADefaultComponent(kNoteAllocatorComponentType, 0, &s.allocator) != noErr)
        return false;
    for (ChannelState& c : s.channels) {
        NoteRequest request;
        request.info.polyphony = 2;
        // A fixed-point 1.0: ChromaTask ends a channel's note before it begins the next.
        request.info.typicalPolyphony = kFixed1;
        if (NAStuffToneDescription(s.allocator, c.instrument, &request.tone) != noErr
            || NANewNoteChannel(s.allocator, &request, &c.channel) != noErr)
            return false;
        NASetNoteChannelVolume(s.allocator, c.channel, kFixed1);
    }
    return true;
}

// The channels go before the allocator they were made by. Everything is set to null, so a second
// call finds nothing to dispose of.
void CChromatone::DeInitNoteAlloc()
{
    PlayerState& s = State();
    for (ChannelState& c : s.channels) {
        if (c.channel != nullptr)
            NADisposeNoteChannel(s.allocator, c.channel);
        c.channel = nullptr;
    }
    if (s.allocator != nullptr)
        CloseComponent(s.allocator);
    s.allocator = nullptr;
    mAllocatorReady = false;
}

void CChromatone::OpenSndChanls()
{
    for (SndChannelPtr& channel : State().sndChannels) {
        // A null pointer asks SndNewChannel to allocate the channel itself.
        channel = nullptr;
        if (SndNewChannel(&channel, sampledSynth, 0, nullptr) != noErr)
            SysBeep(1);
    }
}

// The order matters: RemoveTask comes before DeInitNoteAlloc because the task plays on the note
// channels, and because ending the notes still sounding needs them as well.
void CChromatone::CloseChroma()
{
    StopChromaPoint();
    RemoveTask();
    DeInitNoteAlloc();
    for (SndChannelPtr& channel : State().sndChannels) {
        // With true the channel is disposed of at once, without waiting for its queued commands.
        if (channel != nullptr)
            SndDisposeChannel(channel, true);
        channel = nullptr;
    }
}

void CChromatone::InitChromatoneSet(ChromatoneSet& set)
{
    set = ChromatoneSet{};
    set.redInstrument = 1;
    set.blueInstrument = 49;
    set.greenInstrument = 39;
    set.sensitivity = 20;
    set.tolerance = 0;
    set.key = 0;
    set.scale = kDefaultScale;
}

Boolean CChromatone::IsInstrument(SInt32 number)
{
    return (number >= kFirstGMInstrument && number <= kLastGMInstrument)
        || (number >= kFirstDrumkit && number <= kLastDrumkit);
}

// Numbers that name something, the instruments and the scale, fall back to the default, since the
// nearest valid number would be just another instrument or scale. Sensitivity and key are amounts
// and go to the nearest limit. The tolerance is left as it is.
void CChromatone::ClampChromatoneSet(ChromatoneSet& set)
{
    ChromatoneSet defaults;
    InitChromatoneSet(defaults);
    if (!IsInstrument(set.redInstrument))
        set.redInstrument = defaults.redInstrument;
    if (!IsInstrument(set.blueInstrument))
        set.blueInstrument = defaults.blueInstrument;
    if (!IsInstrument(set.greenInstrument))
        set.greenInstrument = defaults.greenInstrument;
    set.sensitivity = std::clamp(set.sensitivity, kMinSensitivity, kMaxSensitivity);
    set.key = std::clamp(set.key, SInt32(0), kMaxKey);
    if (set.scale < 0 || set.scale >= kScaleRows)
        set.scale = defaults.scale;
}

void CChromatone::UseChromatoneSet(const ChromatoneSet& set)
{
    // A copy is clamped, so the caller's set keeps its values.
    ChromatoneSet used = set;
    ClampChromatoneSet(used);
    SetTolerances(used.tolerance);
    SetKey(used.key);
    SetScale(used.scale);
    SetInstrument(used.redInstrument, kRed);
    SetInstrument(used.greenInstrument, kGreen);
    SetInstrument(used.blueInstrument, kBlue);
    UpdateSensitivity(used.sensitivity);
}

// Sensitivity is note changes per second: 20 gives 60000000 / 1200 = 50000 microseconds.
// ChromaTask takes up the new delay when it next primes itself.
void CChromatone::UpdateSensitivity(SInt32 sensitivity)
{
    const SInt32 s = std::clamp(sensitivity, kMinSensitivity, kMaxSensitivity);
    State().masterDelay = std::max(kMicrosecondsPerMinute / (s * 60), kMinMasterDelay);
}

// A wrong channel or instrument number changes nothing. Without a note channel only the number is
// kept.
void CChromatone::SetInstrument(SInt32 instrument, SInt32 channel)
{
    ChannelState* c = Channel(channel);
    if (c == nullptr || !IsInstrument(instrument))
        return;
    c->instrument = instrument;
    if (c->channel != nullptr)
        NASetInstrumentNumber(State().allocator, c->channel, instrument);
}

// Only asks: the caller passes the answer on to SetInstrument. 0 means that the channel was wrong,
// or that the dialog was cancelled or failed.
SInt32 CChromatone::HandlePickInstrument(SInt32 current, SInt32 which)
{
    static const char* const kColors[] = {"Red Color", "Green Color", "Blue Color"};
    if (which < kRed || which > kBlue)
        return 0;
    const NoteAllocator allocator = State().allocator;
    ToneDescription tone;
    if (NAStuffToneDescription(allocator, current, &tone) != noErr)
        tone.instrumentNumber = current;
    const Str255 prompt(std::string("For ") + kColors[which - 1]);
    if (NAPickInstrument(allocator, nullptr, prompt, &tone, 0, 0, 0, 0) != noErr)
        return 0;
    return tone.instrumentNumber;
}

// A number from 1 to n. The cast makes Random's signed result 0 to 65535: for n = 20, 0 gives 1
// and 65535 gives 19 + 1 = 20. Even the largest n, 32767, keeps the product within 32 bits.
SInt16 CChromatone::RND(SInt16 n)
{
    return SInt16(SInt32(UInt16(Random())) * n / 65536 + 1);
}

void CChromatone::SetKey(SInt32 key)
{
    State().key = std::clamp(key, SInt32(0), kMaxKey);
}

void CChromatone::SetScale(SInt32 scale)
{
    State().scale = scale >= 0 && scale < kScaleRows ? scale : kDefaultScale;
}

void CChromatone::SetTolerances(SInt32 tolerance)
{
    for (ChannelState& c : State().channels)
        c.tolerance = tolerance;
}

SInt32 CChromatone::GetKey() { return State().key; }
SInt32 CChromatone::GetScale() { return State().scale; }
NoteAllocator CChromatone::GetNoteAllocator() { return State().allocator; }
SInt32 CChromatone::GetMasterDelay() { return State().masterDelay; }

// The note worked out from the last pixel, which may not be the one sounding: the task can be
// waiting, silent or holding a note within the tolerance. GetPlayedNote has the sounding one.
SInt32 CChromatone::GetNote(SInt32 channel)
{
    const ChannelState* c = Channel(channel);
    return c != nullptr ? SInt32(c->computed & 0xFF) : 0;
}

SInt32 CChromatone::GetVelocity(SInt32 channel)
{
    const ChannelState* c = Channel(channel);
    return c != nullptr ? SInt32(c->computed >> 8 & 0xFF) : 0;
}

SInt32 CChromatone::GetPlayedNote(SInt32 channel)
{
    const ChannelState* c = Channel(channel);
    return c != nullptr ? SInt32(c->played) : 0;
}

SInt32 CChromatone::GetScaleEntry(SInt32 row, SInt32 level)
{
    if (row < 0 || row >= kScaleRows || level < 0 || level >= kScaleEntries)
        return 0;
    return State().scales[row][level];
}

// Scales the channel's own volume by the one given, in tenths: 9 * 3276 * 10 / 10 = 29484 at 10,
// and 14742 at 5. Multiplying first keeps the division from losing the fraction.
void CChromatone::SetChromaVolume(SInt16 volume)
{
    PlayerState& s = State();
    for (ChannelState& c : s.channels)
        if (c.channel != nullptr)
            NASetController(s.allocator, c.channel, kControllerVolume, c.volume * kVolumeMultiplier * volume / 10);
}

// Has to be called again and again while the mouse moves, as it works out the notes for one
// reading only. It plays nothing itself.
void CChromatone::GetChromaPoint()
{
    if (!mEnabled)
        return;
    PlayerState& s = State();
    Point mouse;
    // GetMouse answers in the coordinates of the current port and GetCPixel reads from that port,
    // so the caller must have set the port that shows the picture.
    GetMouse(&mouse);
    if (!PtInRect(mouse, mHotRect)) {
        StopChromaPoint();
        s.stop = true;
        return;
    }
    s.stop = false;

    RGBColor color;
    GetCPixel(mouse.h, mouse.v, &color);
    const SInt32 levels[3] = {color.red >> 9, color.green >> 9, color.blue >> 9};
    const SInt32 mean = (levels[0] + levels[1] + levels[2]) / 3;
    // Whole-number division makes both ends narrow: 127 needs all three levels at 127, and a mean
    // below 1 a sum of 2 at most.
    const bool silent = mean >= kSilentAbove || mean < kSilentBelow;
    // Read once, so that the three notes share a scale and key even if these are changed
    // meanwhile.
    const SInt32 scale = s.scale;
    const SInt32 key = s.key;
    for (SInt32 i = 0; i < 3; ++i) {
        ChannelState& c = s.channels[i];
        // A colour that is absent gets velocity 0 and is not heard; the others vary between 91 and
        // 110.
        const SInt32 velocity = levels[i] == 0 ? 0 : RND(kVelocitySpread) + kVelocityBase;
        // In the default scale level 14 is stored as 31, so its entry is 7; with key 0 that makes
        // 7 + 24 + 0 + 12 = 43, which FoldNote then brings into range.
        const SInt32 note = FoldNote(s.scales[scale][levels[i]] + kDefaultBaseOffset + key + c.offset);
        // The tolerance is compared with twice the level, 0 to 254.
        c.computed = Pack(note, velocity, levels[i] * 2);
    }
    // Set before BlackWhite asks for the notes to end, or the task could begin them again right
    // after ending them.
    s.noPlay = silent;
    s.silent = silent;
    // The task sets noteOn when it has played and BlackWhite clears it, so a mouse resting on
    // black or white does not ask at each reading.
    if (silent && s.noteOn)
        BlackWhite();
}

void CChromatone::StopChromaPoint()
{
    State().silent = false;
    KillRGB();
    SndCommand command;
    for (SndChannelPtr channel : State().sndChannels) {
        if (channel == nullptr)
            continue;
        // quietCmd stops the sound that is playing and flushCmd drops what is queued behind it;
        // SndDoImmediate lets both go ahead of the queue.
        command.cmd = quietCmd;
        SndDoImmediate(channel, &command);
        command.cmd = flushCmd;
        SndDoImmediate(channel, &command);
    }
}

void CChromatone::BlackWhite()
{
    State().silent = false;
    State().noteOn = false;
    KillRGB();
}

// While the task runs it is the only one to play notes: it is asked to end them.
void CChromatone::KillRGB()
{
    // Without a task nobody would answer the request, so the notes are ended directly.
    if (mTaskInstalled)
        State().endNotes = true;
    else
        EndPlayedNotes();
}

// Called by the task when asked to, and by the main code only when no task is installed.
void CChromatone::EndPlayedNotes()
{
    PlayerState& s = State();
    for (ChannelState& c : s.channels) {
        // Taking the note and marking the channel as quiet is one step, so a note is not ended
        // twice.
        const SInt32 played = c.played.exchange(0);
        if (played != 0 && c.channel != nullptr)
            NAPlayNote(s.allocator, c.channel, played, 0);
    }
}

// The volume is set each time because EndTask leaves it at 0. With the task already installed,
// that is all that happens.
void CChromatone::StartTask()
{
    SetChromaVolume(gChromaVol);
    if (!mTaskInstalled)
        InstallTMTask();
}

// Fades by one volume step per tick, a sixtieth of a second, and returns only when done: from 10
// it takes 11 ticks. The task goes on playing until the fade is over.
void CChromatone::EndTask()
{
    for (SInt16 volume = gChromaVol; volume >= 0; --volume) {
        SetChromaVolume(volume);
        Delay(1, nullptr);
    }
    RemoveTask();
}

void CChromatone::InstallTMTask()
{
    // The Time Manager keeps the address of mTask while the task is installed, so the object must
    // not move or go away before RemoveTask.
    mTask = TMTask{};
    mTask.tmAddr = NewTimerUPP(&ChromaTask);
    if (InsXTime(&mTask) != noErr) {
        DisposeTimerUPP(mTask.tmAddr);
        return;
    }
    // Set before the task is primed, so that from its first run on KillRGB leaves the ending of
    // notes to it.
    mTaskInstalled = true;
    PrimeTime(&mTask, -kEventDelay);
}

// Once the task is out, nothing else plays: the notes it left sounding end here.
void CChromatone::RemoveTask()
{
    if (mTaskInstalled) {
        // The task is taken out first: its procedure must not be disposed of while it can still be
        // called.
        RmvTime(&mTask);
        DisposeTimerUPP(mTask.tmAddr);
        mTaskInstalled = false;
    }
    // A request the task did not get to is dropped, since the call below does what it asked for.
    State().endNotes = false;
    State().noteOn = false;
    EndPlayedNotes();
}

// One beat: ends notes if asked, plays what changed, and primes itself again. A primed task runs
// once, so each way out must prime it or the music would stop for good.
void CChromatone::ChromaTask(TMTask* task)
{
    PlayerState& s = State();
    // Comes before the test of stop, so that notes are also ended while the task is idle.
    if (s.endNotes.exchange(false))
        EndPlayedNotes();
    if (s.stop) {
        // While stopped it looks again every 2 milliseconds instead of every beat, so the notes
        // return soon after the mouse does.
        PrimeTime(task, -kEventDelay);
        return;
    }
    if (!s.noPlay) {
        for (ChannelState& c : s.channels) {
            // Read once: the note, velocity and level below then belong to the same pixel even if
            // GetChromaPoint stores a new one meanwhile.
            const UInt32 computed = c.computed;
            SInt32 note = SInt32(computed & 0xFF);
            const SInt32 velocity = SInt32(computed >> 8 & 0xFF);
            const SInt32 level = SInt32(computed >> 16);
            const SInt32 played = c.played;
            // Compared with the level at which the sounding note began, not with the last pixel,
            // so slow drift adds up. With tolerance 10 and a note begun at 100, 108 keeps it and
            // 110 lets it change; tolerance 0 holds nothing back.
            if (ABS(level - c.playedLevel) < c.tolerance)
                note = played;
            if (note == played)
                continue;
            if (c.channel != nullptr) {
                // Velocity 0 ends the old note; without this it would go on sounding under the new
                // one.
                if (played != 0)
                    NAPlayNote(s.allocator, c.channel, played, 0);
                NAPlayNote(s.allocator, c.channel, note, velocity);
            }
            c.played = note;
            // Moved only when the note changes, which keeps the tolerance measured from where that
            // note began.
            c.playedLevel = level;
        }
        s.noteOn = true;
    }
    // A negative count is in microseconds: a delay of 50000 primes -47999, and the shortest, 2001,
    // primes 0, which runs the task again at once.
    PrimeTime(task, kEventDelay - s.masterDelay + 1);
}
