/*
 * Exercises the calls the application object offers the rest of the program: size texts, palette
 * placement, popup lookup, alerts, addresses handed to the system, process lookup and version
 * text. The fixture opens the application's resource file and makes an application with the plain
 * constructor, so tests that need a palette build a small one themselves. Alerts and dialogs are
 * answered from a script filled before the call that shows them. That script and the address
 * launcher are shared statics, which the fixture clears after each test.
 */
#include "app/CSlidaraApp.h"
#include "files/Files.h"
#include "framework/LLayoutData.h"
#include "framework/LListener.h"
#include "framework/LPopupButton.h"
#include "framework/LWindow.h"
#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "quickdraw/Regions.h"
#include "quickdraw/Screens.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "system/UInternetConfig.h"
#include "tests/support/TempFolder.h"
#include "toolbox/LException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The resource file has to be open for the whole life of the application object, so it is opened
// before the object is made and closed after it is gone.
class CSlidaraAppServicesTest : public ::testing::Test {
protected:
    CSlidaraAppServicesTest()
    {
        // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor
        // does not allow.
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        URegistrar::RegisterFrameworkClasses();
        mApp = std::make_unique<CSlidaraApp>();
    }
    ~CSlidaraAppServicesTest() override
    {
        // Answers a test left unused, and a launcher that refers to a test's local variables, must
        // not reach the next test.
        UModalScript::Clear();
        UInternetConfig::SetLauncher(nullptr);
        mApp.reset();
        CloseResFile(mResRef);
    }

    // A hidden palette with a single popup whose first item is chosen. The last two numbers of the
    // frame are width and height, 200 by 150, which the placement test relies on. The caller owns
    // the window, and the window its popup.
    static std::unique_ptr<LWindow> MakePalette()
    {
        return std::unique_ptr<LWindow>(LWindow::CreateWindow(
            LLayoutData::Parse(R"({ "class": "wind", "id": 1, "kind": "palette", "title": "P",
                "frame": [100, 100, 200, 150], "visible": false, "panes": [
                { "class": "popb", "id": "popu", "frame": [10, 10, 150, 20],
                  "items": ["Alpha", "Beta", "Gamma"], "value": 1 } ] })"),
            nullptr));
    }

    SInt16 mResRef = 0;
    std::unique_ptr<CSlidaraApp> mApp;
};

// Counts messages whatever their kind, so a count of zero means complete silence.
class MessageCounter : public LListener {
public:
    void ListenToMessage(MessageT, void*) override { ++count; }
    int count = 0;
};

std::string SizeString(UInt64 bytes)
{
    LStr255 text;
    CSlidaraApp::GetSizeString(text, bytes);
    return text.ToString();
}

} // namespace

// Below 1024 the plain number is shown. From there the unit K divides by 1024 (1536 gives 1.5),
// and from 1024000 the unit M divides by 1024000, not 1048576, so 1048576 gives 1.024, shown as
// 1.0. The value just under the second threshold rounds up to 1000.0 K. The last case needs its
// UInt64 cast because the product does not fit 32 bits.
TEST(CSlidaraAppSizeString, ThresholdsAndUnits)
{
    const struct {
        UInt64 bytes;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1023, "1023"},
        {1024, "1.0 K"},
        {1536, "1.5 K"},
        {1023999, "1000.0 K"},
        {1024000, "1.0 M"},
        {1048576, "1.0 M"},
        {5120000, "5.0 M"},
        {UInt64(40) * 1024000 * 1024, "40960.0 M"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeString(c.bytes), c.text) << c.bytes;
}

