#include "media/SoundOutput.h"

#include "toolbox/Ticks.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> sTestPull{false};

// How far ahead of the device the sources decode: they keep a fraction of a second ready.
constexpr auto kFeederPeriod = std::chrono::milliseconds(10);
// Frames per device buffer: about 21 ms at the mix rate.
constexpr int kDeviceFrames = 1024;

UInt64 SteadyMicros()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return UInt64(duration_cast<microseconds>(steady_clock::now() - start).count());
}

} // namespace

SoundOutput& SoundOutput::Instance()
{
    static SoundOutput output;
    return output;
}

SoundOutput::~SoundOutput()
{
    Close();
}

UInt64 SoundOutput::Now()
{
    return sTestPull.load() ? Microseconds() : SteadyMicros();
}

void SoundOutput::Play(std::shared_ptr<AudioSource> source)
{
    EnsureOpen();
    mMixer.Add(std::move(source));
    {
        const std::lock_guard lock(mFeederMutex);
        mFeederPoked = true;
    }
    mFeederWake.notify_one();
}

void SoundOutput::Stop(const AudioSource* source)
{
    mMixer.Remove(source);
}

bool SoundOutput::IsPlaying(const AudioSource* source) const
{
    return mMixer.Contains(source);
}

OSErr SoundOutput::TakeOpenError()
{
    const std::lock_guard lock(mStateMutex);
    const bool pending = mErrorPending;
    mErrorPending = false;
    return pending ? notEnoughHardwareErr : OSErr(noErr);
}

bool SoundOutput::HasDevice() const
{
    const std::lock_guard lock(mStateMutex);
    return mOpen && mRealDevice;
}

void SoundOutput::EnsureOpen()
{
    const std::lock_guard lock(mStateMutex);
    if (mOpen || sTestPull.load())
        return;
    // SDL must not take the program's signals: its audio part only, no handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (OpenDevice(nullptr)) {
        mRealDevice = true;
    } else {
        // Silent, at the device's pace: SDL's dummy driver consumes the mix in real time.
        mErrorPending = true;
        mRealDevice = false;
        // Without even that driver, the feeder thread consumes the mix itself.
        mSilentPump = !OpenDevice("dummy");
    }
    mOpen = true;
    StartFeeder();
}

bool SoundOutput::OpenDevice(const char* driver)
{
    if (driver == nullptr) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        mOwnsSubsystem = true;
    } else {
        if (mOwnsSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            mOwnsSubsystem = false;
        }
        if (SDL_AudioInit(driver) != 0)
            return false;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = kDeviceFrames;
    want.callback = &SoundOutput::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes; the mix keeps its own format.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice == 0) {
        if (mOwnsSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            mOwnsSubsystem = false;
        } else {
            SDL_AudioQuit();
        }
        return false;
    }
    // A block is heard after the one the device plays now: about two buffers.
    mDelayFrames = 2 * int(have.samples);
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SoundOutput::DeviceCallback(void* userdata, UInt8* stream, int length)
{
    auto* self = static_cast<SoundOutput*>(userdata);
    const int frames = length / int(sizeof(float) * kMixChannels);
    self->mMixer.Render(reinterpret_cast<float*>(stream), frames, MixTiming{SteadyMicros(), self->mDelayFrames});
}

void SoundOutput::StartFeeder()
{
    mFeederStop = false;
    mFeeder = std::thread([this] { FeederLoop(); });
}

void SoundOutput::FeederLoop()
{
    std::vector<float> silent;
    UInt64 pumped = SteadyMicros();
    std::unique_lock lock(mFeederMutex);
    while (!mFeederStop) {
        mFeederPoked = false;
        lock.unlock();
        bool decoding = false;
        for (const auto& source : mMixer.Sources()) {
            if (source->DecodesAhead()) {
                source->FillAhead();
                decoding = true;
            }
        }
        if (mSilentPump) {
            // Renders what a device would have played since the last pass, and drops it.
            const UInt64 now = SteadyMicros();
            const int frames = int(std::min<UInt64>((now - pumped) * kMixRate / 1000000, kMixRate));
            if (frames > 0) {
                silent.resize(std::size_t(frames) * kMixChannels);
                mMixer.Render(silent.data(), frames, MixTiming{now, 0});
                pumped += UInt64(frames) * 1000000 / kMixRate;
            }
        }
        lock.lock();
        // With nothing to decode (and a device that consumes the mix), it sleeps until a
        // source joins.
        const auto woken = [this] { return mFeederStop || mFeederPoked; };
        if (decoding || mSilentPump)
            mFeederWake.wait_for(lock, kFeederPeriod, woken);
        else
            mFeederWake.wait(lock, woken);
    }
}

void SoundOutput::Close()
{
    {
        const std::lock_guard lock(mFeederMutex);
        mFeederStop = true;
    }
    mFeederWake.notify_all();
    if (mFeeder.joinable())
        mFeeder.join();
    const std::lock_guard lock(mStateMutex);
    if (mDevice != 0) {
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
        if (mOwnsSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        else
            SDL_AudioQuit();
        mOwnsSubsystem = false;
    }
    for (const auto& source : mMixer.Sources())
        mMixer.Remove(source.get());
    mOpen = false;
    mRealDevice = false;
    mSilentPump = false;
}

namespace TestSound {

void Install()
{
    SoundOutput::Instance().Close();
    sTestPull.store(true);
}

void Uninstall()
{
    SoundOutput::Instance().Close();
    sTestPull.store(false);
}

bool Installed()
{
    return sTestPull.load();
}

std::vector<float> Pull(int frames)
{
    AudioMixer& mixer = SoundOutput::Instance().Mixer();
    for (const auto& source : mixer.Sources())
        source->FillAhead();
    std::vector<float> out(std::size_t(std::max(frames, 0)) * kMixChannels);
    mixer.Render(out.data(), frames, MixTiming{SoundOutput::Now(), 0});
    return out;
}

} // namespace TestSound
