// Windows built from layouts: fetching panes, panels switched by tabs, damaged layouts, the
// look of every control (a screenshot to /tmp/framework-controls.png).
#include "FrameworkTestEnvironment.h"

#include "framework/LCheckBox.h"
#include "framework/LEditText.h"
#include "framework/LMultiPanelView.h"
#include "framework/LPushButton.h"
#include "framework/LStaticText.h"
#include "framework/LTabsControl.h"
#include "toolbox/LException.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Builds windows from JSON layouts and checks how the resulting tree of panes behaves: lookup by
// ID and class, panels shown one at a time by a tab control, visibility and enabling inherited
// from the window, and refusal of malformed or oversized layouts. Failures arrive as LException;
// the helper here turns one into its error code, gives 0 when nothing is thrown, and lets other
// exceptions through to fail the test. Tests share no window, so their order does not matter. Many
// checks look at both the pane and its Qt widget, which have to agree.
SInt32 ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const LException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

TEST(PanesTest, TypedFetchThrowsNilPForMissingOrWrongClass)
{
    auto window = FrameworkTest::MakeWindow("AllControls.json");
    EXPECT_NE(window->FetchPaneByID<LCheckBox>('hdov'), nullptr);
    // For a missing ID, FindPaneByID gives null where FetchPaneByID throws, so Find suits panes
    // that may be absent.
    EXPECT_EQ(window->FindPaneByID('zzzz'), nullptr);
    EXPECT_EQ(ErrorOf([&] { window->FetchPaneByID<LCheckBox>('zzzz'); }), err_NilPointer);
    // The pane exists but is a check box; the wrong class gives the same error code as a missing
    // pane.
    EXPECT_EQ(ErrorOf([&] { window->FetchPaneByID<LPushButton>('hdov'); }), err_NilPointer);
    // Panes of panels not built yet are not there; after CreateAllPanels they are.
    auto* panels = window->FetchPaneByID<LMultiPanelView>('opmp');
    EXPECT_EQ(window->FindPaneByID('psum'), nullptr);
    panels->CreateAllPanels();
    // Panels count from 1, so this is the second one.
    EXPECT_NE(panels->GetPanel(2)->FetchPaneByID<LCheckBox>('psum'), nullptr);
    EXPECT_NE(window->FetchPaneByID<LEditText>('bded'), nullptr);
}

TEST(PanesTest, TabsSwitchPanels)
{
    auto window = FrameworkTest::MakeWindow("AllControls.json");
    window->Show();
    auto* tabs = window->FetchPaneByID<LTabsControl>('optb');
    auto* panels = window->FetchPaneByID<LMultiPanelView>('opmp');
    EXPECT_EQ(panels->GetCurrentIndex(), 1);
    tabs->SetValue(3);
    EXPECT_EQ(panels->GetCurrentIndex(), 3);
    EXPECT_FALSE(panels->GetPanel(1)->IsVisible());
    EXPECT_TRUE(panels->GetPanel(3)->IsVisible());
    // Qt counts tabs from 0 and the control from 1, so index 1 has to arrive as value 2 and bring
    // up panel 2.
    static_cast<QTabWidget*>(tabs->GetWidget())->setCurrentIndex(1); // the user's click
    EXPECT_EQ(tabs->GetValue(), 2);
    EXPECT_EQ(panels->GetCurrentIndex(), 2);
    // Nothing called CreateAllPanels here: switching to the panel built its panes. The fetch on
    // the next line shows that a pane on a panel not in front still exists and is merely not
    // visible.
    EXPECT_TRUE(window->FetchPaneByID<LCheckBox>('psum')->IsVisible());
    EXPECT_FALSE(window->FetchPaneByID<LEditText>('bded')->IsVisible());
}

