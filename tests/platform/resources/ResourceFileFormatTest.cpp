/*
 * These tests write resource files to memory, parse them back and compare, then damage the bytes
 * and expect the parser to refuse them. A file is a 16-byte header, a data area and a map, and the
 * map leads from a type list through reference lists to names and data offsets. Some tests reach
 * into these structures by offset, so a change of layout in the writer must be followed here. A
 * failed parse must report mapReadErr, and the damage cases also require it to leave no resources
 * behind.
 */
#include "toolbox/ByteOrder.h"
#include "resources/ResourceFileFormat.h"
#include "toolbox/MacErrors.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<UInt8> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The two pictures stand on either side of the string list, so that grouping by type shows as a
// change of order. Between them the entries cover a negative ID, missing names, attributes and
// empty data.
struct Sample {
    std::vector<UInt8> pict = Bytes("picture bytes");
    // A 16-bit count of 2, then each string behind its length byte.
    std::vector<UInt8> str = {0, 2, 3, 'o', 'n', 'e', 3, 't', 'w', 'o'};
    std::vector<UInt8> empty;

    ResourceFileContents Contents() const
    {
        ResourceFileContents c;
        c.fileAttributes = 0x0080;
        c.resources = {
            {'PICT', 201, resPurgeable, "", pict},
            {'STR#', 201, 0, "Messages", str},
            {'PICT', -3, resPreload, "neg", empty},
        };
        return c;
    }
};

std::vector<UInt8> Written(const ResourceFileContents& c)
{
    std::vector<UInt8> out;
    // The fatal assertions of GoogleTest need a void function, so a failure here is recorded and
    // the caller carries on.
    EXPECT_EQ(ResourceFileFormat::Write(c, out), noErr);
    return out;
}

} // namespace

TEST(ResourceFileFormat, RoundTripGroupsByTypeAndKeepsEverything)
{
    const Sample s;
    const std::vector<UInt8> file = Written(s.Contents());

    ResourceFileContents back;
    ASSERT_EQ(ResourceFileFormat::Parse(file, back), noErr);
    EXPECT_EQ(back.fileAttributes, 0x0080);
    ASSERT_EQ(back.resources.size(), 3u);
    // Both pictures come first: types are stored together, in order of first appearance.
    EXPECT_EQ(back.resources[0].type, static_cast<ResType>('PICT'));
    EXPECT_EQ(back.resources[0].id, 201);
    EXPECT_EQ(back.resources[0].attributes, resPurgeable);
    EXPECT_EQ(back.resources[0].name, "");
    EXPECT_EQ(std::vector<UInt8>(back.resources[0].data.begin(), back.resources[0].data.end()), s.pict);
    EXPECT_EQ(back.resources[1].id, -3);
    EXPECT_EQ(back.resources[1].name, "neg");
    EXPECT_TRUE(back.resources[1].data.empty());
    EXPECT_EQ(back.resources[2].type, static_cast<ResType>('STR#'));
    EXPECT_EQ(back.resources[2].name, "Messages");
    EXPECT_EQ(std::vector<UInt8>(back.resources[2].data.begin(), back.resources[2].data.end()), s.str);

    // The header and its copy at the start of the map agree, as classic readers expect.
    const UInt32 mapAt = LoadU32(file.data() + 4);
    EXPECT_EQ(LoadU32(file.data()), ResourceFileFormat::kDataStart);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 16, file.begin() + mapAt));
    // The map is the last part, so its offset plus its length is the file size.
    EXPECT_EQ(mapAt + LoadU32(file.data() + 12), file.size());
}

TEST(ResourceFileFormat, OnlyTheFirstOfATypeAndIDListedTwiceIsKept)
{
    // The writer lists what it is given; a damaged map can name one type and ID twice.
    const std::vector<UInt8> first = Bytes("first"), second = Bytes("second"), other = Bytes("other");
    ResourceFileContents twice;
    // Another ID stands between the two equal ones, so the reader cannot pass by comparing
    // neighbours only.
    twice.resources = {{'RCNT', 128, 0, "", first}, {'RCNT', 129, 0, "", other}, {'RCNT', 128, 0, "", second}};

    ResourceFileContents back;
    const std::vector<UInt8> file = Written(twice);
    ASSERT_EQ(ResourceFileFormat::Parse(file, back), noErr);
    ASSERT_EQ(back.resources.size(), 2u);
    EXPECT_EQ(back.resources[0].id, 128);
    EXPECT_EQ(std::vector<UInt8>(back.resources[0].data.begin(), back.resources[0].data.end()), first);
    EXPECT_EQ(back.resources[1].id, 129);
}

TEST(ResourceFileFormat, EmptyFileHasNoTypes)
{
    const std::vector<UInt8> file = Written({});
    const UInt32 mapAt = LoadU32(file.data() + 4);
    // The type list starts 28 bytes into the map. Its count is stored less one, so zero types wrap
    // round to 0xFFFF.
    EXPECT_EQ(LoadU16(file.data() + mapAt + 28), 0xFFFF); // type count - 1
    ResourceFileContents back;
    ASSERT_EQ(ResourceFileFormat::Parse(file, back), noErr);
    EXPECT_TRUE(back.resources.empty());
}

