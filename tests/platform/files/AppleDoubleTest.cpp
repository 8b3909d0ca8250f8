/*
 * Checks how AppleDouble sidecars, the "._" files that carry Finder information and a resource
 * fork, are built, parsed and used by the file calls. The byte tests start from one well-formed
 * sidecar and damage it in a single place; the disk tests write a sidecar beside a file and then
 * go through the FSp calls. Parsing is all or nothing, and entries the program does not use must
 * survive a write.
 */
#include "files/AppleDouble.h"
#include "files/Files.h"
#include "toolbox/ByteOrder.h"

#include "FileTestSupport.h"
#include "TempFolder.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A sidecar with one Finder information entry ('JPEG'/'8BIM') and a 4-byte resource fork.
std::vector<UInt8> WellFormed()
{
    AppleDouble sidecar;
    FInfo info;
    info.fdType = 'JPEG';
    info.fdCreator = '8BIM';
    sidecar.SetFInfo(info);
    sidecar.FindOrAdd(kAppleDoubleResourceFork).bytes = {1, 2, 3, 4};
    return BuildAppleDouble(sidecar);
}

} // namespace

TEST(AppleDouble, BuildsTheVersion2LayoutAndReadsItBack)
{
    const std::vector<UInt8> bytes = WellFormed();
    // A 26-byte header, two 12-byte entry descriptors, 32 bytes of Finder information and the
    // 4-byte fork: at least 86 bytes.
    ASSERT_GE(bytes.size(), 26u + 24u + 32u + 4u);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x05);
    EXPECT_EQ(bytes[2], 0x16);
    EXPECT_EQ(bytes[3], 0x07);
    EXPECT_EQ(bytes[5], 0x02);
    EXPECT_EQ(bytes[25], 2);
    // Numbers are stored high byte first, so the fourth byte of the first descriptor holds its
    // small ID.
    EXPECT_EQ(bytes[26 + 3], kAppleDoubleFinderInfo);

    AppleDouble parsed;
    ASSERT_TRUE(ParseAppleDouble(bytes, parsed));
    ASSERT_TRUE(parsed.GetFInfo().has_value());
    EXPECT_EQ(parsed.GetFInfo()->fdCreator, UInt32('8BIM'));
    const auto fork = parsed.ResourceFork();
    EXPECT_EQ(std::vector<UInt8>(fork.begin(), fork.end()), (std::vector<UInt8>{1, 2, 3, 4}));
    EXPECT_EQ(BuildAppleDouble(parsed), bytes);
}

TEST(AppleDouble, DamagedSidecarsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<UInt8>&)> damage;
    };
    // Each descriptor is ID, offset and length, 4 bytes each, so 26 + 12 + 8 is the length of the
    // second entry. In the wrapping case 0xFFFFFFFF + 2 is 1 in 32 bits, which would pass a plain
    // comparison with the file's size.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"short header", [](auto& b) { b.resize(20); }},
        {"wrong magic", [](auto& b) { b[3] = 0x00; }},
        {"unknown version", [](auto& b) { b[5] = 0x07; }},
        {"more entries than bytes", [](auto& b) { b[24] = 0xFF; b[25] = 0xFF; }},
        {"offset past the end", [](auto& b) { StoreU32(b.data() + 26 + 4, 0xFFFFFFF0); }},
        {"length past the end", [](auto& b) { StoreU32(b.data() + 26 + 12 + 8, 0x7FFFFFFF); }},
        {"offset plus length wraps", [](auto& b) { StoreU32(b.data() + 26 + 12 + 4, 0xFFFFFFFF); StoreU32(b.data() + 26 + 12 + 8, 2); }},
        {"entry ID zero", [](auto& b) { StoreU32(b.data() + 26, 0); }},
        {"same entry twice", [](auto& b) { StoreU32(b.data() + 26 + 12, kAppleDoubleFinderInfo); }},
        {"cut in the fork", [](auto& b) { b.pop_back(); }},
    };
    for (const Case& c : cases) {
        std::vector<UInt8> bytes = WellFormed();
        c.damage(bytes);
        AppleDouble parsed;
        EXPECT_FALSE(ParseAppleDouble(bytes, parsed)) << c.what;
        // A refused sidecar must leave nothing behind, even when the entries before the damage
        // were good.
        EXPECT_TRUE(parsed.IsEmpty()) << c.what;
    }
}

TEST(AppleDouble, AShortFinderInfoEntryGivesNoFinderInfo)
{
    AppleDouble sidecar;
    // Four bytes hold a type but no creator. The sidecar itself is sound and parses; only the
    // Finder information is withheld.
    sidecar.FindOrAdd(kAppleDoubleFinderInfo).bytes = {'J', 'P', 'E', 'G'};
    AppleDouble parsed;
    ASSERT_TRUE(ParseAppleDouble(BuildAppleDouble(sidecar), parsed));
    EXPECT_FALSE(parsed.GetFInfo().has_value());
}

TEST(AppleDouble, ADamagedSidecarOnDiskMeansNoFinderInfoAndIsReplacedWhenWritten)
{
    TempFolder temp;
    const FSSpec spec = SpecFor(temp.Write("photo.jpg", "x"));
    std::vector<UInt8> damaged = WellFormed();
    // Makes the first entry's length run past the end of the sidecar.
    StoreU32(damaged.data() + 26 + 8, 0x7FFFFFFF);
    temp.Write("._photo.jpg", damaged);

    FInfo info;
    ASSERT_EQ(FSpGetFInfo(spec, info), noErr);
    EXPECT_EQ(info.fdType, UInt32('JPEG'));
    // The damaged sidecar also says 'JPEG', so it is the creator that tells the difference: '8BIM'
    // here would mean that the sidecar had been used.
    EXPECT_EQ(info.fdCreator, kUnknownCreator);
    std::vector<UInt8> fork;
    ASSERT_EQ(FSpReadResourceFork(spec, fork), noErr);
    EXPECT_TRUE(fork.empty());

    // Writing must succeed over the damaged sidecar, and the fork read back next shows that the
    // new one is valid.
    ASSERT_EQ(FSpWriteResourceFork(spec, std::vector<UInt8>{5}), noErr);
    ASSERT_EQ(FSpReadResourceFork(spec, fork), noErr);
    EXPECT_EQ(fork, std::vector<UInt8>{5});
}

TEST(AppleDouble, EntriesOfOtherSystemsAreKept)
{
    TempFolder temp;
    const FSSpec spec = SpecFor(temp.Write("movie.mov", "x"));
    AppleDouble foreign;
    foreign.FindOrAdd(8).bytes = {0xAA, 0xBB}; // dates
    FInfo finder;
    finder.fdType = 'MooV';
    finder.fdCreator = 'TVOD';
    foreign.SetFInfo(finder);
    temp.Write("._movie.mov", BuildAppleDouble(foreign));

    // Only the fork is written, so the sidecar has to be read, changed and stored again with its
    // other entries intact.
    ASSERT_EQ(FSpWriteResourceFork(spec, std::vector<UInt8>{1}), noErr);
    AppleDouble after;
    ASSERT_TRUE(ParseAppleDouble(ReadAllBytes(temp / "._movie.mov"), after));
    ASSERT_NE(after.Find(8), nullptr);
    EXPECT_EQ(after.Find(8)->bytes, (std::vector<UInt8>{0xAA, 0xBB}));
    EXPECT_EQ(after.GetFInfo()->fdCreator, UInt32('TVOD'));
}
