/*
 * These tests draw and measure text in a small offscreen world and check widths, cut strings,
 * wrapped lines and pixels. The fixture makes that world the drawing target and sets a known font
 * and size, which the tests then change through the current port. Font results differ between
 * machines, so the tests compare widths with each other or with a limit and name no exact width.
 * Tests that draw erase the world first and then read its image back.
 */
#include "QDTestSupport.h"

#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/UTextDrawing.h"
#include "quickdraw/UTextTraits.h"
#include "toolbox/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its GUI application object before fonts can be used, so this comes ahead of the
        // font calls.
        EnsureGuiApplication();
        mWorld.BeginDrawing();
        TextFont(GetFNum("Helvetica"));
        TextSize(12);
    }
    void TearDown() override { mWorld.EndDrawing(); }

    // A Rect lists top, left, bottom, right, so the world is 100 pixels high and 200 wide.
    LGWorld mWorld{Rect{0, 0, 100, 200}};
};

TEST_F(TextTest, FontNumbersAndMetrics)
{
    EXPECT_EQ(GetFNum("helvetica"), kFontIDHelvetica);
    EXPECT_EQ(GetFNum("Geneva"), kFontIDGeneva);
    EXPECT_EQ(GetFNum("No Such Family Here"), 0);
    FontInfo info;
    GetFontInfo(&info);
    EXPECT_GT(info.ascent, 6);
    EXPECT_GT(info.descent, 0);
    EXPECT_GE(info.leading, 0);
    // Measured before the face and size change, as the base for the two comparisons below.
    const SInt16 plain = UTF8Width("Slides and shows");
    TextFace(bold);
    // Equality is allowed because a bold face need not be wider.
    EXPECT_GE(UTF8Width("Slides and shows"), plain);
    TextSize(24);
    // 24 points is twice the fixture's 12, so asking for more than one and a half times the width
    // leaves room for rounding.
    EXPECT_GT(UTF8Width("Slides and shows"), plain * 3 / 2);
    // Offset 1 and count 3 pick "abc" out of "xabcx", so both calls measure the same letters.
    EXPECT_EQ(StringWidth(Str255("abc")), TextWidth("xabcx", 1, 3));
}

TEST_F(TextTest, TruncStringCutsAtTheEndOrInTheMiddle)
{
    const std::string text = "Holiday pictures from the summer of 1998.jpg";
    // Half the full width makes sure that the text has to be cut.
    const SInt16 limit = SInt16(UTF8Width(text) / 2);
    struct Case {
        SInt16 where;
        bool keepsStart;
        bool keepsEnd;
    };
    for (const Case c : {Case{truncEnd, true, false}, Case{truncMiddle, true, true}}) {
        Str255 s(text);
        EXPECT_EQ(TruncString(limit, s, c.where), truncated);
        const std::string cut = s.ToString();
        EXPECT_LE(UTF8Width(cut), limit);
        // The three bytes are the UTF-8 form of the ellipsis that marks the cut.
        EXPECT_NE(cut.find("\xE2\x80\xA6"), std::string::npos) << cut;
        // Searching backwards from position 0 can match only there, which makes this a "starts
        // with" test.
        EXPECT_EQ(cut.rfind("Holi", 0) == 0, c.keepsStart) << cut;
        EXPECT_EQ(cut.size() >= 3 && cut.compare(cut.size() - 3, 3, "jpg") == 0, c.keepsEnd) << cut;
    }
    Str255 fits("short");
    EXPECT_EQ(TruncString(500, fits, truncEnd), notTruncated);
    EXPECT_EQ(fits.ToString(), "short");
    // A negative width is an error, not a request for an empty string.
    EXPECT_EQ(TruncString(-1, fits, truncEnd), truncErr);
}

TEST_F(TextTest, TruncationNeverSplitsACharacter)
{
    std::string text;
    // Each round adds 6 bytes, as é takes two, so the text is 180 bytes long and still fits a
    // Str255.
    for (int i = 0; i < 30; ++i)
        text += "\xC3\xA9t\xC3\xA9 "; // "été "
    // Steps of 7 from 10 to 115 move the cut through the text, so that some cuts would fall inside
    // a two-byte é if bytes were counted.
    for (SInt16 limit = 10; limit < 120; limit += 7) {
        for (SInt16 where : {truncEnd, truncMiddle}) {
            Str255 s(text);
            TruncString(limit, s, where);
            EXPECT_TRUE(TextEncoding::IsValidUTF8(s.Bytes()));
            // TruncateUTF8 changes its argument, so each call needs a fresh copy.
            std::string u = text;
            TruncateUTF8(limit, u, where);
            EXPECT_TRUE(TextEncoding::IsValidUTF8(u));
            EXPECT_LE(UTF8Width(u), limit);
        }
    }
}

