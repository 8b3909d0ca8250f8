// The style buttons keep plain and the five faces consistent with one face value.
#include "tests/app/ViewsFixture.h"

#include <array>
#include <vector>

namespace {

// Plain starts with value 1 and the others give none, which agrees with face 0 before anything is
// pressed.
constexpr const char* kLayout = R"({"class": "wind", "kind": "plain", "frame": [50, 50, 200, 40], "visible": true,
    "panes": [{"class": "tsVW", "id": "tsgp", "frame": [0, 0, 200, 40], "panes": [
      {"class": "bbut", "id": "tspl", "frame": [2, 2, 30, 30], "title": "P", "behavior": "toggle", "value": 1},
      {"class": "bbut", "id": "tsbl", "frame": [34, 2, 30, 30], "title": "B", "behavior": "toggle"},
      {"class": "bbut", "id": "tsit", "frame": [66, 2, 30, 30], "title": "I", "behavior": "toggle"},
      {"class": "bbut", "id": "tsun", "frame": [98, 2, 30, 30], "title": "U", "behavior": "toggle"},
      {"class": "bbut", "id": "tsot", "frame": [130, 2, 30, 30], "title": "O", "behavior": "toggle"},
      {"class": "bbut", "id": "tssh", "frame": [162, 2, 30, 30], "title": "S", "behavior": "toggle"}]}]})";

// Plain, bold, italic, underline, outline, shadow.
constexpr std::array<PaneIDT, 6> kButtons = {'tspl', 'tsbl', 'tsit', 'tsun', 'tsot', 'tssh'};
using Buttons = std::array<SInt32, 6>;

class CTextStyleGroupViewTest : public ViewsFixture {
protected:
    CTextStyleGroupViewTest()
    {
        MakeWindow(kLayout);
        mGroup = mWindow->FetchPaneByID<CTextStyleGroupView>('tsgp');
        // Called by hand once the window and all its buttons are made, as the tests need the group
        // and its buttons already working together.
        mGroup->InitMore();
    }
    LControl& Button(PaneIDT id) { return *mWindow->FetchPaneByID<LControl>(id); }
    // Reads the buttons in the order of kButtons, so one comparison covers all six.
    Buttons Shown()
    {
        Buttons values{};
        for (std::size_t i = 0; i < kButtons.size(); ++i)
            values[i] = Button(kButtons[i]).GetValue();
        return values;
    }

    CTextStyleGroupView* mGroup = nullptr;
};

} // namespace

TEST_F(CTextStyleGroupViewTest, ButtonsAndFaceFollowEachOther)
{
    // When button is 0, value is a whole face for SetStyle; otherwise it is the new value of that
    // one button. The face and shown fields are what must hold afterwards.
    struct Step {
        const char* what;
        PaneIDT button; // 0: SetStyle(face) instead
        SInt32 value;
        UInt16 face;
        Buttons shown;
    };
    // The steps share one group and each starts from the state the last one left, so their order
    // matters. The faces are sums of bits: bold 1, italic 2, underline 4, outline 8, shadow 0x10.
    // Turning plain off gives bold and italic, 1 + 2 = 3, and underline then makes 7.
    const std::vector<Step> steps = {
        {"plain to start", 0, 0, 0, {1, 0, 0, 0, 0, 0}},
        {"bold on from plain", 'tsbl', 1, 1, {0, 1, 0, 0, 0, 0}},
        {"bold off again", 'tsbl', 0, 0, {1, 0, 0, 0, 0, 0}},
        {"plain off", 'tspl', 0, 3, {0, 1, 1, 0, 0, 0}},
        {"underline added", 'tsun', 1, 7, {0, 1, 1, 1, 0, 0}},
        {"plain on again", 'tspl', 1, 0, {1, 0, 0, 0, 0, 0}},
        {"italic and shadow set", 0, 0x12, 0x12, {0, 0, 1, 0, 0, 1}},
        {"outline set", 0, 8, 8, {0, 0, 0, 0, 1, 0}},
        {"plain set", 0, 0, 0, {1, 0, 0, 0, 0, 0}},
    };
    for (const Step& step : steps) {
        if (step.button == 0)
            mGroup->SetStyle(UInt16(step.value));
        else
            Button(step.button).SetValue(step.value);
        // Both sides are checked after each step, so a change that reached the face but not the
        // buttons, or the reverse, shows up at once.
        EXPECT_EQ(mGroup->GetStyle(), step.face) << step.what;
        EXPECT_EQ(Shown(), step.shown) << step.what;
    }
}

TEST_F(CTextStyleGroupViewTest, DisablingTheGroupDisablesEveryButton)
{
    mGroup->Disable();
    // Only the group is switched; each button's own flag has to follow it both ways.
    for (PaneIDT id : kButtons)
        EXPECT_FALSE(Button(id).IsEnabledFlag());
    mGroup->Enable();
    for (PaneIDT id : kButtons)
        EXPECT_TRUE(Button(id).IsEnabledFlag());
}
