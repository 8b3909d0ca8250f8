/*
 * Tests the resource compiler from JSON sources to the bytes of the finished file. The tests write
 * sources into a temporary folder, compile them and read the result back through the resource file
 * reader, so the writer and the reader must agree. Faulty sources go through ErrorOf, which
 * returns the message of the exception. The last test compiles the application's real resources
 * and checks the string lists that have length limits or fixed counts.
 */
#include "ResourceCompiler.h"
#include "TempFolder.h"
#include "files/Sidecar.h"
#include "quickdraw/PICTFormat.h"
#include "quickdraw/QtBridge.h"
#include "resources/ResourceFileFormat.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <map>

namespace {

using Bytes = std::vector<UInt8>;

// The resources of a compiled file by type and ID, read back through the format's reader.
std::map<std::pair<ResType, ResIDT>, std::pair<std::string, Bytes>> ReadBack(const Bytes& file)
{
    // Checked with EXPECT, not ASSERT, because a fatal assertion returns without a value and this
    // function must return one.
    ResourceFileContents contents;
    EXPECT_EQ(ResourceFileFormat::Parse(file, contents), noErr);
    std::map<std::pair<ResType, ResIDT>, std::pair<std::string, Bytes>> out;
    for (const auto& r : contents.resources)
        out[{r.type, r.id}] = {r.name, Bytes(r.data.begin(), r.data.end())};
    return out;
}

// Splits the bytes of a string list: a big-endian 16-bit count, then for each string a length byte
// and its text. The list must be well formed, since the lengths are followed without a check
// against its end.
std::vector<std::string> StringItems(const Bytes& list)
{
    std::vector<std::string> items;
    std::size_t at = 2;
    for (UInt16 i = 0; i < LoadU16(list.data()); ++i) {
        items.emplace_back(reinterpret_cast<const char*>(list.data() + at + 1), list[at]);
        // Steps over the length byte and the text: with "One" at 2 the next length byte is at 2 +
        // 1 + 3 = 6.
        at += 1 + list[at];
    }
    return items;
}

// Compiles one source in a folder of its own and returns the error message, or an empty string
// when the source is accepted. Adding is enough to find these faults, because content is encoded
// and duplicates are noticed then, before any Build.
std::string ErrorOf(const std::string& source)
{
    TempFolder folder;
    folder.Write("a.json", source);
    try {
        ResourceCompiler compiler;
        compiler.AddFolder(folder.Path());
        return {};
    } catch (const CompileError& e) {
        return e.what();
    }
}

} // namespace

TEST(ResourceCompiler, CompilesEveryKindOfContent)
{
    TempFolder folder;
    folder.Write("strings/list.json", R"({"type": "STR#", "id": 201, "name": "Texts", "strings": ["One", "Zwölf"]})");
    folder.Write("more.json", R"([
        {"type": "STR ", "id": 5, "string": "single"},
        {"type": "TEXT", "id": 128, "text": "line\rline"},
        {"type": "PPob", "id": 200, "data": {"panes": [{"id": "stop"}]}},
        {"type": "hexx", "id": -1, "hex": "00 ff\n10"},
        {"type": "txst", "id": 128, "size": 112, "fields": [["pstr", 32, "head"], ["pstr", 64, "DejaVu Sans"],
            ["s16", 24], ["u16", 1], ["s32", 255], ["rgb", 65535, 0, 4096], ["zero", 2]]},
        {"type": "csTR", "id": 128, "count": "s32", "recordSize": 12,
            "records": [[["OSType", "dslv"], ["fixed", [0, 1.5]]], [["OSType", "smpt"], ["s32", [-1, 7]]]]},
        {"type": "snd ", "id": 1, "file": "raw.bin"}
    ])");
    // Must exist before AddFolder, which reads named files at once. Its extension is not .json, so
    // it is not taken for a source itself.
    folder.Write("raw.bin", Bytes{1, 2, 3});

    ResourceCompiler compiler;
    compiler.AddFolder(folder.Path());
    const auto res = ReadBack(compiler.Build());
    // One resource from list.json, in a subfolder, and seven from the array in more.json. The
    // later lines depend on this count, so a mismatch ends the test.
    ASSERT_EQ(res.size(), 8u);

    const auto& [listName, list] = res.at({'STR#', 201});
    EXPECT_EQ(listName, "Texts");
    EXPECT_EQ(StringItems(list), (std::vector<std::string>{"One", "Zwölf"}));
    // The length byte 6 comes before the six letters; the TEXT resource below has no such byte.
    EXPECT_EQ(res.at({'STR ', 5}).second, (Bytes{6, 's', 'i', 'n', 'g', 'l', 'e'}));
    EXPECT_EQ(res.at({'TEXT', 128}).second, (Bytes{'l', 'i', 'n', 'e', '\r', 'l', 'i', 'n', 'e'}));
    const Bytes& layout = res.at({'PPob', 200}).second;
    EXPECT_EQ(std::string(layout.begin(), layout.end()), R"({"panes":[{"id":"stop"}]})");
    EXPECT_EQ(res.at({'hexx', -1}).second, (Bytes{0x00, 0xFF, 0x10}));

    // Offsets follow from the field sizes: the two pstr fields fill 0 to 31 and 32 to 95, s16 is
    // at 96, u16 at 98, s32 at 100, the three rgb values at 104, 106 and 108, and the two zeros
    // end the 112 bytes that "size" demands.
    const Bytes& style = res.at({'txst', 128}).second;
    EXPECT_EQ(style[0], 4);
    EXPECT_EQ(style[32], 11);
    EXPECT_EQ(LoadU16(style.data() + 96), 24);
    EXPECT_EQ(LoadU32(style.data() + 100), 255u);
    EXPECT_EQ(LoadU16(style.data() + 104), 65535);
    EXPECT_EQ(LoadU16(style.data() + 108), 4096);

    // A 4-byte count, then two records of 12 bytes at 4 and 16. In the first, the fixed values 0
    // and 1.5 are at 8 and 12, and 1.5 * 65536 is 0x00018000; in the second, -1 is at 20 with all
    // its bits set.
    const Bytes& table = res.at({'csTR', 128}).second;
    ASSERT_EQ(table.size(), 4u + 2 * 12);
    EXPECT_EQ(LoadU32(table.data()), 2u);
    EXPECT_EQ(LoadU32(table.data() + 4), static_cast<UInt32>('dslv'));
    EXPECT_EQ(LoadU32(table.data() + 12), 0x00018000u);
    EXPECT_EQ(LoadU32(table.data() + 20), 0xFFFFFFFFu);
    EXPECT_EQ(res.at({'snd ', 1}).second, (Bytes{1, 2, 3}));
}

