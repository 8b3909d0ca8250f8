/*
 * Turns note calls into FluidSynth calls on one synthesizer and adds its sound to the mix. Open
 * loads the SoundFont and hands a NoteSynthSource to the sound output, which pulls the sound
 * through MixInto, while the allocator steers the same synthesizer through Synth(). Both sides
 * share the source by shared_ptr. A note channel is a slot of mChannels whose index is its MIDI
 * channel; apart from DisposeChannel, the channel methods do not check ownership, so callers ask
 * Owns first.
 */
#include "media/NoteAllocatorObject.h"

#include "media/AudioSource.h"
#include "media/SoundOutput.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// fluid-soundfont-gm's full font first, then timgm6mb's small one, then whatever Debian
// links as its default General MIDI font.
constexpr std::array<const char*, 4> kSoundFonts = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

// Frames rendered per call into the synthesizer.
constexpr int kChunkFrames = 1024;
// After the last voice stops, the reverb still sounds for a while; then rendering pauses.
constexpr UInt64 kTailFrames = kMixRate * 3;
// SoundFonts keep their percussion presets in bank 128, where the program number picks the kit.
constexpr int kDrumBank = 128;

// The static's initializer runs once, even with several threads, so later calls cost nothing.
void QuietFluid()
{
    static const bool quiet = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)quiet;
}

} // namespace

// The synthesizer as a source of the mix. It owns the FluidSynth objects, so that they live as
// long as any thread may still render them.
class NoteSynthSource : public AudioSource {
public:
    NoteSynthSource(fluid_settings_t* settings, fluid_synth_t* synth) : mSettings(settings), mSynth(synth) {}
    ~NoteSynthSource() override
    {
        // The synthesizer goes first because it still refers to its settings.
        delete_fluid_synth(mSynth);
        delete_fluid_settings(mSettings);
    }

    fluid_synth_t* Synth() const { return mSynth; }

    // Adds to what other sources have already put into out. A block larger than the scratch buffer
    // is rendered in runs: 2500 frames take 1024, 1024 and 452.
    void MixInto(float* out, int frames, float gain, const MixTiming& /*timing*/) override
    {
        // Silence costs nothing: once the last voice and its reverb have died away, the
        // synthesizer is not asked for more.
        if (fluid_synth_get_active_voice_count(mSynth) == 0) {
            if (mQuietFrames >= kTailFrames)
                return;
            mQuietFrames += UInt64(frames);
        } else {
            mQuietFrames = 0;
        }
        for (int done = 0; done < frames;) {
            const int run = std::min(frames - done, kChunkFrames);
            // Left and right go into one buffer, at offsets 0 and 1 with a step of 2, which gives
            // interleaved stereo as the mix has it.
            if (fluid_synth_write_float(mSynth, run, mScratch.data(), 0, 2, mScratch.data(), 1, 2) != FLUID_OK)
                return;
            float* dst = out + std::size_t(done) * kMixChannels;
            for (int i = 0; i < run * kMixChannels; ++i)
                dst[i] += mScratch[std::size_t(i)] * gain;
            done += run;
        }
    }

private:
    fluid_settings_t* mSettings;
    fluid_synth_t* mSynth;
    std::array<float, std::size_t(kChunkFrames) * kMixChannels> mScratch{};
    // Starts at the limit, so nothing is rendered before the first note; a sounding voice sets it
    // back to 0.
    UInt64 mQuietFrames = kTailFrames;
};

std::optional<std::filesystem::path> NoteAllocatorObject::SoundFontPath()
{
    for (const char* path : kSoundFonts) {
        // With an error code, a path that cannot be examined is passed over instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return std::filesystem::path(path);
    }
    return std::nullopt;
}

