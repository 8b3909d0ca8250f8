// An application object without windows whose resource file names the images and audio
// sub-folders, a temporary folder with a "set" folder for the set file, and functions that save
// and read sets through memory streams.
#pragma once

#include "app/CSlidaraApp.h"
#include "files/Files.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "streams/LDataStream.h"
#include "tests/engine/GoldenBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SetFileFixture : public ::testing::Test {
protected:
    SetFileFixture()
    {
        // Behind the fixture's own file: the layouts of the progress window that reading shows.
        EXPECT_EQ(OpenApplicationResFile(mAppResRef), noErr);
        URegistrar::RegisterFrameworkClasses();
        FSSpec resSpec;
        FSpFromPath(mFolder / "App.rsrc", resSpec);
        FSpCreateResFile(resSpec, 'COSL', 'rsrc', smSystemScript);
        mResRef = FSpOpenResFile(resSpec, fsRdWrPerm);
        // String list 201: items 20 and 21 name the images and audio sub-folders, 23 the
        // set's plug-ins folder.
        std::vector<UInt8> list{0, 23};
        for (int i = 1; i <= 23; ++i) {
            const std::string item = i == 20 ? "Images" : (i == 21 ? "Audio" : (i == 23 ? "PlugIns" : ""));
            list.push_back(UInt8(item.size()));
            list.insert(list.end(), item.begin(), item.end());
        }
        Handle h = NewHandle(Size(list.size()));
        h->bytes = list;
        AddResource(h, 'STR#', 201, Str255());

        std::filesystem::create_directories(mFolder / "set");
        mSetPath = mFolder / "set/show.pset";
        FSpFromPath(mSetPath, mSetSpec);
        mApp = MakeApp();
        CSlidaraApp::SetDirty(false);
    }
    ~SetFileFixture() override
    {
        UModalScript::Clear();
        mApp.reset();
        CloseResFile(mResRef);
        CloseResFile(mAppResRef);
    }

    std::unique_ptr<CSlidaraApp> MakeApp()
    {
        UseResFile(mResRef);
        return std::make_unique<CSlidaraApp>();
    }

    std::vector<UInt8> Saved() const
    {
        LDataStream stream;
        mApp->WriteSet(stream);
        return stream.GetData();
    }
    SInt16 Load(const std::vector<UInt8>& bytes)
    {
        LDataStream stream(bytes);
        return mApp->ReadSet(stream, mSetSpec);
    }
    SInt16 Load(const GoldenBytes& bytes) { return Load(bytes.Bytes()); }

    FSSpec MakeFile(const std::string& relative)
    {
        FSSpec spec;
        EXPECT_EQ(FSpFromPath(mFolder.Write(relative, kTinyPNG), spec), noErr);
        return spec;
    }

    TempFolder mFolder;
    SInt16 mAppResRef = 0;
    SInt16 mResRef = 0;
    std::filesystem::path mSetPath;
    FSSpec mSetSpec;
    std::unique_ptr<CSlidaraApp> mApp;
};