TEST(PanesTest, GeometryVisibilityAndEnabling)
{
    auto window = FrameworkTest::MakeWindow("AllControls.json");
    auto* text = window->FetchPaneByID<LStaticText>('tidl');
    EXPECT_FALSE(text->IsVisible()); // its window is hidden
    window->Show();
    // Moving up by 63 and growing by 63 keeps the bottom edge in place: top goes from 256 to 193
    // while bottom stays 276.
    text->MoveBy(0, -63, true);
    text->ResizeFrameBy(0, 63, true);
    EXPECT_EQ(text->GetFrame(), (Rect{193, 20, 276, 80}));
    // Rect lists top, left, bottom, right, but QRect takes x, y, width, height: 80 - 20 = 60 wide
    // and 276 - 193 = 83 high.
    EXPECT_EQ(text->GetWidget()->geometry(), QRect(20, 193, 60, 83));
    // A static text shows a number set as its value as decimal text.
    text->SetValue(17);
    EXPECT_EQ(text->GetDescriptor(), "17");
    text->Hide();
    EXPECT_FALSE(text->IsVisible());
    text->Show();
    EXPECT_TRUE(text->IsVisible());
    window->Disable();
    // IsEnabled takes the window into account, while IsEnabledFlag is the pane's own setting.
    // Disabling the window must not overwrite that setting, or it would be lost when the window is
    // enabled again.
    EXPECT_FALSE(text->IsEnabled());
    EXPECT_TRUE(text->IsEnabledFlag());
}

// One broken layout. The name becomes part of the test's name, so it must be unique and use only
// characters GoogleTest accepts there.
struct DamagedLayout {
    const char* name;
    const char* json;
};

class DamagedLayoutTest : public ::testing::TestWithParam<DamagedLayout> {};

TEST_P(DamagedLayoutTest, GivesAClearError)
{
    try {
        FrameworkTest::MakeWindowFromText(GetParam().json);
        // Reached only if no exception came. FAIL records the failure and returns, so the handler
        // below does not run.
        FAIL() << "built a damaged layout";
    } catch (const LException& e) {
        // A missing pane gives this same code, so the message must also mention the layout to tell
        // the two apart.
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
        EXPECT_NE(std::string(e.what()).find("layout"), std::string::npos) << e.what();
    }
}

// The cases go from text that does not parse, through wrong types and sizes, to classes in places
// where they are not allowed. "okay!" fails as an ID because it has five characters where an ID
// has four. The last case damages no single field but nests views inside views.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DamagedLayoutTest,
    ::testing::Values(
        DamagedLayout{"Truncated", R"({"class": "wind", "frame": [0, 0, 10)"},
        DamagedLayout{"NotAnObject", R"([1, 2, 3])"},
        DamagedLayout{"NoClass", R"({"frame": [0, 0, 10, 10]})"},
        DamagedLayout{"UnknownClass", R"({"class": "wind", "panes": [{"class": "????"}]})"},
        DamagedLayout{"PaneAsWindow", R"({"class": "push", "title": "OK"})"},
        DamagedLayout{"WindowInside", R"({"class": "wind", "panes": [{"class": "wind"}]})"},
        DamagedLayout{"FrameWrongType", R"({"class": "wind", "frame": "big"})"},
        DamagedLayout{"FrameNegative", R"({"class": "wind", "frame": [0, 0, -5, 10]})"},
        DamagedLayout{"FrameHuge", R"({"class": "wind", "frame": [0, 0, 99999999, 10]})"},
        DamagedLayout{"TitleNumber", R"({"class": "wind", "panes": [{"class": "push", "title": 5}]})"},
        DamagedLayout{"IdTooLong", R"({"class": "wind", "panes": [{"class": "push", "id": "okay!"}]})"},
        DamagedLayout{"PanesNotList", R"({"class": "wind", "panes": {"class": "push"}})"},
        DamagedLayout{"SubPanesOfControl",
                      R"({"class": "wind", "panes": [{"class": "push", "panes": [{"class": "push"}]}]})"},
        DamagedLayout{"BadKind", R"({"class": "wind", "kind": "sheet"})"},
        DamagedLayout{"BadBehaviour", R"({"class": "wind", "panes": [{"class": "bbut", "behavior": "spin"}]})"},
        DamagedLayout{"Deep", R"({"class": "wind", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view", "panes": [{"class": "view"}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]})"}),
    [](const ::testing::TestParamInfo<DamagedLayout>& info) { return std::string(info.param.name); });

