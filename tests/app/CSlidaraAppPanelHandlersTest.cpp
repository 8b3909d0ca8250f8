// The handlers behind the option palette: typed values checked against their field's range,
// typed text kept within its field's bytes, the file panel's delete, the typing pause, the
// recent sets, text styles and the palette's first place.
#include "tests/app/PaletteFixture.h"

#include "app/CRecentSetsListView.h"
#include "app/CTextStyleListView.h"
#include "files/Files.h"
#include "framework/LEditText.h"
#include "framework/LPopupButton.h"
#include "framework/SysBeep.h"
#include "framework/UModalAlerts.h"
#include "quickdraw/Screens.h"
#include "system/FinderEvents.h"

#include <filesystem>

namespace {

class CSlidaraAppPanelHandlersTest : public PaletteFixture {
protected:
    CImageMedia& Slide() const { return *mApp->GetCurMedia(); }
    ImageLinkRec Link() const
    {
        ImageLinkRec rec;
        EXPECT_TRUE(Slide().GetLinkObject(1, rec));
        return rec;
    }
    TextLayerRec Text() const
    {
        const CTextLayer* layer = Slide().GetTextLayer();
        return layer != nullptr ? layer->GetData() : TextLayerRec();
    }
    // Sends the message, answering the alert it shows; the alert's text ("" when none came).
    std::string SendAnswering(MessageT message, ResIDT alert)
    {
        UModalScript::AnswerAlert(1);
        Send(message);
        const bool shown = !UModalScript::HasAnswers();
        UModalScript::Clear();
        return shown ? UModalAlerts::AlertText(alert) : std::string();
    }
};

// Error alerts.
constexpr ResIDT kStopAlert = 129;

} // namespace

TEST_F(CSlidaraAppPanelHandlersTest, TypedValuesOutsideTheirRangeAreRefused)
{
    AddPicture("a.bmp", 64, 48);
    MakeCurrent(1);
    Put('bdon', 1);
    Send('bdon');
    Put('bdov', 1);
    Send('bdov');
    ASSERT_EQ(Text().body.enabled, 1);
    ASSERT_EQ(Text().body.ownStyle, 1);
    // The text edits redraw the canvas, which lets go of its selection: the area is selected
    // after them.
    Slide().AddLinkObject(Rect{4, 4, 20, 30}, 1.0, 1);
    Canvas().SelectLink(1, *mApp);
    Choose('lkgp', 'lknc', {'lkec', 'lkjc', 'lknc'});
    Pane('lkne').SetDescriptor("7");
    Send('lkne');
    ASSERT_EQ(Link().GetTargetSlide(), 7);
    const SInt32 styles = mApp->GetTextStyleListView()->GetCount();

    struct Case {
        MessageT field;   // where the value is typed
        MessageT message; // what acts on it
        const char* typed;
        const char* refusal; // the start of the field's own message; nullptr: accepted
    };
    const Case cases[] = {
        {'esze', 'txnw', "0", "The text size must be"},
        {'esze', 'txnw', "501", "The text size must be"},
        {'esze', 'txnw', "", "The text size must be"},
        {'lkne', 'lkne', "0", "The slide number must be"},
        {'lkne', 'lkne', "40000", "The slide number must be"},
        {'lkne', 'lkne', "-3", "The slide number must be"},
        {'bled', 'bled', "\xE2\x82\xAC\xE2\x82\xAC", nullptr}, // the euro sign is a Mac Roman character
        {'bled', 'bled', "\xE3\x82\xA2", "This character cannot be a bullet"}, // a katakana letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FourCCToString(c.field)) + " " + c.typed);
        Pane('txed').SetDescriptor("Style " + std::string(c.typed));
        const std::string shownBefore = c.field == 'esze' ? "24" : Pane(c.field).GetDescriptor();
        if (c.field == 'esze')
            Pane('esze').SetDescriptor("24");
        Pane(c.field).SetDescriptor(c.typed);
        const std::string alert = SendAnswering(c.message, kStopAlert);
        if (c.refusal == nullptr) {
            EXPECT_EQ(alert, "");
            continue;
        }
        EXPECT_EQ(alert.rfind(c.refusal, 0), 0u) << alert;
        // The old value stays in the field and in the model.
        EXPECT_EQ(Pane(c.field).GetDescriptor(), shownBefore);
    }
    EXPECT_EQ(mApp->GetTextStyleListView()->GetCount(), styles);
    EXPECT_EQ(Link().GetTargetSlide(), 7);
    EXPECT_EQ(Text().body.bulletChar, 0xDB) << "the euro sign";
}