TEST(ResourceFileFormat, WriterRefusesWhatTheFormatCannotHold)
{
    const std::vector<UInt8> data(10);
    ResourceFileContents longName;
    // A name's length is kept in one byte, so 255 is the longest and 256 must fail.
    longName.resources = {{'TEXT', 1, 0, std::string(256, 'n'), data}};
    std::vector<UInt8> out;
    EXPECT_EQ(ResourceFileFormat::Write(longName, out), addResFailed);

    // 20 MB in one resource is fine (only where a resource starts is limited), a second one
    // starting past 16 MB is not.
    const std::vector<UInt8> big(20 << 20);
    ResourceFileContents large;
    large.resources = {{'pSET', 1, 0, "", big}};
    EXPECT_EQ(ResourceFileFormat::Write(large, out), noErr);
    // Each resource's data follows a 4-byte length, so this one would start 20,971,524 bytes into
    // the data area, while a 24-bit offset ends at 16,777,215.
    large.resources.push_back({'pSET', 2, 0, "", data});
    EXPECT_EQ(ResourceFileFormat::Write(large, out), addResFailed);
}

TEST(ResourceFileFormat, DamagedFilesGiveMapReadErr)
{
    const Sample s;
    const std::vector<UInt8> good = Written(s.Contents());
    const UInt32 mapAt = LoadU32(good.data() + 4);
    const UInt32 typeList = mapAt + 28;
    // The type list opens with a 2-byte count, followed by 8-byte entries: type, reference count
    // less one, and offset of the reference list. Skipping 2 and then 6 bytes reaches the first
    // entry's list offset, which counts from the start of the type list.
    const UInt32 firstRef = typeList + LoadU16(good.data() + typeList + 2 + 6);
    using Damage = std::function<void(std::vector<UInt8>&)>;
    // In a 12-byte reference the ID is at 0, the name offset at 2, the attributes at 4 and the
    // 24-bit data offset at 5, so 0x7F in byte 5 points at least 8,323,072 bytes in. The last name
    // case relies on "Messages" ending the file: its 8 letters put the length byte 9 from the end.
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"shorter than a header", [](auto& f) { f.resize(15); }},
        {"cut before the map ends", [](auto& f) { f.pop_back(); }},
        {"data offset past the end", [](auto& f) { StoreU32(f.data(), 0xFFFFFFF0); }},
        {"data length past the end", [&](auto& f) { StoreU32(f.data() + 8, mapAt); }},
        {"map offset past the end", [](auto& f) { StoreU32(f.data() + 4, 0x7FFFFFFF); }},
        {"map shorter than its header", [](auto& f) { StoreU32(f.data() + 12, 20); }},
        {"type list outside the map", [&](auto& f) { StoreU16(f.data() + mapAt + 24, 0xFFF0); }},
        {"name list outside the map", [&](auto& f) { StoreU16(f.data() + mapAt + 26, 0xFFF0); }},
        {"more types than the map holds", [&](auto& f) { StoreU16(f.data() + typeList, 0x4000); }},
        {"reference list outside the map", [&](auto& f) { StoreU16(f.data() + typeList + 8, 0xFF00); }},
        {"more references than the map holds", [&](auto& f) { StoreU16(f.data() + typeList + 6, 0x2000); }},
        {"resource data outside the data area", [&](auto& f) { f[firstRef + 5] = 0x7F; }},
        {"resource length past the data area",
         [&](auto& f) { StoreU32(f.data() + ResourceFileFormat::kDataStart, 0x00FFFFFF); }},
        {"name outside the name list", [&](auto& f) { StoreU16(f.data() + firstRef + 2, 0x7000); }},
        {"name length past the map", [](auto& f) { f[f.size() - 9] = 0xFF; }},
    };
    for (const auto& c : cases) {
        // Every case starts from an undamaged copy, so one damage cannot hide another.
        std::vector<UInt8> file = good;
        c.damage(file);
        ResourceFileContents out;
        // The list starts with an entry in it, so the check below proves that a failed parse
        // clears it.
        out.resources.push_back({});
        EXPECT_EQ(ResourceFileFormat::Parse(file, out), mapReadErr) << c.what;
        EXPECT_TRUE(out.resources.empty()) << c.what;
    }
}

TEST(ResourceFileFormat, ListsThatShareTheirReferencesCannotMultiplyResources)
{
    // One reference list named by thousands of types would make millions of resources from a
    // few kilobytes; the reader counts every reference against the map's size.
    const std::vector<UInt8> data(4, 0);
    std::vector<UInt8> file(16, 0);
    std::vector<UInt8> map(28, 0);
    // 2000 types with 256 references each would make 512,000 resources from a file of 19,122
    // bytes.
    const std::size_t types = 2000;
    StoreU16(map.data() + 24, 28);
    map.resize(28 + 2 + types * 8 + 12 * 256, 0);
    StoreU16(map.data() + 28, static_cast<UInt16>(types - 1));
    for (std::size_t t = 0; t < types; ++t) {
        UInt8* entry = map.data() + 30 + t * 8;
        // Each entry gets its own type, so the repeated lists cannot be dismissed as duplicate
        // types.
        StoreU32(entry, static_cast<UInt32>(t));
        StoreU16(entry + 4, 255);                              // 256 references each
        // The offset counts from the type list: 2 + 16,000 = 16,002, which is byte 16,030 of the
        // map.
        StoreU16(entry + 6, static_cast<UInt16>(2 + types * 8)); // all the same list
    }
    // The name list begins where the map ends, so it is empty.
    StoreU16(map.data() + 26, static_cast<UInt16>(map.size()));
    // 0xFFFF as the name offset means that the resource has no name.
    for (std::size_t r = 0; r < 256; ++r)
        StoreU16(map.data() + 28 + 2 + types * 8 + r * 12 + 2, 0xFFFF);
    StoreU32(file.data(), 16);
    // The header takes 16 bytes and the data 4, so the map starts at 20.
    StoreU32(file.data() + 4, 20);
    StoreU32(file.data() + 8, 4);
    StoreU32(file.data() + 12, static_cast<UInt32>(map.size()));
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), map.begin(), map.end());

    ResourceFileContents out;
    EXPECT_EQ(ResourceFileFormat::Parse(file, out), mapReadErr);
}
