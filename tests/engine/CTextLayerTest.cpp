/*
 * Checks how a text layer stores, reads back and draws its body text. A stored layer is a fixed
 * 280-byte record followed by the body's bytes, so sizes here are 280 plus the text. StoredLayer
 * builds such images by hand, letting the tests feed Read a length field that disagrees with the
 * bytes behind it.
 */
#include "engine/CTextLayer.h"
#include "streams/LDataStream.h"
#include "toolbox/ByteOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stored layer: the record with the given body length field, then `bodyBytes` bytes of 'b'.
std::vector<UInt8> StoredLayer(SInt16 lengthField, std::size_t bodyBytes)
{
    TextLayerRec rec;
    rec.body.enabled = 1;
    std::vector<UInt8> bytes(TextLayerRec::kStoredSize);
    rec.Store(bytes.data());
    // Patched after Store, which would otherwise overwrite both fields. The body part starts at
    // 232, so its length sits at 274 and the pointer at 276, the record's last four bytes.
    StoreS16(bytes.data() + 232 + 42, lengthField);
    StoreS32(bytes.data() + 232 + 44, 0x12345678);   // a stale pointer from the writer
    bytes.insert(bytes.end(), bodyBytes, 'b');
    return bytes;
}

TEST(CTextLayer, ANewLayerHasEveryPartOffAndTheBullet)
{
    const CTextLayer layer(nullptr);
    EXPECT_FALSE(layer.GetData().AnyPartEnabled());
    EXPECT_EQ(layer.GetData().body.bulletChar, 0xA5);
    EXPECT_TRUE(layer.GetData().bodyText.empty());
    EXPECT_EQ(layer.GetWriteSize(), 280);
}

TEST(CTextLayer, TheBodyIsCutAt2048Bytes)
{
    CTextLayer layer(nullptr);
    TextLayerRec rec;
    rec.bodyText = std::string(3000, 'x');
    layer.SetData(std::move(rec));
    // The cut is already made in SetData, before anything is saved, so the write size and the
    // stored length agree with the text in memory.
    EXPECT_EQ(layer.GetData().bodyText.size(), 2048u);
    EXPECT_EQ(layer.GetWriteSize(), 280 + 2048);

    LDataStream saved;
    layer.Save(saved);
    ASSERT_EQ(saved.GetLength(), 280 + 2048);
    EXPECT_EQ(LoadS16(saved.GetData().data() + 232 + 42), 2048);
    EXPECT_EQ(LoadS32(saved.GetData().data() + 232 + 44), 0);

    // A file that claims and holds more reads as the first 2048 bytes.
    LDataStream big(StoredLayer(3000, 3000));
    CTextLayer read(nullptr);
    read.Read(big, 280 + 3000);
    EXPECT_EQ(read.GetData().bodyText, std::string(2048, 'b'));
}

TEST(CTextLayer, ReadTakesTheBodyFromTheBytesThatFollowOnly)
{
    struct Case {
        SInt16 lengthField;
        std::size_t bodyBytes;
        SInt32 byteCount;
        std::size_t expected;
    };
    // In the last case the field claims 400, but 290 - 280 leaves 10 bytes, so 10 are read. A
    // negative length gives an empty body.
    for (const Case c : {Case{5, 5, 285, 5}, Case{0, 0, 280, 0}, Case{-3, 0, 280, 0}, Case{400, 10, 290, 10}}) {
        LDataStream in(StoredLayer(c.lengthField, c.bodyBytes));
        CTextLayer layer(nullptr);
        layer.Read(in, c.byteCount);
        EXPECT_EQ(layer.GetData().bodyText, std::string(c.expected, 'b')) << c.lengthField;
        EXPECT_TRUE(layer.GetData().body.enabled);
    }
}

TEST(CTextLayer, BulletsGoBeforeEveryLineWithText)
{
    struct Case {
        std::string body;
        UInt8 bullet;
        std::string drawn;
    };
    const std::string dot = "\xE2\x80\xA2 ";   // the Mac Roman bullet 0xA5 as UTF-8
    // Empty lines get no bullet, and a closing return starts no new bulleted line. A lone 0x8E is
    // not valid UTF-8, which marks that body as Mac Roman.
    for (const Case& c : {Case{"one\r\rtwo", 0xA5, dot + "one\r\r" + dot + "two"},
                          Case{"a\r", 0xA5, dot + "a\r"},
                          Case{"\rx", '-', "\r- x"},
                          Case{"caf\xC3\xA9", 0xA5, dot + "caf\xC3\xA9"},
                          // Mac Roman text keeps the bullet as its own byte.
                          Case{"caf\x8E", 0xA5, "\xA5 caf\x8E"}}) {
        EXPECT_EQ(CTextLayer::BulletedText(c.body, c.bullet), c.drawn) << c.body;
    }
}

} // namespace
