// What the export tests share: the application's resource file, a running framework
// application (Qt's offscreen platform: the progress window and the dialogs show), a test host
// with its slide set, a temporary folder, picture and movie files written by the tests, and the real readers
// the exported files are checked with (html5lib and lxml in Debian's Python, Qt's JPEG reader).
#pragma once

#include "tests/engine/TestHost.h"
#include "tests/platform/media/MediaTestFiles.h"
#include "tests/support/FFmpegTool.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "files/Files.h"
#include "framework/LApplication.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A picture of four coloured quarters (red, green / blue, yellow), so that where a picture
// landed and which way it lies can be read back.
inline QImage Quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

// Colours within a JPEG's tolerance.
inline bool Near(QRgb a, QRgb b, int tolerance = 48)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Decodes a JPEG with Qt's reader (libjpeg); a null image when it is no JPEG.
inline QImage DecodeJPEG(const fs::path& path)
{
    QImageReader reader(QString::fromStdString(path.string()), "jpeg");
    return reader.read();
}

class ExportFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(OpenApplicationResFile(sResRef), noErr) << "the application's resource file is built";
        URegistrar::RegisterFrameworkClasses();
        sApplication = new LApplication;
    }
    static void TearDownTestSuite()
    {
        delete sApplication;
        sApplication = nullptr;
        CloseResFile(sResRef);
    }

    ExportFixture()
    {
        UseResFile(sResRef);
        mHost = std::make_unique<TestHost>();
    }
    ~ExportFixture() override
    {
        UModalScript::Clear();
        mHost.reset();
    }

    CImageTrack& Set() { return *mHost->GetTrack(); }

    FSSpec Spec(const fs::path& path) const { return MediaTestFiles::SpecFor(path); }

    // A folder below the test's folder, made when missing.
    FSSpec Folder(const std::string& relative)
    {
        fs::create_directories(mFolder / relative);
        return Spec(mFolder / relative);
    }

    fs::path SavePicture(const std::string& relative, int width, int height)
    {
        const fs::path path = mFolder / relative;
        fs::create_directories(path.parent_path());
        return MediaTestFiles::SaveImage(Quarters(width, height), path, 90);
    }

    // Adds a slide of a new picture file; returns it.
    CImageMedia& AddPicture(const std::string& relative, int width = 160, int height = 120)
    {
        return Add(std::make_unique<CImageMedia>(Spec(SavePicture(relative, width, height))));
    }

    // A two-second movie of a red and a blue second (Motion JPEG in a QuickTime file).
    CImageMedia& AddMovie(const std::string& relative, int width = 160, int height = 120)
    {
        const fs::path path = mFolder / relative;
        fs::create_directories(path.parent_path());
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "color=c=red:s=" + size + ":d=1:r=10", "-f", "lavfi", "-i",
                               "color=c=blue:s=" + size + ":d=1:r=10", "-filter_complex", "[0][1]concat=n=2:v=1",
                               "-c:v", "mjpeg", "-q:v", "3"},
                              path));
        return Add(std::make_unique<CImageMedia>(Spec(path)));
    }

    CImageMedia& AddTextSlide()
    {
        return Add(std::make_unique<CImageMedia>(true));
    }

    CImageMedia& Add(std::unique_ptr<CImageMedia> slide)
    {
        CImageMedia& added = *slide;
        EXPECT_FALSE(slide->GetUnsupported());
        Set().AddMedia(CImageTrack::kAtEnd, std::move(slide));
        return added;
    }

    // Runs a reader of tests/data/export with Debian's Python (html5lib, lxml) on the
    // arguments: what it printed, and whether it passed. Its complaints go to the test's log.
    struct ReaderRun {
        bool passed = false;
        std::string output;
    };
    static ReaderRun RunReader(const std::string& script, const std::vector<std::string>& args)
    {
        std::string command = "/usr/bin/python3 '" + std::string(std::getenv("SLIDARA_TEST_DATA")) + "/export/"
            + script + "'";
        for (std::string a : args) {
            for (std::size_t at = 0; (at = a.find('\'', at)) != std::string::npos; at += 4)
                a.replace(at, 1, "'\\''");
            command += " '" + a + "'";
        }
        ReaderRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return run;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.output.append(buffer, n);
        run.passed = pclose(pipe) == 0;
        return run;
    }

    static inline SInt16 sResRef = 0;
    static inline LApplication* sApplication = nullptr;
    TempFolder mFolder;
    std::unique_ptr<TestHost> mHost;
};
