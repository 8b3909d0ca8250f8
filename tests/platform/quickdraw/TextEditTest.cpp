// Styled TextEdit: 'styl' runs read whole or cut, lines broken at words and at line breaks,
// heights that follow the runs' sizes, and drawing clipped to the view in the runs' colours.
#include "QDTestSupport.h"

#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/TextEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 'styl' data: runs of (start, font, face, size, colour).
struct RunSpec {
    // A byte offset into the text as inserted, before it is converted or the start is moved.
    SInt32 start;
    SInt16 size;
    Style face;
    RGBColor color;
};
// Writes a two-byte count and then 20 bytes per run, high byte first: start 4, two zero fields 4,
// font 2, face and filler 2, size 2, colour 6. Two runs make 42 bytes. The font is the same for
// each run.
UniqueHandle StyleData(const std::vector<RunSpec>& runs)
{
    auto h = std::make_unique<HandleBlock>();
    auto u16 = [&](UInt16 v) {
        h->bytes.push_back(UInt8(v >> 8));
        h->bytes.push_back(UInt8(v));
    };
    u16(UInt16(runs.size()));
    for (const RunSpec& r : runs) {
        u16(UInt16(UInt32(r.start) >> 16));
        u16(UInt16(r.start));
        u16(0);
        u16(0);
        u16(UInt16(kFontIDHelvetica));
        h->bytes.push_back(r.face);
        h->bytes.push_back(0);
        u16(UInt16(r.size));
        u16(r.color.red);
        u16(r.color.green);
        u16(r.color.blue);
    }
    return h;
}

class TextEditTest : public ::testing::Test {
protected:
    // The world is made the current port and wiped to white before the test runs, so that text is
    // measured and drawn in it and untouched pixels read as white.
    void SetUp() override
    {
        EnsureGuiApplication();
        mWorld.BeginDrawing();
        EraseRect(Rect{0, 0, 200, 300});
    }
    void TearDown() override
    {
        // Disposed of while the world is still the current port. A test that never calls Make
        // passes null here.
        TEDispose(mTE);
        mWorld.EndDrawing();
    }
    // Call it once per test, since TearDown disposes only of the last record. The style data is
    // freed on return, while the tests go on using the record. With no runs, null is passed
    // instead of a scrap with a count of zero.
    TEHandle Make(const std::string& text, const std::vector<RunSpec>& runs, SInt16 width = 300)
    {
        const Rect box{0, 0, 200, width};
        mTE = TEStyleNew(box, box);
        const UniqueHandle styles = StyleData(runs);
        TEStyleInsert(text.data(), SInt32(text.size()), runs.empty() ? nullptr : styles.get(), mTE);
        return mTE;
    }
    // line counts from 0, unlike the line numbers of TEGetHeight, which count from 1. The result
    // includes the spaces and breaks that end the line.
    std::string LineText(SInt16 line) const
    {
        const TERec::Line& l = mTE->lines[std::size_t(line)];
        return mTE->text.substr(std::size_t(l.start), std::size_t(l.end - l.start));
    }

    LGWorld mWorld{Rect{0, 0, 200, 300}};
    TEHandle mTE = nullptr;
};

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kRed{0xFFFF, 0, 0};

} // namespace

TEST_F(TextEditTest, StyleScrapReadsWholeRunsOnly)
{
    const UniqueHandle data = StyleData({{0, 12, normal, kBlack}, {5, 18, bold, kRed}});
    std::vector<ScrpSTElement> runs = ReadStyleScrap(data->bytes.data(), data->bytes.size());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].scrpStartChar, 5);
    EXPECT_EQ(runs[1].scrpSize, 18);
    EXPECT_EQ(runs[1].scrpFace, bold);
    EXPECT_EQ(runs[1].scrpColor, kRed);
    // A count beyond the data, and data too short for a count.
    runs = ReadStyleScrap(data->bytes.data(), data->bytes.size() - 1);
    // 41 of 42 bytes are given: the count still says two, but only the first run is complete.
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_TRUE(ReadStyleScrap(data->bytes.data(), 1).empty());
}