std::unique_ptr<NoteAllocatorObject> NoteAllocatorObject::Open(OSErr& err)
{
    // Set to the failure first, so that every early return below reports it; noErr comes only once
    // the source is playing.
    err = synthesizerNotRespondingErr;
    const auto font = SoundFontPath();
    if (!font)
        return nullptr;
    QuietFluid();
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr)
        return nullptr;
    // Must equal the mixer's rate, or the notes would sound at the wrong pitch.
    fluid_settings_setnum(settings, "synth.sample-rate", double(kMixRate));
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (synth == nullptr) {
        delete_fluid_settings(settings);
        return nullptr;
    }
    // From here the source owns both FluidSynth objects, so a failed font load frees them on
    // return. The allocator's mSource is still empty then, and its destructor does nothing.
    auto source = std::make_shared<NoteSynthSource>(settings, synth);
    std::unique_ptr<NoteAllocatorObject> allocator(new NoteAllocatorObject);
    allocator->mSoundFont = fluid_synth_sfload(synth, font->c_str(), 1);
    if (allocator->mSoundFont == FLUID_FAILED)
        return nullptr;
    allocator->mSource = std::move(source);
    SoundOutput::Instance().Play(allocator->mSource);
    err = noErr;
    return allocator;
}

NoteAllocatorObject::~NoteAllocatorObject()
{
    if (!mSource)
        return;
    AllNotesOff();
    SoundOutput::Instance().Stop(mSource.get());
}

// Works on addresses alone until the pointer is known to fall exactly on a record of mChannels;
// only then is inUse read. The remainder test refuses pointers into the middle of a record.
bool NoteAllocatorObject::Owns(NoteChannel channel) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(channel);
    const auto first = reinterpret_cast<std::uintptr_t>(mChannels.data());
    const auto end = reinterpret_cast<std::uintptr_t>(mChannels.data() + mChannels.size());
    return at >= first && at < end && (at - first) % sizeof(NoteChannelRecord) == 0 && channel->inUse;
}

NoteChannel NoteAllocatorObject::NewChannel(SInt32 instrument, OSErr& err)
{
    const auto free = std::find_if(mChannels.begin(), mChannels.end(), [](const auto& c) { return !c.inUse; });
    if (free == mChannels.end()) {
        err = noteChannelNotAllocatedErr;
        return nullptr;
    }
    NoteChannel channel = &*free;
    // Must be set before the calls below, which address the synthesizer by it.
    channel->midiChannel = int(free - mChannels.begin());
    fluid_synth_t* synth = mSource->Synth();
    // The slot may have been used before, and its last owner's volume and expression would
    // otherwise carry over.
    fluid_synth_cc(synth, channel->midiChannel, kControllerVolume, 127);
    fluid_synth_cc(synth, channel->midiChannel, kControllerExpression, 127);
    // A request without a known instrument gets the piano.
    if (SetInstrument(channel, instrument) != noErr)
        SetInstrument(channel, kFirstGMInstrument);
    // Set last, so that Owns refuses the channel until it is fully set up.
    channel->inUse = true;
    err = noErr;
    return channel;
}

OSErr NoteAllocatorObject::DisposeChannel(NoteChannel channel)
{
    if (!Owns(channel))
        return paramErr;
    // Cleared before the notes are ended, so that calls checked from now on are refused.
    channel->inUse = false;
    fluid_synth_all_notes_off(mSource->Synth(), channel->midiChannel);
    return noErr;
}

// Instrument numbers start at 1 and MIDI programs at 0, so instrument 1 selects program 0 of bank
// 0. The channel type is set in both branches because a reused slot may have held the other kind,
// and FluidSynth starts its tenth channel as drums.
OSErr NoteAllocatorObject::SetInstrument(NoteChannel channel, SInt32 instrument)
{
    fluid_synth_t* synth = mSource->Synth();
    const int midi = channel->midiChannel;
    if (GMInstruments::IsMelodic(instrument)) {
        fluid_synth_set_channel_type(synth, midi, CHANNEL_TYPE_MELODIC);
        if (fluid_synth_program_select(synth, midi, mSoundFont, 0, instrument - 1) != FLUID_OK)
            fluid_synth_program_change(synth, midi, instrument - 1);
    } else if (GMInstruments::IsDrumkit(instrument)) {
        fluid_synth_set_channel_type(synth, midi, CHANNEL_TYPE_DRUM);
        // A kit the SoundFont does not have is played on its standard kit.
        if (fluid_synth_program_select(synth, midi, mSoundFont, kDrumBank, GMInstruments::DrumProgram(instrument))
            != FLUID_OK)
            fluid_synth_program_select(synth, midi, mSoundFont, kDrumBank, 0);
    } else {
        return paramErr;
    }
    channel->instrument = instrument;
    return noErr;
}