TEST(ResourceCompiler, PicturesBecomePICTData)
{
    TempFolder folder;
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    // One pixel in the far corner differs, so a picture that is shifted, flipped or cut short
    // would not pass.
    image.setPixelColor(4, 2, QColor(0, 0, 255));
    ASSERT_TRUE(image.save(QString::fromStdString((folder / "pad.png").string())));
    folder.Write("pads.json", R"({"type": "PICT", "id": 201, "picture": "pad.png"})");
    folder.Write("broken.png", std::string("not a picture"));

    ResourceCompiler compiler;
    compiler.AddFolder(folder.Path());
    const Bytes pict = ReadBack(compiler.Build()).at({'PICT', 201}).second;
    const UniquePicture back(PICTFormat::Read(pict.data(), pict.size()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->picFrame.Width(), 5);
    EXPECT_EQ(back->picFrame.Height(), 3);
    EXPECT_EQ(PictureImage(*back).pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(PictureImage(*back).pixelColor(4, 2), QColor(0, 0, 255));

    // The broken picture did no harm in the first run because no source named it. Now one does,
    // and its content is read while the folder is being added, so AddFolder throws rather than
    // Build.
    folder.Write("more.json", R"({"type": "PICT", "id": 202, "picture": "broken.png"})");
    ResourceCompiler failing;
    EXPECT_THROW(failing.AddFolder(folder.Path()), CompileError);
}

TEST(ResourceCompiler, WritesTheFileWhole)
{
    TempFolder folder;
    folder.Write("src/a.json", R"({"type": "STR ", "id": 1, "string": "x"})");
    ResourceCompiler compiler;
    compiler.AddFolder(folder / "src");
    // The folder "out" does not exist yet, so this also checks that Write makes it.
    compiler.Write(folder / "out/SlidaraLive.rsrc");
    EXPECT_EQ(ReadAllBytes(folder / "out/SlidaraLive.rsrc"), compiler.Build());
    // The temporary file was renamed to the output, so nothing of that name may be left.
    EXPECT_FALSE(std::filesystem::exists(folder / "out/SlidaraLive.rsrc.tmp"));
}

TEST(ResourceCompiler, WritesAResourceForkWithItsFinderType)
{
    TempFolder folder;
    folder.Write("src/a.json", R"({"type": "STR ", "id": 1, "string": "x"})");
    // Written outside "src", as the file that receives the fork is not a source. Its four bytes
    // stand for a data fork that must come through unchanged.
    const auto plugIn = folder.Write("Blinds", Bytes{0x7F, 'E', 'L', 'F'});
    ResourceCompiler compiler;
    compiler.AddFolder(folder / "src");
    compiler.WriteAsResourceFork(plugIn, 'trPG', 'COSL');
    EXPECT_EQ(ReadAllBytes(plugIn), (Bytes{0x7F, 'E', 'L', 'F'})); // the data fork is left alone
    Bytes fork;
    ASSERT_EQ(ReadResourceFork(plugIn, fork), noErr);
    EXPECT_EQ(fork, compiler.Build());
    EXPECT_EQ(ReadFinderInfo(plugIn).fdType, OSType('trPG'));
    EXPECT_EQ(ReadFinderInfo(plugIn).fdCreator, OSType('COSL'));
}

TEST(ResourceCompiler, FaultsInTheSourcesStopTheBuildWithAClearMessage)
{
    // One byte more than a length byte can count. In the same way, the 32 letters used below are
    // one too many for a pstr field of 32 bytes, whose first byte is the length.
    const std::string tooLong(256, 'x');
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {R"({"type": "STR#", "id": 1, "strings": [)", "not valid JSON"},
        {R"({"type": "STR#", "id": 1, "strings": ["a"], "colour": 3})", "unknown member \"colour\""},
        {R"({"type": "STR#", "id": 1, "strings": ["a"], "text": "b"})", "exactly one of"},
        {R"({"type": "STR#", "id": 1})", "exactly one of"},
        {R"({"type": "STR", "id": 1, "strings": []})", "four characters"},
        {R"({"type": "STR#", "id": 40000, "strings": []})", "\"id\" must be a whole number"},
        {R"({"type": "STR#", "id": 1.5, "strings": []})", "\"id\" must be a whole number"},
        {R"({"type": "STR#", "id": 1, "strings": [")" + tooLong + R"("]})", "longer than 255 bytes"},
        {R"({"type": "STR#", "id": 1, "strings": [3]})", "must be a string"},
        {R"({"type": "txst", "id": 1, "fields": [["pstr", 32, ")" + std::string(32, 'y') + R"("]]})",
         "longer than 31 bytes"},
        {R"({"type": "txst", "id": 1, "fields": [["u8", 256]]})", "u8 must be a whole number from 0 to 255"},
        {R"({"type": "txst", "id": 1, "fields": [["float", 1]]})", "unknown field kind"},
        {R"({"type": "txst", "id": 1, "size": 3, "fields": [["s16", 1]]})", "2 bytes, not the 3"},
        {R"({"type": "csTR", "id": 1, "recordSize": 4, "records": [[["s32", 1]], [["s16", 1]]]})",
         "record 2 has 2 bytes, not 4"},
        {R"({"type": "hexx", "id": 1, "hex": "abc"})", "odd number"},
        {R"({"type": "hexx", "id": 1, "hex": "zz"})", "not a hexadecimal digit"},
        {R"({"type": "snd ", "id": 1, "file": "missing.bin"})", "cannot read"},
        {R"({"type": "snd ", "id": 1, "file": "../outside.bin"})", "inside the source's folder"},
        {R"({"type": "snd ", "id": 1, "file": "sub/../../outside.bin"})", "inside the source's folder"},
        {R"({"type": "PICT", "id": 1, "picture": "/etc/outside.png"})", "inside the source's folder"},
        {R"([{"type": "STR ", "id": 1, "string": "a"}, {"type": "STR ", "id": 1, "string": "b"}])",
         "defined twice"},
    };
    // Only a part of the message is compared, because the compiler puts the file and the resource
    // in front of it. A source that is wrongly accepted gives an empty message, which contains
    // none of the expected texts and so fails too.
    for (const auto& c : cases) {
        const std::string message = ErrorOf(c.source);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.source << "\n gave: " << message;
    }
}

TEST(ResourceCompiler, TheApplicationsStringListsFitTheirFields)
{
    // The resources are found from the test data folder, two levels up, so the variable must be
    // set before the test runs.
    const char* data = std::getenv("SLIDARA_TEST_DATA");
    ASSERT_NE(data, nullptr);
    ResourceCompiler compiler;
    compiler.AddFolder(std::filesystem::path(data) / ".." / ".." / "resources");
    const auto res = ReadBack(compiler.Build());

    const auto texts = StringItems(res.at({'STR#', 201}).second);
    // Stops here when the list is too short, since the items are indexed without a check below.
    ASSERT_GE(texts.size(), 36u);
    EXPECT_EQ(texts[0], "SlidaraLive Preferences");
    for (std::size_t item : {1, 4, 19, 20, 21, 22, 23, 24, 25}) // names of files and folders
        EXPECT_TRUE(!texts[item - 1].empty() && texts[item - 1].size() <= 63) << "item " << item;

    // Items are numbered from 1, hence the item - 1. Items 11 and 12 may have 63 bytes and items
    // 13 to 21 only 31; the sizes are in bytes of UTF-8, so an accented letter counts as more than
    // one.
    const auto xml = StringItems(res.at({'STR#', 204}).second);
    ASSERT_EQ(xml.size(), 21u);
    for (std::size_t item = 11; item <= 21; ++item)
        EXPECT_LE(xml[item - 1].size(), item <= 12 ? 63u : 31u) << "item " << item;

    // Uses at(), so a list with fewer than 13 items fails the test with an exception instead of
    // reading past its end.
    const auto errors = StringItems(res.at({'STR#', 210}).second);
    for (std::size_t error : {1, 2, 3, 11, 13})
        EXPECT_FALSE(errors.at(error - 1).empty()) << "error " << error;

    EXPECT_EQ(StringItems(res.at({'STR#', 203}).second).size(), 10u);
    EXPECT_EQ(StringItems(res.at({'STR#', 202}).second).size(), 73u);
}