// Left and top are corrected separately: a bad left goes to 5 pixels from the right edge, a bad
// top to just below the menu bar, and the good one is kept. On a desktop whose right edge is 1920,
// a bad left becomes 1920 - 200 - 5 = 1715.
TEST_F(CSlidaraAppServicesTest, SetWinLocKeepsPalettesOnTheDesktop)
{
    auto palette = MakePalette();
    Rect desktop;
    GetRegionBounds(GetGrayRgn(), &desktop);
    const Rect mainScreen = GetMainDevice().gdRect;
    const SInt16 top = SInt16(GetMBarHeight() + 21);
    constexpr SInt16 kWidth = 200;
    constexpr SInt16 kHeight = 150;
    // Rect lists top, left, bottom, right, while this helper takes left first.
    const auto at = [](SInt16 left, SInt16 top) { return Rect{top, left, SInt16(top + kHeight), SInt16(left + kWidth)}; };

    const struct {
        const char* what;
        Rect saved;
        SInt16 left;
        SInt16 top;
    } cases[] = {
        {"no saved place: top right of the main screen", Rect{}, SInt16(mainScreen.right - kWidth - 5), top},
        {"on the desktop: where it was", at(SInt16(desktop.left + 60), SInt16(desktop.top + 70)),
         SInt16(desktop.left + 60), SInt16(desktop.top + 70)},
        {"40 pixels from the right edge", at(SInt16(desktop.right - 40), SInt16(desktop.top + 70)),
         SInt16(desktop.right - kWidth - 5), SInt16(desktop.top + 70)},
        {"off the left edge", at(SInt16(desktop.left - kWidth), SInt16(desktop.top + 70)),
         SInt16(desktop.right - kWidth - 5), SInt16(desktop.top + 70)},
        {"above the desktop", at(SInt16(desktop.left + 60), SInt16(desktop.top - 10)), SInt16(desktop.left + 60), top},
        {"below the desktop", at(SInt16(desktop.left + 60), SInt16(desktop.bottom - 40)), SInt16(desktop.left + 60), top},
    };
    // One palette serves all the cases, so each starts where the one before left it; the result
    // must depend on the saved rectangle alone. The size has to survive too, even with an empty
    // saved rectangle.
    for (const auto& c : cases) {
        CSlidaraApp::SetWinLoc(palette.get(), c.saved);
        Rect now;
        palette->GetGlobalBounds(now);
        EXPECT_EQ(now.left, c.left) << c.what;
        EXPECT_EQ(now.top, c.top) << c.what;
        EXPECT_EQ(now.Width(), kWidth) << c.what;
        EXPECT_EQ(now.Height(), kHeight) << c.what;
    }
}

// The result is the item's position counted from 1, or 0 when no item matches. The last argument
// decides whether a match is also chosen in the popup.
TEST_F(CSlidaraAppServicesTest, FindStringInPopupIgnoresCaseAndStaysQuiet)
{
    auto window = MakePalette();
    auto* popup = window->FetchPaneByID<LPopupButton>('popu');
    MessageCounter listener;
    popup->AddListener(&listener);

    EXPECT_EQ(mApp->FindStringInPopup(popup, Str255("bETA"), false), 2);
    EXPECT_EQ(popup->GetValue(), 1) << "without select the popup keeps its item";
    EXPECT_EQ(mApp->FindStringInPopup(popup, Str255("Delta"), true), 0);
    EXPECT_EQ(popup->GetValue(), 1);

    // Choosing the item must not look like a user's choice: the value changes from 1 to 3 without
    // a message, and broadcasting is on again afterwards.
    EXPECT_EQ(mApp->FindStringInPopup(popup, Str255("gamma"), true), 3);
    EXPECT_EQ(popup->GetValue(), 3);
    EXPECT_EQ(listener.count, 0) << "no change message reaches the listener";
    EXPECT_TRUE(popup->IsBroadcasting());
}

// Index 0 stands for the current slide. With slide 2 current it gives slide 1; with no current
// slide, or from slide 1, there is nothing before and the result is null.
TEST_F(CSlidaraAppServicesTest, PreviousSlide)
{
    CImageTrack& track = *mApp->GetTrack();
    for (int i = 0; i < 3; ++i)
        track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    EXPECT_EQ(mApp->GetPrevMedia(3), track.GetMedia(2));
    EXPECT_EQ(mApp->GetPrevMedia(1), nullptr);
    track.SetCurIdx(2);
    EXPECT_EQ(mApp->GetPrevMedia(0), track.GetMedia(1));
    track.SetCurIdx(0);
    EXPECT_EQ(mApp->GetPrevMedia(0), nullptr);
}

TEST_F(CSlidaraAppServicesTest, VersionShortStringIsTheProjectVersion)
{
    // Starts with a text that is no version, so a call that changes nothing is noticed.
    LStr255 version("unchanged");
    mApp->GetVersShortString(version);
    EXPECT_EQ(version.ToString(), SLIDARA_VERSION_STRING);
}

TEST_F(CSlidaraAppServicesTest, VersionShortStringWithoutResourceLeavesTheText)
{
    // Only the current resource file is asked: an empty one has no 'vers' 1.
    TempFolder folder;
    FSSpec spec;
    FSpFromPath(folder / "Empty.rsrc", spec);   // fnfErr: the file is made next
    FSpCreateResFile(spec, 'COSL', 'rsrc', smSystemScript);
    // Opening a resource file makes it the current one, which puts the empty file in front of the
    // application's. A failure gives -1, hence the check for a positive number.
    const SInt16 empty = FSpOpenResFile(spec, fsRdWrPerm);
    ASSERT_GT(empty, 0);
    LStr255 version("unchanged");
    mApp->GetVersShortString(version);
    CloseResFile(empty);
    // Makes the application's file current again for what follows, the teardown included.
    UseResFile(mResRef);
    EXPECT_EQ(version.ToString(), "unchanged");
}

