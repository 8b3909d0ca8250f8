// The plug-in header resource read from outside bytes: a good header, and each way one can
// be damaged, refused with a reason.
#include "system/PlugInHeader.h"
#include "toolbox/ByteOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A header that Load accepts, for the tests to damage. The ID is at offset 4, the name's length at
// 8 with its text from 9, and the icon's ID at 40. The version at offset 0 stays 0 from the fill.
std::vector<UInt8> GoodHeader()
{
    std::vector<UInt8> bytes(PlugInHeader::kStoredSize, 0);
    StoreU32(bytes.data() + 4, 'BLND');
    const std::string name = "Blinds";
    bytes[8] = UInt8(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + 9);
    StoreS16(bytes.data() + 40, 128);
    bytes[50] = 0xAB; // reserved, kept as read
    return bytes;
}

TEST(PlugInHeader, ReadsAGoodHeaderAndWritesItBackTheSame)
{
    const std::vector<UInt8> bytes = GoodHeader();
    const auto header = PlugInHeader::Load(bytes);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->version, 0);
    EXPECT_EQ(header->plugInID, UInt32('BLND'));
    EXPECT_EQ(header->name.ToString(), "Blinds");
    EXPECT_EQ(header->iconID, 128);
    const auto stored = header->Store();
    // Compares every byte, so the reserved 0xAB at offset 50 has to survive loading and storing.
    EXPECT_EQ(std::vector<UInt8>(stored.begin(), stored.end()), bytes);
}

TEST(PlugInHeader, RefusesDamagedHeadersSayingWhy)
{
    // One damaged header: what was done to it, its bytes, and words that the reason must contain.
    struct Damage {
        const char* what;
        std::vector<UInt8> bytes;
        const char* reason;
    };
    std::vector<Damage> damages;
    // Each case starts from a new good header, so the reason can only come from its own damage.
    auto shorter = GoodHeader();
    shorter.pop_back();
    damages.push_back({"one byte short", shorter, "75 bytes"});
    auto longer = GoodHeader();
    longer.push_back(0);
    damages.push_back({"one byte long", longer, "77 bytes"});
    damages.push_back({"empty", {}, "0 bytes"});
    auto version = GoodHeader();
    StoreS16(version.data(), 1);
    damages.push_back({"version 1", version, "version 1"});
    auto noName = GoodHeader();
    noName[8] = 0;
    damages.push_back({"no name", noName, "length of 0"});
    auto longName = GoodHeader();
    // The text runs from offset 9 up to the icon's ID at 40, which leaves 31 bytes; 32 would reach
    // into the ID.
    longName[8] = 32;
    damages.push_back({"name past its field", longName, "length of 32"});
    for (const Damage& d : damages) {
        std::string why;
        EXPECT_FALSE(PlugInHeader::Load(d.bytes, &why).has_value()) << d.what;
        EXPECT_NE(why.find(d.reason), std::string::npos) << d.what << ": " << why;
    }
}

} // namespace
