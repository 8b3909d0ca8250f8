// The one sound device (SDL2 audio), opened when the first sound plays, with the mixer it
// plays and a feeder thread that lets the sources decode ahead of the device. When no device
// can be opened, a silent stand-in consumes the mix at the same pace, so that sounds and
// movies keep their timing; the failure is told once (TakeOpenError).
#pragma once

#include "media/AudioMixer.h"
#include "toolbox/MacErrors.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// No sound device could be opened.
constexpr OSErr notEnoughHardwareErr = -201;

class SoundOutput {
public:
    static SoundOutput& Instance();
    ~SoundOutput();

    // Adds the source to the mix (opening the device on first use) / takes it out.
    void Play(std::shared_ptr<AudioSource> source);
    void Stop(const AudioSource* source);
    bool IsPlaying(const AudioSource* source) const;

    // notEnoughHardwareErr once after the device failed to open, noErr otherwise.
    OSErr TakeOpenError();
    // True while a real device plays the mix (false: the silent stand-in, a test, or closed).
    bool HasDevice() const;
    // The clock that MixTiming uses (the test clock's time while a test pulls the mix).
    static UInt64 Now();
    // Closes the device and stops the feeder; sources that were playing are dropped.
    void Close();

    AudioMixer& Mixer() { return mMixer; }

private:
    friend struct SoundOutputAccess;
    SoundOutput() = default;
    void EnsureOpen();
    bool OpenDevice(const char* driver);
    void StartFeeder();
    void FeederLoop();
    static void DeviceCallback(void* userdata, UInt8* stream, int length);

    AudioMixer mMixer;
    mutable std::mutex mStateMutex;
    bool mOpen = false;
    bool mRealDevice = false;
    bool mOwnsSubsystem = false;
    bool mSilentPump = false; // no driver at all: the feeder consumes the mix
    bool mErrorPending = false;
    UInt32 mDevice = 0;
    int mDelayFrames = 0;

    std::thread mFeeder;
    std::mutex mFeederMutex;
    std::condition_variable mFeederWake;
    bool mFeederStop = false;
    bool mFeederPoked = false; // a source joined since the feeder last looked
};

// Tests play without any device: the mix is pulled by the test, in step with its clock.
namespace TestSound {
// From now on no device is opened (one that is open is closed first).
void Install();
void Uninstall();
bool Installed();
// Lets every source decode, then renders `frames` frames of the mix (interleaved stereo).
std::vector<float> Pull(int frames);
} // namespace TestSound
