// What the package and player-copy tests share: an application object without windows on the
// application's resource file, a Sounds folder of its own, and a saved set of real files
// (pictures, two of them named alike in different folders, a movie, an audio file, music, a
// master slide, transition sounds and, when the sample plug-in is built, a plug-in transition).
#pragma once

#include "app/CSlidaraApp.h"
#include "files/Files.h"
#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/support/FFmpegTool.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class PackageTestApp : public CSlidaraApp {
public:
    using CSlidaraApp::UsePlayersFolder;
};

class PackageFixture : public ::testing::Test {
protected:
    PackageFixture()
    {
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        URegistrar::RegisterFrameworkClasses();
        fs::create_directories(mFolder / "sounds");
        mOldSounds = std::getenv("SLIDARA_SOUNDS") ? std::optional<std::string>(std::getenv("SLIDARA_SOUNDS")) : std::nullopt;
        setenv("SLIDARA_SOUNDS", (mFolder / "sounds").c_str(), 1);
        CSlidaraApp::SetDirty(false);
        UseResFile(mResRef);
        mApp = std::make_unique<PackageTestApp>();
    }
    ~PackageFixture() override
    {
        UModalScript::Clear();
        mApp.reset();
        if (mOldSounds)
            setenv("SLIDARA_SOUNDS", mOldSounds->c_str(), 1);
        else
            unsetenv("SLIDARA_SOUNDS");
        CloseResFile(mResRef);
    }

    static FSSpec Spec(const fs::path& path)
    {
        FSSpec spec;
        FSpFromPath(path, spec);
        return spec;
    }
    fs::path Picture(const std::string& relative, QColor color, int width = 40, int height = 30)
    {
        const fs::path path = mFolder / relative;
        fs::create_directories(path.parent_path());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path;
    }
    // A picture of random pixels: its PICT does not pack small.
    fs::path Noise(const std::string& relative, int width, int height)
    {
        const fs::path path = mFolder / relative;
        fs::create_directories(path.parent_path());
        QImage image(width, height, QImage::Format_RGB32);
        UInt32 seed = 12345;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                image.setPixel(x, y, 0xFF000000u | (seed >> 8));
            }
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path;
    }
    fs::path Sound(const std::string& relative, double seconds = 0.2)
    {
        const fs::path path = mFolder / relative;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=" + std::to_string(seconds)}, path));
        return path;
    }
    fs::path Movie(const std::string& relative)
    {
        const fs::path path = mFolder / relative;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "color=c=blue:s=64x48:r=10:d=1", "-c:v", "png"}, path));
        return path;
    }
    // A text slide, or a slide of the file, at the end of the set.
    CImageMedia* AddText()
    {
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
        return mApp->GetTrack()->GetMedia(mApp->GetTrack()->GetMediaCount());
    }
    CImageMedia* AddFile(const fs::path& path)
    {
        // Added as such: the same file may be on two slides.
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(Spec(path)));
        return mApp->GetTrack()->GetMedia(mApp->GetTrack()->GetMediaCount());
    }

    // Saves the set in memory as "trip/show.pset" and opens it again (so the master slide has
    // its picture and the set plug-ins come from beside the set file).
    void SaveAndReopen()
    {
        fs::create_directories(mFolder / "trip");
        const FSSpec set = Spec(mFolder / "trip/show.pset");
        mApp->WriteSetFile(set);
        // The set's plug-ins are loaded already: no question.
        ASSERT_EQ(mApp->_OpenSet(set), 0);
        CSlidaraApp::SetDirty(false);
    }
    bool HasPlugIns() const { return fs::exists(mFolder / "trip/PlugIns"); }

    // The set the package tests use: pictures a.png twice, another a.png, a movie, a text
    // slide; an audio file on slide 1, music, a master slide; slides 1 and 2 play the sound
    // "Bell.wav", the set-wide sound "Gong.wav" is not in the Sounds folder.
    void MakeRealSet()
    {
        fs::create_directories(mFolder / "trip");
        const FSSpec set = Spec(mFolder / "trip/show.pset");
#ifdef SLIDARA_SAMPLE_PLUGIN
        const fs::path sample = SLIDARA_SAMPLE_PLUGIN;
        fs::create_directories(mFolder / "trip/PlugIns");
        fs::copy_file(sample, mFolder / "trip/PlugIns/Blinds");
        fs::copy_file(sample.parent_path() / ("._" + sample.filename().string()), mFolder / "trip/PlugIns/._Blinds");
#endif
        // The set file first, so that its plug-ins are loaded before a slide uses one.
        mApp->WriteSetFile(set);
        if (HasPlugIns())
            UModalScript::AnswerAlert(1);
        ASSERT_EQ(mApp->_OpenSet(set), 0);

        mBell = Sound("sounds/Bell.wav");
        CImageMedia* first = AddFile(Picture("photos/day1/a.png", Qt::red));
        first->SetPlayAudioFile(true);
        first->SetAudioFile(Spec(Sound("voice/hello.wav")));
        first->SoundApply(true, Str255("Bell.wav"));
        CImageMedia* second = AddFile(Picture("photos/day2/a.png", Qt::green, 30, 20));
        second->SoundApply(true, Str255("Bell.wav"));
        AddFile(Movie("clips/clip.mov"));
        AddText();
        CImageMedia* again = AddFile(mFolder / "photos/day1/a.png");
        if (HasPlugIns()) {
            ImageTransData blinds;
            blinds.type = kEffectPlugIn;
            blinds.words[0] = 'BLND';
            EXPECT_TRUE(again->TransApply(blinds));
        }
        ShowOptions& options = *mApp->GetShowOptions();
        options.masterSlide = Spec(Picture("photos/master.png", Qt::gray, 64, 48));
        options.oneTransSound = 1;
        options.transSoundName = Str63("Gong.wav");
        options.playMusic = 1;
        options.musicSource = 2;
        mApp->GetBGMList()->Append(Spec(Sound("music/theme.wav", 0.3)));
        SaveAndReopen();
    }

    TempFolder mFolder;
    SInt16 mResRef = 0;
    std::optional<std::string> mOldSounds;
    std::unique_ptr<PackageTestApp> mApp;
    fs::path mBell;
};