TEST_F(CSlidaraAppPanelHandlersTest, TypedTextIsCutAtACharacterWithinItsField)
{
    AddPicture("a.bmp", 64, 48);
    MakeCurrent(1);
    Put('hdon', 1);
    Send('hdon');
    Put('hdov', 1);
    Send('hdov');
    Put('bdon', 1);
    Send('bdon');

    // 40 two-byte letters are 80 bytes: the heading keeps 31 of them (62 bytes).
    std::string heading;
    for (int i = 0; i < 40; ++i)
        heading += "\xC3\xA9";
    Pane('hded').SetDescriptor(heading);
    // The body keeps at most 2048 bytes: 700 three-byte letters are cut to 682.
    std::string body;
    for (int i = 0; i < 700; ++i)
        body += "\xE2\x82\xAC";
    Pane('bded').SetDescriptor(body);
    Send('hded');
    mTicks += CSlidaraApp::kTypingDelay;
    mApp->SpendTime(EventRecord{});

    const TextLayerRec rec = Text();
    EXPECT_EQ(rec.head.text.ToString(), heading.substr(0, 62));
    EXPECT_EQ(rec.bodyText.size(), 682u * 3);
    EXPECT_EQ(rec.bodyText, body.substr(0, 682 * 3));
}

TEST_F(CSlidaraAppPanelHandlersTest, TypingIsAppliedOnceItPauses)
{
    AddPicture("a.bmp", 64, 48);
    MakeCurrent(1);
    Put('hdon', 1);
    Send('hdon');
    Put('hdov', 1);
    Send('hdov');
    for (const char* typed : {"H", "Ha", "Har"}) {
        Pane('hded').SetDescriptor(typed);
        Send('hded');
        mTicks += CSlidaraApp::kTypingDelay - 1;
        mApp->SpendTime(EventRecord{});
    }
    EXPECT_EQ(Text().head.text.ToString(), "");
    mTicks += 1;
    mApp->SpendTime(EventRecord{});
    EXPECT_EQ(Text().head.text.ToString(), "Har");

    // Text still waiting goes to its slide when another slide becomes current.
    AddPicture("b.bmp", 64, 48);
    Pane('hded').SetDescriptor("Harbour");
    Send('hded');
    CImageMedia* first = &Slide();
    MakeCurrent(2);
    ASSERT_NE(first->GetTextLayer(), nullptr);
    EXPECT_EQ(first->GetTextLayer()->GetData().head.text.ToString(), "Harbour");
}

TEST_F(CSlidaraAppPanelHandlersTest, DeletingAFileRemovesItsSlideOnlyWhenTheFileIsGone)
{
    AddPicture("keep.bmp");
    AddPicture("gone.bmp");
    MakeCurrent(2);
    mApp->noted.erase("HandleDeleteFile");
    FSSpec file;
    Slide().GetFile(file);
    const auto path = *FSpGetPath(file);

    // The caution alert answered No: nothing happens.
    UModalScript::AnswerAlert(2);
    Send('futr');
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(path));

    // The file cannot be deleted (it has gone meanwhile): the user is told and the slide stays.
    std::filesystem::remove(path);
    UModalScript::AnswerAlert(1);
    UModalScript::AnswerAlert(1);
    Send('futr');
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_NE(UModalAlerts::AlertText(kStopAlert).find("gone.bmp"), std::string::npos);
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 2);

    // Deleted: the file and its slide go, and the set is changed.
    MakeCurrent(1);
    Slide().GetFile(file);
    CSlidaraApp::SetDirty(false);
    UModalScript::AnswerAlert(1);
    Send('futr');
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_FALSE(FSpExists(file));
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 1);
    EXPECT_TRUE(CSlidaraApp::sSetDirty);

    // A text-only slide has no file.
    AddTextSlide();
    MakeCurrent(2);
    Send('futr');
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 2);
}

