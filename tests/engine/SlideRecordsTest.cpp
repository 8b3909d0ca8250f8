/*
 * Checks the stored form of the engine's records byte by byte: a test builds the expected bytes by
 * hand with GoldenBytes, then compares them with what Store writes, or reads them with Load and
 * looks at the fields. Where both directions are checked, they are held to the same hand-made
 * bytes, so a mistake shared by Load and Store can't cancel itself out. Numbers lie high byte
 * first, and the offsets are part of the file format, not of the C++ layout.
 */
#include "engine/CChromatone.h"
#include "engine/ShowOptions.h"
#include "engine/SlideRecords.h"
#include "tests/engine/GoldenBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The buffer is filled with 0xEE first, so a byte that Store leaves unwritten, padding included,
// shows up as a difference from the golden bytes.
template <typename Rec>
std::vector<std::uint8_t> Stored(const Rec& rec)
{
    std::vector<std::uint8_t> out(Rec::kStoredSize, 0xEE);
    rec.Store(out.data());
    return out;
}

} // namespace

TEST(MyEffectParamsRec, StoresEveryFieldAtItsOffset)
{
    MyEffectParamsRec r;
    r.type = 'smpt';
    r.randomPick = 'dslv';
    r.percentStart = 0x00008000;
    r.percentEnd = 0x00010000;
    r.p1 = 3;
    r.p2 = -2;
    r.p3 = 7;
    r.p4 = 9;
    r.borderColor = {0x1111, 0x2222, 0x3333};
    r.softEdge = 1;

    GoldenBytes g(40);
    // The signed -2 is expected as its two's complement, 0xFFFFFFFE. The three colour parts take
    // two bytes each from 32, which puts softEdge at 38 and leaves byte 39 as a gap that Store
    // must fill too.
    g.U32(0, 'smpt').U32(4, 'dslv').U32(8, 0x8000).U32(12, 0x10000).U32(16, 3).U32(20, 0xFFFFFFFE)
        .U32(24, 7).U32(28, 9).U16(32, 0x1111).U16(34, 0x2222).U16(36, 0x3333).U8(38, 1);
    EXPECT_EQ(Stored(r), g.Bytes());
    EXPECT_EQ(MyEffectParamsRec::Load(g.data()), r);
}

TEST(MyEffectParamsRec, SecondParameterIsZeroInTheFileOnlyForPlugIns)
{
    GoldenBytes g(40);
    // For type 'cvtp' the word at 20 must not reach p2, whatever the file holds there; p1 and p3
    // on either side are read as usual.
    g.U32(0, 'cvtp').U32(16, 77).U32(20, 0xDEADBEEF).U32(24, 12);
    const MyEffectParamsRec plugIn = MyEffectParamsRec::Load(g.data());
    EXPECT_EQ(plugIn.p1, 77);
    EXPECT_EQ(plugIn.p2, 0);
    EXPECT_EQ(plugIn.p3, 12);

    MyEffectParamsRec withInstanceWord = plugIn;
    withInstanceWord.p2 = 0x1234;
    // Byte 23 is the low byte of p2. It would be 0x34 if the value in memory were written out.
    EXPECT_EQ(Stored(withInstanceWord)[20 + 3], 0);

    MyEffectParamsRec slide;
    slide.type = 'slid';
    slide.p2 = 270;
    // With another type p2 is kept: 270 is 0x010E, so the last two bytes of the word at 20 are 01
    // and 0E.
    EXPECT_EQ(Stored(slide)[22], 0x01);
    EXPECT_EQ(Stored(slide)[23], 0x0E);
    EXPECT_EQ(MyEffectParamsRec::Load(Stored(slide).data()).p2, 270);
}

TEST(ImageTransData, TableRecordPutsNameBeforeType)
{
    GoldenBytes g(88);
    // The name field takes the first 32 bytes and the type follows at 32.
    g.Str(0, "Wipe").U32(32, 'smpt').U16(36, 1300).U32(40, 0).U32(44, 0x10000).U32(48, 5).U32(60, 0x101)
        .U32(64, 4).U16(80, 0xFFFF);
    const ImageTransData d = ImageTransData::LoadTableRecord(g.data());
    EXPECT_EQ(d.type, OSType('smpt'));
    EXPECT_EQ(d.name.ToString(), "Wipe");
    EXPECT_EQ(d.iconID, 1300);
    // Word takes the byte offset in the record, not the index of a word.
    EXPECT_EQ(d.Word(44), 0x10000);
    EXPECT_EQ(d.Word(48), 5);
    EXPECT_EQ(d.Word(60), 0x101);
    EXPECT_EQ(d.Word(64), 4);
    EXPECT_EQ(d.color.red, 0xFFFF);
}