TEST_F(TextTest, WrapsAtWordsWithinTheWidthAndAtReturns)
{
    const std::string text = "one two three four five six seven eight nine ten\rnext paragraph\r\rafter an empty line "
                             "Averyveryverylongwordthatcannotfitanywhere";
    const SInt16 width = 70;
    const auto lines = UTextDrawing::WrapLines(text, width);
    ASSERT_GE(lines.size(), 6u);
    for (const std::string& line : lines)
        EXPECT_LE(UTF8Width(line), width) << line;
    EXPECT_EQ(lines.front().rfind("one", 0), 0u);
    // Looks for a line that ends in "paragraph", since the font decides whether "next" shares that
    // line.
    const auto next = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.size() >= 9 && l.compare(l.size() - 9, 9, "paragraph") == 0;
    });
    ASSERT_NE(next, lines.end());
    // Checked before the iterator is dereferenced one line further on.
    ASSERT_NE(next + 1, lines.end());
    EXPECT_TRUE((next + 1)->empty()) << "the empty line stays";
    // Words are kept whole when they fit.
    std::string joined;
    // The bar between lines would break up a word that was split, as in "thr|ee", so finding
    // "three" proves that it is whole.
    for (const std::string& l : lines)
        joined += l + "|";
    EXPECT_NE(joined.find("three"), std::string::npos);
}

TEST_F(TextTest, ALongWordFillsEachLineAndWrappingStopsAtTheLinesAskedFor)
{
    const std::string word(300, 'm');
    const std::string text = word + "\rlast";
    const SInt16 width = 57;
    const auto lines = UTextDrawing::WrapLines(text, width);
    ASSERT_GT(lines.size(), 5u);
    // Each piece of the word is the longest start of what is left that fits.
    std::size_t used = 0;
    // The size of piece i is added before i moves on. An empty piece would leave used where it is,
    // but i still grows until the assertion ends the test.
    for (std::size_t i = 0; used < word.size(); used += lines[i].size(), ++i) {
        ASSERT_LT(i, lines.size());
        EXPECT_LE(UTF8Width(lines[i]), width);
        // The last piece is exempt because no letter is left that could have been added to it.
        if (used + lines[i].size() < word.size()) {
            EXPECT_GT(UTF8Width(word.substr(used, lines[i].size() + 1)), width) << i;
        }
    }
    EXPECT_EQ(used, word.size());
    EXPECT_EQ(lines.back(), "last");

    // Zero asks for no lines, and a limit above the real count must give the full list, which is
    // why the expected range is capped with min.
    for (std::size_t most : {std::size_t(0), std::size_t(1), std::size_t(4), lines.size() + 3}) {
        const auto first = UTextDrawing::WrapLines(text, width, most);
        EXPECT_EQ(first, std::vector<std::string>(lines.begin(), lines.begin() + std::min(most, lines.size())));
    }
}

TEST_F(TextTest, JustifiedTextStaysInsideItsBox)
{
    EraseRect(Rect{0, 0, 100, 200});
    // The box is 40 pixels high and 120 wide, too small for the text, so lines past the bottom
    // must be clipped or left out.
    const Rect box{20, 30, 60, 150};
    const std::string text = "Centred text that needs more than one line and runs past the bottom of its box easily";
    UTextDrawing::DrawWithJustification(text.data(), SInt32(text.size()), box, teCenter);
    const QImage& image = GrafPortImage(*mWorld.GetMacGWorld());
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, and white is the erased background.
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                continue;
            // A Point takes the vertical coordinate first.
            ASSERT_TRUE(PtInRect(Point{SInt16(y), SInt16(x)}, box)) << x << "," << y;
            inside = true;
        }
    }
    // Without this, drawing nothing at all would pass.
    EXPECT_TRUE(inside);
}

TEST_F(TextTest, HugeTextDrawsOnlyWhatIsVisible)
{
    EraseRect(Rect{0, 0, 100, 200});
    TextSize(5000);
    // Starting left of the port puts the pixel checked below well inside the block.
    MoveTo(-50, 100);
    DrawUTF8("\xE2\x96\x88"); // a full block, far larger than the port
    EXPECT_EQ(PixelAt(*mWorld.GetMacGWorld(), 100, 50), 0xFF000000u);
}

TEST_F(TextTest, TextTraitsAreReadFromTheirStoredForm)
{
    // The font is stored by name, as a length byte and its letters, and becomes a font number in
    // the port.
    const UInt8 stored[] = {0, 18, 0, 1, 0, 1, 0, 1, 0xFF, 0xFF, 0, 0, 0, 0, 6, 'G', 'e', 'n', 'e', 'v', 'a'};
    const auto traits = UTextTraits::Parse(stored, sizeof stored);
    ASSERT_TRUE(traits);
    EXPECT_EQ(traits->size, 18);
    EXPECT_EQ(traits->justification, teCenter);
    EXPECT_EQ(traits->color, Rgb(0xFFFF, 0, 0));
    UTextTraits::SetPortTextTraits(*traits);
    EXPECT_EQ(CurrentPort().txFont, kFontIDGeneva);
    EXPECT_EQ(CurrentPort().txFace, bold);
    // Ten bytes end before the record does, so no traits come back.
    EXPECT_FALSE(UTextTraits::Parse(stored, 10));
    // A missing resource gives the system font at 12 points, black.
    EXPECT_EQ(UTextTraits::SetPortTextTraits(ResIDT(142)), teFlushDefault);
    // The port still held Geneva from the traits set above, so these values show that the fallback
    // really resets it.
    EXPECT_EQ(CurrentPort().txFont, systemFont);
    EXPECT_EQ(CurrentPort().txSize, 12);
    EXPECT_EQ(CurrentPort().foreColor, Rgb(0, 0, 0));
}

} // namespace
