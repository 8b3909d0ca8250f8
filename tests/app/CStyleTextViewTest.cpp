// The styled text view reads its 'TEXT' and 'styl' resources from the current resource file,
// grows its image to the text's height and draws the text where its image lies.
#include "tests/app/ViewsFixture.h"

#include "app/CStyleTextView.h"
#include "files/Files.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDDrawing.h"
#include "tests/support/TempFolder.h"

#include <string>

namespace {

// The texts are stored under this ID, and the layouts that should show a text name the same one.
constexpr ResIDT kTextID = 500;

Handle HandleOf(const std::string& bytes)
{
    // The handle is made at the final size and then filled byte for byte, so zero bytes in the
    // style data survive.
    Handle h = NewHandle(Size(bytes.size()));
    h->bytes.assign(bytes.begin(), bytes.end());
    return h;
}

// One run from the start: Helvetica 14 in red.
std::string RedStyle()
{
    // The explicit length is needed because the data holds zero bytes: a plain C string would end
    // at the first one. The fields add up to 2 + 4 + 4 + 2 + 2 + 2 + 6 = 22, with one run in the
    // first field and size 14 in 0x000E.
    return std::string("\x00\x01" "\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x00\x15" "\x00\x00" "\x00\x0E"
                       "\xFF\xFF\x00\x00\x00\x00",
                       22);
}

// Each test gets its own resource file in a temporary folder. Opening it makes it the current
// file, so AddText writes to it and the view reads from it.
class CStyleTextViewTest : public ViewsFixture {
protected:
    CStyleTextViewTest()
    {
        URegistrar::RegisterClass<CStyleTextView>(CStyleTextView::class_ID);
        FSSpec spec;
        const OSErr err = FSpFromPath(mFolder / "Texts", spec);
        EXPECT_TRUE(err == noErr || err == fnfErr) << "a spec for a file still to be made";
        FSpCreateResFile(spec, 'COSL', 'rsrc', smSystemScript);
        mTextFile = FSpOpenResFile(spec, fsRdWrPerm);
        EXPECT_GT(mTextFile, 0);
    }
    ~CStyleTextViewTest() override
    {
        // The window goes first, so that no view outlives the file its text came from. The folder
        // is a member and goes after this body, when the file is closed.
        mWindow.reset();
        CloseResFile(mTextFile);
    }
    // Call this before MakeView, as the text is expected to be loaded when MakeView returns. Empty
    // styles leave the 'styl' resource out altogether.
    void AddText(const std::string& text, const std::string& styles)
    {
        AddResource(HandleOf(text), 'TEXT', kTextID, "");
        if (!styles.empty())
            AddResource(HandleOf(styles), 'styl', kTextID, "");
    }
    CStyleTextView& MakeView(SInt16 resID)
    {
        MakeWindow(R"({"class": "wind", "kind": "plain", "frame": [40, 40, 220, 120], "visible": true,
            "panes": [{"class": "stVW", "id": "text", "frame": [10, 10, 200, 100], "resID": )"
                   + std::to_string(resID) + "}]}");
        return *mWindow->FetchPaneByID<CStyleTextView>('text');
    }
    bool AnyRedIn(const Rect& r)
    {
        SetPort(mWindow->GetMacPort());
        for (SInt16 v = r.top; v < r.bottom; ++v)
            for (SInt16 h = r.left; h < r.right; ++h) {
                // White fails this test by its green and black by its red.
                RGBColor c;
                GetCPixel(h, v, &c);
                if (c.red > 0xC000 && c.green < 0x4000)
                    return true;
            }
        return false;
    }

    TempFolder mFolder;
    SInt16 mTextFile = 0;
};

} // namespace

TEST_F(CStyleTextViewTest, ImageGrowsToTheTextAndTheTextShows)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "Slides, sounds and music in one show.\r";
    AddText(text, RedStyle());
    CStyleTextView& view = MakeView(kTextID);
    // Twenty lines of 14 point text need more than 280 pixels, well past the 100 of the frame, so
    // the image has to grow.
    EXPECT_GT(view.GetTextHeight(), 20 * 14);
    EXPECT_EQ(view.GetImageSize().height, view.GetTextHeight());
    EXPECT_EQ(view.GetImageSize().width, 200);

    mWindow->UpdatePort();
    EXPECT_TRUE(AnyRedIn(Rect{10, 10, 30, 210}));
    EXPECT_FALSE(AnyRedIn(Rect{0, 0, 10, 220})) << "nothing outside the frame";

    // Scrolled to its end, the first lines are gone from the top.
    view.ScrollImageTo(0, view.GetTextHeight() - 100, true);
    mWindow->UpdatePort();
    EXPECT_TRUE(AnyRedIn(Rect{10, 10, 110, 210}));
}

TEST_F(CStyleTextViewTest, NoResourceIDMeansNoText)
{
    CStyleTextView& view = MakeView(0);
    EXPECT_EQ(view.GetTextHeight(), 0);
    // With nothing to show, the image keeps the height of the frame.
    EXPECT_EQ(view.GetImageSize().height, 100);
}

TEST_F(CStyleTextViewTest, TextWithoutStylesTakesThePortsStyle)
{
    AddText("Plain words", "");
    CStyleTextView& view = MakeView(kTextID);
    EXPECT_GT(view.GetTextHeight(), 0);
    mWindow->UpdatePort();
    EXPECT_FALSE(AnyRedIn(Rect{10, 10, 110, 210}));
}
