// Nothing reaches the windows open beside a preview show while it plays: a click on a control
// of the option palette, the score palette or the main window changes nothing and frees
// nothing the show holds (the transition in force, its slides), and the show plays on. The
// clicks go through Qt as a person's would.
#include "tests/app/PaletteFixture.h"

#include "app/CScoreHandler.h"
#include "app/CTransListView.h"
#include "engine/CSlideShowPreviewWindow.h"
#include "events/UScriptedInput.h"
#include "framework/LControl.h"

#include <QTest>
#include <QWidget>

#include <functional>

namespace {

constexpr UInt32 kSlideTicks = 60;

class ShowInputTest : public PaletteFixture {
protected:
    ShowInputTest()
    {
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
            AddPicture(name, 64, 48);
        MakeCurrent(1);
        ImageTransData fade;
        fade.type = 'dslv';
        EXPECT_TRUE(Slide(1).TransApply(fade));
        MakeCurrent(1);
        mApp->ObeyCommand('shcp', nullptr);
        mApp->ObeyCommand('shsp', nullptr);
        ShowOptions& options = *mApp->GetShowOptions();
        options.timeType = 2;
        options.duration = 1;
        UScriptedInput::Start(0);
    }
    ~ShowInputTest() override { UScriptedInput::Stop(); }

public:
    CImageMedia& Slide(SInt32 index) const { return *mApp->GetTrack()->GetMedia(index); }
    SInt32 SlideCount() const { return mApp->GetTrack()->GetMediaCount(); }

protected:
    LWindow& ScorePalette() const { return *mApp->GetScoreHandler()->GetWindow(); }
    // Plays the preview from its first slide.
    void PlayPreview() const
    {
        auto* preview = dynamic_cast<CSlideShowPreviewWindow*>(mApp->GetPreviewPalette());
        ASSERT_NE(preview, nullptr);
        preview->ListenToMessage('plsh', nullptr);
    }
    // A click in the middle of the control, through Qt.
    static void ClickThroughQt(LPane& pane)
    {
        QWidget* widget = pane.GetWidget();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
};

// The rows of the transition list: the slide's own effect (its options can be changed, it can
// be cleared) and another one (it can be applied).
constexpr TableIndexT kOwnEffectRow = 2;
constexpr TableIndexT kOtherEffectRow = 3;

struct ControlCase {
    const char* name;
    PaneIDT pane;
    bool scorePalette;
    TableIndexT transRow;
    // True while what the control would change is as it was.
    std::function<bool(const ShowInputTest&)> unchanged;
};

class ShowInput : public ShowInputTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ShowInput, AClickOnAControlBesideThePreviewDoesNothing)
{
    const ControlCase& c = GetParam();
    LPane& pane = c.scorePalette ? *ScorePalette().FindPaneByID(c.pane) : Pane(c.pane);
    mApp->GetTransListView()->SelectRow(c.transRow);
    mApp->reached.clear();
    bool enabled = false;
    bool showing = false;
    UScriptedInput::At(kSlideTicks / 2, [&] {
        enabled = pane.IsEnabled();
        showing = mApp->GetTrack()->IsShowRunning();
        ClickThroughQt(pane);
    });
    PlayPreview();
    EXPECT_TRUE(showing);
    EXPECT_TRUE(enabled) << "the click is one the control would take";
    EXPECT_TRUE(mApp->reached.empty()) << mApp->reached.front();
    EXPECT_TRUE(c.unchanged(*this));
    EXPECT_GE(UScriptedInput::Now(), 3 * kSlideTicks) << "the show played its three slides";

    // Once the show is over, the control works again.
    if (!c.scorePalette) {
        mApp->noted.insert({"HandleTransClear", "HandleTransApply"});
        ClickThroughQt(pane);
        EXPECT_FALSE(mApp->reached.empty());
    }
}

const ControlCase kControlCases[] = {
    {"TransitionClear", 'trcl', false, kOwnEffectRow,
     [](const ShowInputTest& t) { return t.Slide(1).GetTrans() != nullptr; }},
    {"TransitionApply", 'trap', false, kOtherEffectRow,
     [](const ShowInputTest& t) { return t.Slide(1).GetTrans()->GetParamsRec().type == OSType('dslv'); }},
    {"TransitionOptions", 'trop', false, kOwnEffectRow, [](const ShowInputTest&) { return true; }},
    {"DeleteFile", 'futr', false, kOwnEffectRow, [](const ShowInputTest& t) { return t.SlideCount() == 3; }},
    {"RemoveSlide", 'elim', true, kOwnEffectRow, [](const ShowInputTest& t) { return t.SlideCount() == 3; }},
};

INSTANTIATE_TEST_SUITE_P(Table, ShowInput, ::testing::ValuesIn(kControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