TEST_F(CSlidaraAppPanelHandlersTest, SavedSetsJoinTheRecentSets)
{
    CSlidaraPref::RecentSetsArray recent;
    CRecentSetsListView& list = *mApp->GetRecentSetsListView();
    list.SetRecentSetsAry(&recent);
    AddPicture("a.bmp");
    EXPECT_FALSE(Pane('rsad').IsEnabled());

    FSSpec set;
    FSpFromPath(mFolder.Path() / "Holiday.slidara", set);
    UModalScript::ChooseFile(set);
    ASSERT_TRUE(mApp->SaveSetAs());
    ASSERT_EQ(list.GetCount(), 1);
    MyRecentSets entry;
    ASSERT_TRUE(list.GetRecentSetsData(1, entry));
    EXPECT_EQ(entry.spec, set);
    EXPECT_EQ(entry.slideCount, 1);
    EXPECT_TRUE(Pane('rsad').IsEnabled());

    // Adding the open set again beeps and lists it once.
    const UInt32 beeps = SysBeepCount();
    Send('rsad');
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(SysBeepCount(), beeps + 1);

    // Selecting it lets it be opened and removed.
    list.SelectRow(1);
    EXPECT_TRUE(Pane('rsop').IsEnabled());
    EXPECT_TRUE(Pane('rsdl').IsEnabled());
    mApp->noted.erase("HandleRecentSetsOpen");
    mApp->NewSet();
    list.SelectRow(1);
    Send('rsop');
    EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 1);
    FSSpec open;
    mApp->GetCurSetSpec(open);
    EXPECT_EQ(open, set);
    list.SelectRow(1);
    Send('rsdl');
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(CSlidaraAppPanelHandlersTest, RenamingAStyleRenamesItOnEverySlide)
{
    CTextStyleListView& list = *mApp->GetTextStyleListView();
    MyTextStyle first;
    ASSERT_TRUE(list.GetTextStyleData(1, first));
    for (const char* name : {"upper", "lower"}) {
        CImageMedia* slide = AddTextSlide();
        TextLayerRec rec;
        rec.head.enabled = 1;
        rec.head.ownStyle = 1;
        std::string styleName = first.name.ToString();
        for (char& c : styleName)
            c = char(std::string(name) == "upper" ? std::toupper(c) : std::tolower(c));
        rec.head.styleName = Str31(styleName);
        rec.body.styleName = Str31("Other");
        slide->TextApply(std::move(rec));
    }
    list.SelectRow(1);
    EXPECT_EQ(Pane('txed').GetDescriptor(), first.name.ToString());
    EXPECT_TRUE(Pane('txmd').IsEnabled());
    Pane('txed').SetDescriptor("Headline");
    Send('txmd');
    for (SInt32 i = 1; i <= 2; ++i) {
        const TextLayerRec rec = mApp->GetTrack()->GetMedia(i)->GetTextLayer()->GetData();
        EXPECT_EQ(rec.head.styleName.ToString(), "Headline");
        EXPECT_EQ(rec.body.styleName.ToString(), "Other");
    }
    EXPECT_EQ(Get<LPopupButton>('hdts').GetMenuItemText(1), "Headline");

    // The size popup writes its size; "Other" leaves the field.
    Put('psze', 6);
    Send('psze');
    EXPECT_EQ(Pane('esze').GetDescriptor(), "24");
    Put('psze', 13);
    Pane('esze').SetDescriptor("33");
    Send('psze');
    EXPECT_EQ(Pane('esze').GetDescriptor(), "33");
}

TEST_F(CSlidaraAppPanelHandlersTest, ThePaletteFirstComesToTheTopRightBesideTheMainWindow)
{
    LWindow& palette = Palette();
    EXPECT_TRUE(palette.IsVisible()) << "shown at the first launch";
    Rect bounds;
    palette.GetGlobalBounds(bounds);
    Rect main;
    Main().GetGlobalBounds(main);
    const Rect screen = GetMainDevice().gdRect;
    EXPECT_LE(bounds.right, screen.right);
    EXPECT_GE(bounds.right, screen.right - 16);
    EXPECT_GE(bounds.top, screen.top);
    // The main window makes room where the screen has it; it never goes below its smallest
    // size.
    EXPECT_GE(main.Width(), Main().GetMinWidth());
    if (bounds.left - screen.left - 8 >= Main().GetMinWidth()) {
        EXPECT_LE(main.right + 8, bounds.left);
    }
    // The set tab shows the timing panel first; the slide tabs are hidden.
    EXPECT_EQ(Pane('mtab').GetValue(), 4);
    EXPECT_TRUE(Pane('sidl').IsVisible());
    EXPECT_FALSE(Pane('trlv').IsVisible());

    // The View menu shows and hides it; closing it only hides it.
    mApp->HandleShowHideOptionPalette();
    EXPECT_FALSE(palette.IsVisible());
    mApp->HandleShowHideOptionPalette();
    EXPECT_TRUE(palette.IsVisible());
    EXPECT_FALSE(mApp->AllowSubRemoval(&palette));
}