// A key out of range is refused, but the velocity is clamped: 300 plays at 127, and -5 becomes 0
// and ends the note.
OSErr NoteAllocatorObject::PlayNote(NoteChannel channel, int key, int velocity)
{
    if (key < 0 || key > 127)
        return paramErr;
    fluid_synth_t* synth = mSource->Synth();
    velocity = std::clamp(velocity, 0, 127);
    if (velocity == 0)
        fluid_synth_noteoff(synth, channel->midiChannel, key);
    else
        fluid_synth_noteon(synth, channel->midiChannel, key, velocity);
    return noErr;
}

OSErr NoteAllocatorObject::SetController(NoteChannel channel, SInt32 controller, SInt32 value)
{
    fluid_synth_t* synth = mSource->Synth();
    // Tested before the range check, because 32 is also a valid controller number and would
    // otherwise go out as a control change.
    if (controller == kControllerPitchBend) {
        // Two semitones either way, the synthesizer's default bend range.
        const int bend = std::clamp(8192 + int(SInt64(value) * 8192 / (2 * 256)), 0, 16383);
        // 8192 is the centre: 0x0100 gives 8192 + 256 * 8192 / 512 = 12288, and 0x0200 gives
        // 16384, clamped to 16383.
        fluid_synth_pitch_bend(synth, channel->midiChannel, bend);
        return noErr;
    }
    if (controller < 1 || controller > 127)
        return paramErr;
    // Drops the fraction of the 8.8 value: 0x4080 sends 64. Negative values send 0.
    fluid_synth_cc(synth, channel->midiChannel, controller, std::clamp(value >> 8, 0, 127));
    return noErr;
}

void NoteAllocatorObject::SetChannelVolume(NoteChannel channel, Fixed volume)
{
    const int expression = int(std::clamp<SInt64>(SInt64(volume) * 127 / kFixed1, 0, 127));
    fluid_synth_cc(mSource->Synth(), channel->midiChannel, kControllerExpression, expression);
}

void NoteAllocatorObject::AllNotesOff()
{
    // Channel -1 means all channels to FluidSynth.
    fluid_synth_all_notes_off(mSource->Synth(), -1);
}

// Melodic numbers come first, then the kits in ascending order, sorted because the font may list
// its presets in any order. Program 0 of the drum bank becomes kFirstDrumkit + 1. If the font
// cannot be found by its id, the list holds no kits.
std::vector<SInt32> NoteAllocatorObject::Instruments() const
{
    std::vector<SInt32> list;
    for (SInt32 n = kFirstGMInstrument; n <= kLastGMInstrument; ++n)
        list.push_back(n);
    std::vector<SInt32> kits;
    if (fluid_sfont_t* font = fluid_synth_get_sfont_by_id(mSource->Synth(), mSoundFont)) {
        fluid_sfont_iteration_start(font);
        while (fluid_preset_t* preset = fluid_sfont_iteration_next(font))
            if (fluid_preset_get_banknum(preset) == kDrumBank)
                kits.push_back(kFirstDrumkit + 1 + fluid_preset_get_num(preset));
    }
    std::sort(kits.begin(), kits.end());
    list.insert(list.end(), kits.begin(), kits.end());
    return list;
}

// One note may take several voices, and a released note counts until it has faded. The reverb that
// follows is not counted.
int NoteAllocatorObject::SoundingVoices() const
{
    return fluid_synth_get_active_voice_count(mSource->Synth());
}
