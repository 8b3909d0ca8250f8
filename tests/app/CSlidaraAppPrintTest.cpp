// Page Setup and Print as menu commands: enabled once the set has slides; the page setup is
// kept for the session and reaches every later print.
#include "app/CSlidaraApp.h"

#include "files/Files.h"
#include "framework/UModalScript.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// pdfinfo's "Page size:" line of the first page.
std::string PageSize(const std::filesystem::path& pdf)
{
    std::string out;
    FILE* pipe = popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    const std::size_t at = out.find("Page size:");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// Width and height in points of a "Page size: 595.2 x 841.8 pts (A4)" line.
bool IsLandscape(const std::string& line)
{
    double w = 0;
    double h = 0;
    return std::sscanf(line.c_str(), "Page size: %lf x %lf", &w, &h) == 2 && w > h;
}

class CSlidaraAppPrintTest : public ::testing::Test {
protected:
    CSlidaraAppPrintTest()
    {
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        CSlidaraApp::RegisterClasses();
        mApp = std::make_unique<CSlidaraApp>();
    }
    ~CSlidaraAppPrintTest() override
    {
        UModalScript::Clear();
        mApp.reset();
        CloseResFile(mResRef);
    }

    bool Enabled(CommandT command) const
    {
        Boolean enabled = false;
        Boolean usesMark = false;
        UInt16 mark = 0;
        Str255 name;
        mApp->FindCommandStatus(command, enabled, usesMark, mark, name);
        return enabled;
    }

    // Print with the settings as they are, into the file.
    void Print(const std::filesystem::path& pdf)
    {
        UModalScript::ClickPane(900);
        FSSpec spec;
        FSpFromPath(pdf, spec);
        UModalScript::ChooseFile(spec);
        EXPECT_TRUE(mApp->ObeyCommand(cmd_Print, nullptr));
        EXPECT_FALSE(UModalScript::HasAnswers());
    }

    SInt16 mResRef = 0;
    std::unique_ptr<CSlidaraApp> mApp;
    TempFolder mFolder;
};

} // namespace

TEST_F(CSlidaraAppPrintTest, PageSetupIsKeptForEveryPrintOfTheSession)
{
    EXPECT_FALSE(Enabled(cmd_PageSetup));
    EXPECT_FALSE(Enabled(cmd_Print));
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    EXPECT_TRUE(Enabled(cmd_PageSetup));
    EXPECT_TRUE(Enabled(cmd_Print));

    Print(mFolder / "portrait.pdf");
    EXPECT_FALSE(IsLandscape(PageSize(mFolder / "portrait.pdf"))) << PageSize(mFolder / "portrait.pdf");

    UModalScript::ChoosePageOrientation(true);
    EXPECT_TRUE(mApp->ObeyCommand(cmd_PageSetup, nullptr));
    Print(mFolder / "first.pdf");
    Print(mFolder / "second.pdf");
    EXPECT_TRUE(IsLandscape(PageSize(mFolder / "first.pdf"))) << PageSize(mFolder / "first.pdf");
    EXPECT_TRUE(IsLandscape(PageSize(mFolder / "second.pdf"))) << PageSize(mFolder / "second.pdf");

    // A cancelled page setup changes nothing.
    UModalScript::Cancel();
    mApp->ObeyCommand(cmd_PageSetup, nullptr);
    Print(mFolder / "third.pdf");
    EXPECT_TRUE(IsLandscape(PageSize(mFolder / "third.pdf")));
}