TEST_F(CSlidaraAppPanelHandlersTest, FileButtonsReachTheDesktop)
{
    for (const char* name : {"HandleShowAtFinder", "HandleOpenFile", "HandleGetInfo"})
        mApp->noted.erase(name);
    std::vector<std::pair<UFinderDesktop::EAction, std::filesystem::path>> calls;
    UFinderDesktop::SetHandler([&](UFinderDesktop::EAction action, const std::filesystem::path& path) {
        calls.emplace_back(action, path);
        return true;
    });
    AddPicture("a.bmp", 64, 48);
    MakeCurrent(1);
    FSSpec file;
    Slide().GetFile(file);
    const auto path = *FSpGetPath(file);
    Send('fusd');
    Send('fuop');
    EXPECT_EQ(calls, (std::vector<std::pair<UFinderDesktop::EAction, std::filesystem::path>>{
                         {UFinderDesktop::EAction::ShowItem, path}, {UFinderDesktop::EAction::OpenFile, path}}));
    // The information dialog ends with its OK button.
    UModalScript::ClickPane('okay');
    Send('fugi');
    EXPECT_FALSE(UModalScript::HasAnswers());

    // A text-only slide has no file to show.
    calls.clear();
    AddTextSlide();
    MakeCurrent(2);
    Send('fusd');
    Send('fuop');
    Send('fugi');
    EXPECT_TRUE(calls.empty());
    UFinderDesktop::SetHandler(nullptr);
}

TEST_F(CSlidaraAppPanelHandlersTest, TextPartsContinueEarlierSlidesAndTheLayerGoesWithTheLastPart)
{
    // Slide 1 sets its heading's look; slide 2 has no text yet.
    CImageMedia* first = AddPicture("a.bmp", 64, 48);
    AddPicture("b.bmp", 64, 48);
    TextLayerRec own;
    own.head.enabled = 1;
    own.head.ownStyle = 1;
    own.head.styleName = Str31("subhead");
    own.head.position = 7;
    own.head.text = Str63("Harbour");
    first->TextApply(std::move(own));
    MakeCurrent(2);
    ASSERT_EQ(Slide().GetTextLayer(), nullptr);

    // The first part turned on makes a layer whose parts continue the earlier slides.
    Put('hdon', 1);
    Send('hdon');
    ASSERT_NE(Slide().GetTextLayer(), nullptr);
    EXPECT_EQ(Text().head.ownStyle, 0);
    EXPECT_EQ(Text().head.styleName.ToString(), "subhead");
    EXPECT_EQ(Text().head.position, 7);
    EXPECT_EQ(Pane('hdps').GetValue(), 7);
    EXPECT_FALSE(Pane('hdts').IsEnabled()) << "a continued part takes its look from before";

    // Its own look: four nudges up are 16 units; the pad's middle puts it back.
    Put('hdov', 1);
    Send('hdov');
    EXPECT_TRUE(Pane('hdts').IsEnabled());
    for (int i = 0; i < 4; ++i) {
        Put('hdng', 1);
        Send('hdng');
    }
    EXPECT_EQ(Text().head.vOffset, -16);
    Put('hdng', 4);
    Send('hdng');
    EXPECT_EQ(Text().head.vOffset, 0);

    // A body without bullets keeps them off through later edits.
    Put('bdon', 1);
    Send('bdon');
    Put('bdov', 1);
    Send('bdov');
    Put('bdbd', 1);
    Send('bdbd');
    Pane('bled').SetDescriptor("*");
    Send('bled');
    EXPECT_EQ(Text().body.bulletsOff, 1);
    Put('bdps', 2);
    Send('bdps');
    EXPECT_EQ(Text().body.bulletsOff, 1);
    EXPECT_EQ(Text().body.bulletChar, '*');
    EXPECT_EQ(Pane('bdbd').GetValue(), 1);

    // Turning every part off deletes the layer.
    Put('hdon', 0);
    Send('hdon');
    Put('bdon', 0);
    Send('bdon');
    EXPECT_EQ(Slide().GetTextLayer(), nullptr);
}
