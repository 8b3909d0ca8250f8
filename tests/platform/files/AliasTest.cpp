/*
 * Checks that an alias record leads back to its file after the file is moved, renamed or
 * rewritten, and that bad records and missing targets give an error. NewAlias makes the record
 * from a file specification, ResolveAlias turns it back into one and updates the record when the
 * file was found elsewhere, and DisposeHandle ends each alias.
 */
#include "files/Aliases.h"
#include "files/Files.h"

#include "FileTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(Alias, ResolvesAFileInPlaceAndAfterItMoved)
{
    TempFolder temp;
    const FSSpec original = SpecFor(temp.Write("shows/trip.slidara", "XCSL"));
    AliasHandle alias = nullptr;
    ASSERT_EQ(NewAlias(nullptr, original, alias), noErr);
    ASSERT_NE(alias, nullptr);

    FSSpec found;
    // Starts as the opposite of the expected answer, so the check below fails if ResolveAlias
    // leaves it untouched.
    Boolean changed = true;
    ASSERT_EQ(ResolveAlias(nullptr, alias, found, changed), noErr);
    EXPECT_EQ(found, original);
    EXPECT_FALSE(changed);

    fs::create_directories(temp / "archive/2024");
    // Folder and name both change, so neither half of the old path is any help in finding the
    // file.
    fs::rename(temp / "shows/trip.slidara", temp / "archive/2024/renamed.slidara");
    ASSERT_EQ(ResolveAlias(nullptr, alias, found, changed), noErr);
    EXPECT_TRUE(changed);
    EXPECT_EQ(FSpGetPath(found), temp / "archive/2024/renamed.slidara");

    // The record now names the new place.
    ASSERT_EQ(ResolveAlias(nullptr, alias, found, changed), noErr);
    EXPECT_FALSE(changed);

    fs::remove(temp / "archive/2024/renamed.slidara");
    EXPECT_EQ(ResolveAlias(nullptr, alias, found, changed), fnfErr);
    DisposeHandle(alias);
}

TEST(Alias, AFileRewrittenInPlaceIsStillFound)
{
    TempFolder temp;
    const FSSpec spec = SpecFor(temp.Write("set.slidara", "v1"));
    AliasHandle alias = nullptr;
    ASSERT_EQ(NewAlias(nullptr, spec, alias), noErr);
    ASSERT_EQ(FSpWriteDataForkReplacing(spec, std::vector<UInt8>{'v', '2'}), noErr);
    FSSpec found;
    Boolean changed = false;
    ASSERT_EQ(ResolveAlias(nullptr, alias, found, changed), noErr);
    // Only the place matters here; whether the record counts as changed is left open.
    EXPECT_EQ(found, spec);
    DisposeHandle(alias);
}

TEST(Alias, DamagedRecordsAndMissingTargetsAreRefused)
{
    TempFolder temp;
    FSSpec found;
    Boolean changed = false;
    EXPECT_EQ(ResolveAlias(nullptr, nullptr, found, changed), nilHandleErr);
    AliasHandle none = nullptr;
    EXPECT_EQ(NewAlias(nullptr, SpecFor(temp / "missing"), none), fnfErr);

    const FSSpec spec = SpecFor(temp.Write("f.txt", ""));
    AliasHandle alias = nullptr;
    ASSERT_EQ(NewAlias(nullptr, spec, alias), noErr);
    const std::vector<UInt8> good = alias->bytes;
    // Every entry is made from a good record with one thing wrong: no bytes, cut to 20, one byte
    // short, or a single byte altered.
    const std::vector<std::vector<UInt8>> damaged = {
        {},
        std::vector<UInt8>(good.begin(), good.begin() + 20),
        std::vector<UInt8>(good.begin(), good.end() - 1),
        [&] { auto b = good; b[0] = 'X'; return b; }(),
        [&] { auto b = good; b[36] = 0xFF; return b; }(),
        [&] { auto b = good; b[40] = 'r'; return b; }(),
    };
    for (const auto& bytes : damaged) {
        // The target file still exists throughout, so the error can only come from the record's
        // bytes.
        alias->bytes = bytes;
        EXPECT_EQ(ResolveAlias(nullptr, alias, found, changed), paramErr);
    }
    DisposeHandle(alias);
}
