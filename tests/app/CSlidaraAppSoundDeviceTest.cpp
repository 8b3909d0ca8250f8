// Without a sound device the program tells the user once and plays on silently, in time.
#include "app/CSlidaraApp.h"
#include "framework/UModalScript.h"
#include "media/SoundOutput.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/engine/SoundTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

TEST(SoundDevice, NoSoundDeviceIsToldOnceAndSoundsKeepTheirTime)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SoundOutput::Instance().Close();
    SInt16 resRef = 0;
    ASSERT_EQ(OpenApplicationResFile(resRef), noErr);
    {
        auto app = std::make_unique<CSlidaraApp>();
        TempFolder folder;
        const FSSpec tone = MakeTone(folder, "short.wav", "pcm_s16le", 0.25);
        UModalScript::AnswerAlert(1);
        const auto start = std::chrono::steady_clock::now();
        app->GetTrack()->PlayAudioFile(tone);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(UModalScript::HasAnswers()) << "the alert was shown";
        EXPECT_GT(seconds, 0.2) << "the sound took its time, silently";
        // Once only: a second alert would find no answer here and throw.
        EXPECT_NO_THROW(app->GetTrack()->PlayAudioFile(tone));
    }
    UModalScript::Clear();
    SoundOutput::Instance().Close();
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    CloseResFile(resRef);
}