TEST(TextLayerRec, PartsSitAtTheirOffsetsAndTheBodyPointerIsZero)
{
    TextLayerRec r;
    r.head.enabled = 1;
    r.head.ownStyle = 1;
    r.head.styleName = "head";
    r.head.position = 4;
    r.head.hOffset = -3;
    r.head.text = "Title";
    r.subhead.enabled = 1;
    r.subhead.vOffset = 8;
    r.body.enabled = 1;
    r.body.styleName = "body";
    r.body.position = 8;
    r.SetBodyText("one\rtwo");

    // The parts start at 16, 124 and 232, 108 bytes apart. Within a part the style name is at 4,
    // the position at 36, the offsets at 38 and 40 and the text at 44, so the head's title lands
    // at 16 + 44 = 60.
    GoldenBytes g(280);
    g.U8(16, 1).U8(17, 1).Str(20, "head").U16(52, 4).U16(54, 0xFFFD).Str(60, "Title");
    g.U8(124, 1).U16(124 + 40, 8);
    // The 0xA5 was not set above: it is the bullet a new record's body starts with. The 7 at 274
    // is the length of "one\rtwo", 3 + 1 + 3 bytes.
    g.U8(232, 1).U8(234, 0xA5).Str(236, "body").U16(268, 8).U16(274, 7);
    EXPECT_EQ(Stored(r), g.Bytes());

    // Load brings back the parts but not the body's text; a reader learns from StoredBodyLength
    // how many bytes that text has.
    const TextLayerRec back = TextLayerRec::Load(g.data());
    EXPECT_EQ(TextLayerRec::StoredBodyLength(g.data()), 7);
    EXPECT_TRUE(back.bodyText.empty());
    EXPECT_EQ(back.head, r.head);
    EXPECT_EQ(back.body, r.body);
}

TEST(TextLayerRec, NewRecordHasEveryPartOffAndTheBullet)
{
    const TextLayerRec r;
    EXPECT_FALSE(r.AnyPartEnabled());
    EXPECT_EQ(r.body.bulletChar, 0xA5);
}

TEST(TextLayerRec, BodyIsCutAtItsLimitOnACharacterBoundary)
{
    TextLayerRec r;
    // The last character takes two bytes, 2049 in all. Keeping 2048 would leave half a character,
    // so both its bytes must go.
    r.SetBodyText(std::string(2047, 'a') + "\xC3\xA9");
    EXPECT_EQ(r.bodyText.size(), 2047u);
}

TEST(ChromatoneSet, DefaultsKeepBlueBeforeGreen)
{
    ChromatoneSet c;
    CChromatone::InitChromatoneSet(c);
    GoldenBytes g(28);
    // The words at 4, 8, 12 and 24 all differ, so exchanging two of them breaks the comparison.
    g.U32(0, 1).U32(4, 49).U32(8, 39).U32(12, 20).U32(16, 0).U32(20, 0).U32(24, 31);
    EXPECT_EQ(Stored(c), g.Bytes());
    EXPECT_EQ(ChromatoneSet::Load(g.data()), c);
}

TEST(MyTextStyle, RoundTripsThroughItsTable)
{
    GoldenBytes g(112);
    // Face 1 | 2 is read back as 3. The word at 100 must survive loading and storing although it
    // is called reserved.
    g.Str(0, "Title").Str(32, "Helvetica").U16(96, 24).U16(98, 1 | 2).U32(100, 255).U16(104, 0xFFFF).U16(108, 0x8000);
    const MyTextStyle s = MyTextStyle::Load(g.data());
    EXPECT_EQ(s.name.ToString(), "Title");
    EXPECT_EQ(s.fontName.ToString(), "Helvetica");
    EXPECT_EQ(s.size, 24);
    EXPECT_EQ(s.face, 3);
    EXPECT_EQ(s.reserved, 255);
    EXPECT_EQ(s.color.blue, 0x8000);
    EXPECT_EQ(Stored(s), g.Bytes());
}