TEST(PanesTest, ScreenshotOfEveryControl)
{
    auto window = FrameworkTest::MakeWindow("AllControls.json");
    window->Show();
    // Lets Qt handle pending events before the grab, so that the picture shows the finished
    // window.
    FrameworkTest::Pump();
    const QPixmap shot = window->GetFrameWidget()->grab();
    EXPECT_EQ(shot.width(), 600);
    EXPECT_GE(shot.height(), 440);
    // The picture is compared with nothing; it is there to be looked at. Only its size and the
    // saving can fail the test.
    EXPECT_TRUE(shot.save(QStringLiteral("/tmp/framework-controls.png")));
}

} // namespace

namespace {

TEST(PanesTest, AnUncheckedGroupBoxLeavesItsPanesEnabled)
{
    // The box is unchecked from the start, so the first two checks cover building the window,
    // before any value change. 'bdof' is off through its own setting, not because of the box.
    auto window = FrameworkTest::MakeWindowFromText(
        R"({"class": "wind", "frame": [0, 0, 200, 100], "panes": [
            {"class": "cbgb", "id": "bdon", "frame": [10, 10, 180, 80], "title": "Body", "value": 0,
             "panes": [{"class": "chbx", "id": "bdov", "frame": [20, 30, 150, 20], "title": "Continue"},
                       {"class": "chbx", "id": "bdof", "frame": [20, 54, 150, 20], "enabled": false}]}]})");
    EXPECT_TRUE(window->FindPaneByID('bdov')->GetWidget()->isEnabled());
    EXPECT_FALSE(window->FindPaneByID('bdof')->GetWidget()->isEnabled());
    // On and off again covers the switching itself: it must neither enable the pane that its
    // layout disabled nor disable the other one.
    window->FindPaneByID('bdon')->SetValue(1);
    window->FindPaneByID('bdon')->SetValue(0);
    EXPECT_TRUE(window->FindPaneByID('bdov')->GetWidget()->isEnabled());
    EXPECT_FALSE(window->FindPaneByID('bdof')->GetWidget()->isEnabled());
}

} // namespace

namespace {

TEST(PanesTest, ALayoutWithTooManyPanesIsRefused)
{
    std::string json = R"({"class": "wind", "frame": [0, 0, 10, 10], "panes": [)";
    // The first entry gets no comma, so the JSON stays well formed and the number of panes is the
    // only thing wrong with it.
    for (int i = 0; i < 4001; ++i)
        json += std::string(i == 0 ? "" : ",") + R"({"class": "view"})";
    json += "]}";
    EXPECT_EQ(ErrorOf([&] { FrameworkTest::MakeWindowFromText(json); }), err_NilPointer);
}

} // namespace

TEST(PanesTest, EditTextCutToItsLimitKeepsWholeCharacters)
{
    auto window = FrameworkTest::MakeWindow("AllControls.json");
    auto* edit = window->FetchPaneByID<LEditText>('hded'); // at most 63 characters
    const std::string kept(62, 'a');
    // In Qt's UTF-16 strings this character takes two units, so the text is 62 + 2 = 64 long, one
    // over the limit. A cut at 63 would leave half a surrogate pair; the whole character goes
    // instead, leaving 62 letters.
    edit->SetDescriptor(kept + "\xF0\x9F\x98\x80"); // a character beyond the basic plane
    EXPECT_EQ(edit->GetDescriptor(), kept);
}