TEST_F(CSlidaraAppServicesTest, ErrorsAndConfirmationsUseTheirAlerts)
{
    // The answer is queued first because the alert is shown and answered inside the call. The
    // number given to GiveError picks the message, and the text of alert 129 is read back
    // afterwards.
    UModalScript::AnswerAlert(1);
    CSlidaraApp::GiveError(2);
    EXPECT_EQ(UModalAlerts::AlertText(129), "This file is not a SlidaraLive slide set, or it is damaged, so it cannot be opened.");

    UModalScript::AnswerAlert(1);
    CSlidaraApp::GiveError(99);
    EXPECT_EQ(UModalAlerts::AlertText(129), "") << "an item the list lacks shows empty";

    // Item 1 confirms and item 2 declines; only the first gives true.
    UModalScript::AnswerAlert(1);
    EXPECT_TRUE(mApp->AskDelete(Str255("Delete it?")));
    EXPECT_EQ(UModalAlerts::AlertText(130), "Delete it?");
    UModalScript::AnswerAlert(2);
    EXPECT_FALSE(mApp->AskDelete(Str255("Delete it?")));
}

TEST_F(CSlidaraAppServicesTest, MemoryWarningEndsOnOK)
{
    UModalScript::ClickPane('okay');
    CSlidaraApp::ShowMemoryWarning();
    // No answer left over means the dialog came up and took the click on its OK button.
    EXPECT_FALSE(UModalScript::HasAnswers());
}

TEST_F(CSlidaraAppServicesTest, OpenURLHandsOnWebAndMailAddressesOnly)
{
    std::vector<std::string> launched;
    // Stands in for the system's browser and mail program: it records each address and reports
    // success, so nothing is really opened.
    UInternetConfig::SetLauncher([&](std::string_view url) {
        launched.emplace_back(url);
        return true;
    });
    for (const char* url : {"https://example.org/slidara", "http://example.org", "mailto:info@example.org",
                            "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "", "HTTPS://EXAMPLE.ORG"})
        CSlidaraApp::OpenURL(LStr255(url));
    // Four of the eight addresses arrive, in the order given. The scheme is matched without regard
    // to case, and the upper-case address arrives in lower case.
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/slidara", "http://example.org",
                                                  "mailto:info@example.org", "https://example.org"}));
}

TEST_F(CSlidaraAppServicesTest, TheFileManagerIsTheFinder)
{
    // The odd starting value shows whether the call wrote to it: a process that is found fills it
    // in, one that is not leaves it alone.
    ProcessSerialNumber psn{7, 7};
    EXPECT_TRUE(mApp->FindProcess('MACS', psn));
    EXPECT_EQ(psn, FinderProcess());
    ProcessSerialNumber untouched{7, 7};
    EXPECT_FALSE(mApp->FindProcess('ZZZZ', untouched));
    EXPECT_EQ(untouched, (ProcessSerialNumber{7, 7}));
}

TEST_F(CSlidaraAppServicesTest, NoEffectsDialogIsOpen)
{
    CImageTrack& track = *mApp->GetTrack();
    track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    track.SetCurIdx(1);
    EXPECT_FALSE(mApp->EffectsDialogOn());
}

TEST_F(CSlidaraAppServicesTest, TemporaryHidingRestoresOnlyWhatWasShowing)
{
    // Makes the two inherited functions callable from the test. No object of this type is made,
    // since both are called as statics.
    struct Palettes : CSlidaraApp {
        using CSlidaraApp::TempHidePalette;
        using CSlidaraApp::TempRestorePalette;
    };
    auto palette = MakePalette();
    // Carries the state from hiding to restoring: it records whether the palette was showing, and
    // the restore shows it again only if so.
    Boolean flag = false;

    palette->Show();
    Palettes::TempHidePalette(palette.get(), flag);
    EXPECT_TRUE(flag);
    EXPECT_FALSE(palette->IsVisible());
    Palettes::TempRestorePalette(palette.get(), flag);
    EXPECT_TRUE(palette->IsVisible());

    palette->Hide();
    Palettes::TempHidePalette(palette.get(), flag);
    EXPECT_FALSE(flag) << "a hidden palette records false";
    Palettes::TempRestorePalette(palette.get(), flag);
    EXPECT_FALSE(palette->IsVisible()) << "and stays hidden";

    Palettes::TempHidePalette(nullptr, flag);
    EXPECT_FALSE(flag) << "a palette that is not built is not showing";
    // The application's own palettes: a restore without a hide does nothing.
    mApp->TempRestoreOptionPalette();
    mApp->TempRestoreScorePalette();
}