TEST(SmallRecords, TransStatusLinkAndScoreKeepTheirBytes)
{
    GoldenBytes t(4);
    // The third byte is signed: 0xFD is read as -3 and must be stored as 0xFD again.
    t.U8(0, 1).U8(1, 0).U8(2, 0xFD).U8(3, 9);
    const TransStatus ts = TransStatus::Load(t.data());
    EXPECT_EQ(ts.rotation, -3);
    EXPECT_EQ(Stored(ts), t.Bytes());

    GoldenBytes l(292);
    // The first word holds the record's own size, 292. The value in the last byte checks that the
    // tail is carried along too.
    l.U32(0, 292).U16(4, 2).Str(8, "b.jpg").U16(264, 2).U16(268, 10).U16(270, 20).U16(272, 30).U16(274, 40).U8(291, 5);
    const ImageLinkRec link = ImageLinkRec::Load(l.data());
    EXPECT_EQ(link.kind, kLinkKindFile);
    EXPECT_EQ(link.GetTargetFileName().ToString(), "b.jpg");
    EXPECT_EQ(link.shape, kLinkShapeOval);
    EXPECT_EQ(link.area, (Rect{10, 20, 30, 40}));
    EXPECT_EQ(Stored(link), l.Bytes());

    ImageLinkRec command;
    command.kind = kLinkKindCommand;
    command.SetTargetCommand(kLinkQuit);
    // A command is stored from offset 8, where a file link has its name, so the kind decides how
    // those bytes are read. The code's first character comes first.
    EXPECT_EQ(Stored(command)[8], 'l');
    EXPECT_EQ(Stored(command)[11], 'T');
    EXPECT_EQ(command.GetTargetCommand(), OSType('lcQT'));

    GoldenBytes s(16);
    // Byte 5 counts as -1, so the total is 5 - 1 + 3 = 7. Bytes 0, 2 and 15 add nothing to it but
    // must still be stored again.
    s.U8(0, 1).U8(2, 7).U8(4, 5).U8(5, 0xFF).U8(8, 3).U8(15, 1);
    const ScoreRec score = ScoreRec::Load(s.data());
    EXPECT_EQ(score.Total(), 5 - 1 + 3);
    EXPECT_EQ(Stored(score), s.Bytes());
}

TEST(ShowOptions, DefaultsMatchTheHeaderTable)
{
    EXPECT_EQ(Stored(ShowOptions::MakeDefault()), GoldenSet::Header().Bytes());
}

TEST(ShowOptions, EveryFieldAndReservedByteRoundTrips)
{
    GoldenBytes g = GoldenSet::Header(0x00030000);
    // The master slide's file is packed without padding: vRefNum at 84, parID at 86, the name at
    // 90. 0xFFFF at 84 is read as -1.
    g.U8(12, 1).U8(13, 1).U8(14, 1).U8(15, 0x55).U8(16, 1).U8(17, 0x66).U8(18, 0x67).U8(19, 0x68)
        .Str(20, "Glass").U16(84, 0xFFFF).U32(86, 1234).Str(90, "master.png").U16(154, 0x1000)
        .U16(158, 0x3000).U16(160, 0x7777).U8(162, 1).U8(163, 0x42).U16(164, 2).U16(166, 0x9999);
    // Each byte from 168 to 215 holds its own offset, so one that is dropped or moved shows in the
    // comparison.
    for (std::size_t i = 168; i < 216; ++i)
        g.U8(i, unsigned(i));
    const ShowOptions o = ShowOptions::Load(g.data());
    EXPECT_EQ(o.transSoundName.ToString(), "Glass");
    EXPECT_EQ(o.masterSlide.vRefNum, -1);
    EXPECT_EQ(o.masterSlide.parID, 1234);
    EXPECT_EQ(o.masterSlide.name.ToString(), "master.png");
    EXPECT_EQ(o.musicSource, 2);
    EXPECT_EQ(Stored(o), g.Bytes());
}