TEST_F(TextEditTest, LinesBreakAtWordsAndAtLineBreaks)
{
    Make("one two three four five six seven eight\rnine\r\nten\r", {{0, 12, normal, kBlack}}, 80);
    ASSERT_GE(mTE->nLines, 5);
    // UTF8Width measures in the port's font, so the port is set to the font and size of the run.
    TextFont(kFontIDHelvetica);
    TextSize(12);
    for (SInt16 i = 0; i < mTE->nLines; ++i) {
        const std::string line = LineText(i);
        // Spaces at the end of a line may hang over its width, so only the part up to the last
        // visible character is measured. A line with none is skipped.
        const std::size_t last = line.find_last_not_of(" \r\n");
        if (last != std::string::npos) {
            EXPECT_LE(UTF8Width(line.substr(0, last + 1)), 80) << line;
        }
    }
    // The return and newline after nine count as a single break; otherwise an empty line would
    // stand before ten.
    EXPECT_EQ(LineText(SInt16(mTE->nLines - 3)), "nine\r\n");
    EXPECT_EQ(LineText(SInt16(mTE->nLines - 2)), "ten\r");
    EXPECT_EQ(LineText(SInt16(mTE->nLines - 1)), "") << "a final break opens an empty line";
}

TEST_F(TextEditTest, WordWiderThanTheLineIsBrokenBetweenCharacters)
{
    Make("Supercalifragilistic", {{0, 12, normal, kBlack}}, 30);
    EXPECT_GT(mTE->nLines, 1);
    // Each line has to take at least one byte, even where no word fits the width of 30.
    for (const TERec::Line& line : mTE->lines)
        EXPECT_GT(line.end, line.start);
}

TEST_F(TextEditTest, HeightsFollowTheRunsSizes)
{
    // The first line is 6 bytes with its break, so the second run starts exactly at the L.
    Make("small\rLARGE", {{0, 10, normal, kBlack}, {6, 30, normal, kBlack}});
    ASSERT_EQ(mTE->nLines, 2);
    const SInt32 small = TEGetHeight(1, 1, mTE);
    const SInt32 large = TEGetHeight(2, 2, mTE);
    EXPECT_GT(large, 2 * small);
    // The two line numbers may come in either order.
    EXPECT_EQ(TEGetHeight(2, 1, mTE), small + large);
    EXPECT_EQ(TEGetHeight(1, 2, mTE), small + large);
    EXPECT_EQ(TEGetHeight(40, -3, mTE), small + large) << "pinned to the lines there are";
}

TEST_F(TextEditTest, RunStartsInsideACharacterMoveToItsEnd)
{
    // The accented letter takes bytes 3 and 4, so a run starting at 4 would split it and is moved
    // to 5, the space.
    Make("caf\xC3\xA9 au lait", {{0, 12, normal, kBlack}, {4, 12, bold, kRed}});
    ASSERT_EQ(mTE->runs.size(), 2u);
    EXPECT_EQ(mTE->runs[1].scrpStartChar, 5);
}

TEST_F(TextEditTest, MacRomanTextIsReadAsSuch)
{
    // 0x8E alone is not valid UTF-8, but is an accented e in MacRoman. It grows to two bytes, so
    // the run at 5 moves to 6 and still begins at the a of au.
    Make("caf\x8E au lait", {{0, 12, normal, kBlack}, {5, 12, bold, kRed}});
    EXPECT_EQ(mTE->text, "caf\xC3\xA9 au lait");
    EXPECT_EQ(mTE->runs[1].scrpStartChar, 6) << "the run keeps its place after the grown character";
}

TEST_F(TextEditTest, DrawsInTheRunsColoursWithinTheView)
{
    // Three full block characters, whose solid shape gives plain red pixels to look for.
    Make("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88", {{0, 24, normal, kRed}});
    // Narrowed after the text was laid out, so only the clipping changes, not the lines. The
    // update rectangle below is larger on purpose: the view alone has to limit the drawing.
    mTE->viewRect = Rect{0, 0, 200, 10}; // only the left part shows
    TEUpdate(Rect{0, 0, 200, 300}, mTE);
    bool redInside = false;
    bool anythingOutside = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const QRgb p = PixelAt(*mWorld.GetMacGWorld(), x, y);
            // Loose limits, so that smoothed edges do not matter. Outside the view the test is
            // strict: a pixel from x = 10 on that is not pure white fails.
            const bool red = qRed(p) > 200 && qGreen(p) < 60;
            if (x < 10)
                redInside = redInside || red;
            else
                anythingOutside = anythingOutside || p != 0xFFFFFFFF;
        }
    EXPECT_TRUE(redInside);
    EXPECT_FALSE(anythingOutside);
}

TEST_F(TextEditTest, EmptyTextHasOneLine)
{
    // No text and no runs, so the styles go in as null; the record must still have one line to
    // measure.
    Make("", {});
    EXPECT_EQ(mTE->nLines, 1);
    EXPECT_GE(TEGetHeight(1, 1, mTE), 0);
}
