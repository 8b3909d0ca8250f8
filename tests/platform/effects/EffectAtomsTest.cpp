// The parameter container: atoms by type and ID, data as stored, children of tweens; every
// effect's parameters written and read back; damaged container bytes refused.
#include "effects/EffectAtoms.h"
#include "effects/QTAtomContainer.h"
#include "toolbox/ByteOrder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests the atom container from two sides: the QT calls that build and edit it, and QTAtomReader
// with the effect parameter functions, which work on its raw bytes. Insert and Long put in and
// take out single four-byte values, so the container tests can state contents as plain numbers.
// The parameter tests start from Defaults or Sample, write through WriteEffectParameters, and then
// check the result either atom by atom or by reading it back. Each test makes its own containers
// and they are disposed of with their Container, so nothing carries over from one test to the
// next.
struct ContainerDeleter {
    void operator()(HandleBlock* c) const { QTDisposeAtomContainer(c); }
};
using Container = std::unique_ptr<HandleBlock, ContainerDeleter>;

// The new container belongs to the returned Container. A failed creation is recorded but does not
// stop the test, and unique_ptr does not call its deleter on a null pointer.
Container NewContainer()
{
    QTAtomContainer c = nullptr;
    EXPECT_EQ(QTNewAtomContainer(&c), noErr);
    return Container(c);
}

// Passing false asks for exactly four bytes, so an atom of any other length fails the expectation.
// The buffer starts at zero, which gives the caller a defined value even when the copy is refused.
SInt32 Long(QTAtomContainer c, QTAtom atom)
{
    UInt8 bytes[4] = {};
    EXPECT_EQ(QTCopyAtomDataToPtr(c, atom, false, 4, bytes, nullptr), noErr);
    return LoadS32(bytes);
}

// Stores the value with StoreS32, the counterpart of the LoadS32 in Long. An ID of 0 lets the
// container choose a free one; the returned atom is what a caller passes as parent to nest
// children.
QTAtom Insert(QTAtomContainer c, QTAtom parent, QTAtomType type, QTAtomID id, SInt32 value)
{
    UInt8 bytes[4];
    StoreS32(bytes, value);
    QTAtom atom = 0;
    EXPECT_EQ(QTInsertChild(c, parent, type, id, 0, 4, bytes, &atom), noErr);
    return atom;
}

TEST(QTAtomContainer, KeepsAtomsByTypeAndIDWithTheirData)
{
    Container c = NewContainer();
    // Four-character constants are plain integers here, so they can serve as data as well as
    // types: 'srcA' is 0x73726341.
    Insert(c.get(), kParentAtomIsContainer, 'src ', 1, 'srcA');
    Insert(c.get(), kParentAtomIsContainer, 'src ', 2, 'srcB');
    Insert(c.get(), kParentAtomIsContainer, 'what', 1, 'dslv');
    EXPECT_EQ(QTCountChildrenOfType(c.get(), kParentAtomIsContainer, 'src '), 2);

    QTAtomID id = 0;
    // Indexes count from 1 and only within one type; the ID comes back through the last argument.
    const QTAtom second = QTFindChildByIndex(c.get(), kParentAtomIsContainer, 'src ', 2, &id);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(Long(c.get(), second), SInt32('srcB'));
    SInt16 index = 0;
    EXPECT_EQ(Long(c.get(), QTFindChildByID(c.get(), kParentAtomIsContainer, 'what', 1, &index)), SInt32('dslv'));
    // The 'what' atom went in third but is the first of its type, so its index is 1.
    EXPECT_EQ(index, 1);
    // Zero is the answer for an atom that is not there, whether it is asked for by index or by ID.
    EXPECT_EQ(QTFindChildByIndex(c.get(), kParentAtomIsContainer, 'src ', 3, nullptr), 0);
    EXPECT_EQ(QTFindChildByID(c.get(), kParentAtomIsContainer, 'what', 2, nullptr), 0);

    // An ID already there is refused; ID 0 takes the next free one.
    UInt8 four[4] = {};
    EXPECT_EQ(QTInsertChild(c.get(), kParentAtomIsContainer, 'src ', 2, 0, 4, four, nullptr), paramErr);
    EXPECT_EQ(QTInsertChild(c.get(), kParentAtomIsContainer, 'src ', 0, 0, 4, four, nullptr), noErr);
    // IDs 1 and 2 are taken, so the free one is 3.
    EXPECT_NE(QTFindChildByID(c.get(), kParentAtomIsContainer, 'src ', 3, nullptr), 0);

    // Removing one leaves the others readable.
    EXPECT_EQ(QTRemoveAtom(c.get(), QTFindChildByID(c.get(), kParentAtomIsContainer, 'src ', 1, nullptr)), noErr);
    EXPECT_EQ(QTCountChildrenOfType(c.get(), kParentAtomIsContainer, 'src '), 2);
    // Indexes close up after a removal while IDs stay: index 1 now finds the atom that was second,
    // still holding 'srcB'.
    EXPECT_EQ(Long(c.get(), QTFindChildByIndex(c.get(), kParentAtomIsContainer, 'src ', 1, nullptr)), SInt32('srcB'));
    EXPECT_EQ(Long(c.get(), QTFindChildByID(c.get(), kParentAtomIsContainer, 'what', 1, nullptr)), SInt32('dslv'));
}

TEST(QTAtomContainer, CopiesDataOnlyOfTheSizeAsked)
{
    Container c = NewContainer();
    const QTAtom atom = Insert(c.get(), kParentAtomIsContainer, 'pcnt', 1, 0x8000);
    UInt8 eight[8] = {};
    SInt32 got = 0;
    // The flag decides whether an atom may be shorter than the buffer: eight bytes asked of a
    // four-byte atom fail with false, and succeed with true, reporting 4.
    EXPECT_EQ(QTCopyAtomDataToPtr(c.get(), atom, false, 8, eight, &got), paramErr);
    EXPECT_EQ(QTCopyAtomDataToPtr(c.get(), atom, true, 8, eight, &got), noErr);
    EXPECT_EQ(got, 4);
    UInt8 two[2] = {};
    // Even with the flag set nothing is truncated: four bytes do not fit into two.
    EXPECT_EQ(QTCopyAtomDataToPtr(c.get(), atom, true, 2, two, &got), paramErr);
    // A parent has no data of its own, and holds children only.
    QTAtom parent = 0;
    // Inserted with size 0 and no data, the atom can take children. The last check below is the
    // converse: an atom that holds data refuses a child.
    ASSERT_EQ(QTInsertChild(c.get(), kParentAtomIsContainer, 'angl', 1, 0, 0, nullptr, &parent), noErr);
    Insert(c.get(), parent, 'data', 1, 7);
    EXPECT_EQ(QTCopyAtomDataToPtr(c.get(), parent, true, 8, eight, &got), paramErr);
    EXPECT_EQ(QTInsertChild(c.get(), atom, 'data', 1, 0, 4, eight, nullptr), paramErr);
}

TEST(QTAtomReader, RefusesBytesThatAreNotAContainer)
{
    Container c = NewContainer();
    QTAtom tween = 0;
    ASSERT_EQ(QTInsertChild(c.get(), kParentAtomIsContainer, 'pcnt', 1, 0, 0, nullptr, &tween), noErr);
    Insert(c.get(), tween, 'twnt', 0, 3);
    const std::vector<UInt8> good = c->bytes;
    ASSERT_TRUE(QTAtomReader(good.data(), Size(good.size())).IsValid());

    // Each change is made to a fresh copy of the good bytes, so one damage cannot hide behind
    // another.
    const auto damaged = [&](auto change) {
        std::vector<UInt8> bytes = good;
        change(bytes);
        return QTAtomReader(bytes.data(), Size(bytes.size())).IsValid();
    };
    EXPECT_FALSE(damaged([](auto& b) { b.pop_back(); }));                 // cut short
    EXPECT_FALSE(damaged([](auto& b) { b.push_back(0); }));               // trailing bytes
    // The size is chosen to wrap: 0xFFFFFFF0 added to offset 16 in 32 bits gives 0, so a careless
    // end check would find it in range.
    EXPECT_FALSE(damaged([](auto& b) { StoreU32(b.data() + 16, 0xFFFFFFF0u); })); // child past its parent
    EXPECT_FALSE(damaged([](auto& b) { StoreU32(b.data() + 16, 8); }));   // smaller than a header
    EXPECT_FALSE(damaged([](auto& b) { StoreU16(b.data() + 12, 9); }));   // more children than there are
    EXPECT_FALSE(QTAtomReader(nullptr, 0).IsValid());
    // Three bytes cannot hold even one four-byte field; the lookup has to answer 0 without reading
    // on.
    EXPECT_EQ(QTAtomReader(good.data(), 3).FindChildByIndex(0, 'pcnt', 1), 0);
}

// Parameters of each effect type unlike its defaults, with tweens and plain values.
EffectParameters Sample(OSType type)
{
    // Fields the type does not use are set too, which does no harm, because the round trip
    // compares only the atoms listed for the type.
    EffectParameters p = EffectParameters::Defaults(type);
    // The fractions are halves and quarters, which 16.16 fixed point holds exactly (0.25 is
    // 0x4000), so the values can be compared without a tolerance.
    p.percent = {0.25, 0.75};
    p.angle = {30, 210};
    p.centreX = {-0.5, 1.5};
    p.centreY = {0.25, 0.25};
    p.wipeID = 128;
    p.borderWidth = 2.5;
    p.borderColor = RGBColor{0x1234, 0x5678, 0x9ABC};
    p.softEdge = true;
    p.horizontalRepeat = 3;
    p.verticalRepeat = 4;
    p.zoomVariant = kZoomOut;
    p.zoomDistance = 5.5;
    p.hue = {0, -45};
    p.saturation = {100, 180};
    p.lightness = {100, 20};
    p.brightness = {0, 66};
    p.contrast = {0, -33};
    if (type == kZoomEffect) { // plain values
        p.centreX = {0.5, 0.5};
        p.centreY = {-0.75, -0.75};
    }
    return p;
}

class ParameterRoundTrip : public ::testing::TestWithParam<OSType> {};

TEST_P(ParameterRoundTrip, WritesAndReadsEveryParameterOfTheType)
{
    const OSType type = GetParam();
    const EffectParameters written = Sample(type);
    Container c = NewContainer();
    ASSERT_EQ(WriteEffectParameters(c.get(), written), noErr);
    const QTAtomReader reader(c->bytes.data(), Size(c->bytes.size()));
    ASSERT_TRUE(reader.IsValid());
    // 'what' names the type: a reader expecting another finds it out.
    const EffectParameters read = ReadEffectParameters(reader, kParentAtomIsContainer, 'xxxx');
    EXPECT_EQ(read.type, type);
    // The list of atoms drives the checks. A parameter added to it also needs a value in Sample,
    // or a reader that skips it would pass on its default.
    for (const EffectParameterInfo& info : EffectParameterAtoms(type)) {
        EXPECT_NE(reader.FindChildByIndex(kParentAtomIsContainer, info.atom, 1), 0) << FourCCToString(info.atom);
        if (info.kind == EffectValueKind::Color) {
            EXPECT_EQ(read.borderColor, written.borderColor);
        } else {
            EXPECT_EQ(GetEffectValue(read, info.atom), GetEffectValue(written, info.atom)) << FourCCToString(info.atom);
        }
    }
    // Written again over itself, nothing doubles.
    ASSERT_EQ(WriteEffectParameters(c.get(), read), noErr);
    // The reader was given a pointer into the bytes as they were before this second write, so the
    // counts are taken from the container itself.
    for (const EffectParameterInfo& info : EffectParameterAtoms(type))
        EXPECT_EQ(QTCountChildrenOfType(c.get(), kParentAtomIsContainer, info.atom), 1);
    EXPECT_EQ(QTCountChildrenOfType(c.get(), kParentAtomIsContainer, kEffectWhatAtom), 1);
}

// The type codes become test names, which GoogleTest requires to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryEffect, ParameterRoundTrip,
                         ::testing::Values(kCrossFadeEffect, kSlideEffect, kExplodeEffect, kImplodeEffect,
                                           kEdgeWipeEffect, kIrisWipeEffect, kRadialWipeEffect, kMatrixWipeEffect,
                                           kZoomEffect, kHSLBalanceEffect, kBrightnessContrastEffect),
                         [](const auto& info) { return FourCCToString(info.param); });

TEST(EffectAtoms, TweensAreWrittenAsTheirValuesGive)
{
    // Start and end alike: one plain value; apart: a tween of kind 3 with both values.
    Container c = NewContainer();
    EffectParameters p = EffectParameters::Defaults(kCrossFadeEffect);
    p.percent = {0.25, 0.25};
    ASSERT_EQ(WriteEffectParameters(c.get(), p), noErr);
    const QTAtom plain = QTFindChildByIndex(c.get(), kParentAtomIsContainer, kEffectPercentAtom, 1, nullptr);
    // 0.25 * 65536 = 16384, which is 0x4000.
    EXPECT_EQ(Long(c.get(), plain), 0x4000);

    p.percent = {0, 1};
    ASSERT_EQ(WriteEffectParameters(c.get(), p), noErr);
    // The atom is looked up again, since the second write replaces the plain value by a parent
    // with children.
    const QTAtom tween = QTFindChildByIndex(c.get(), kParentAtomIsContainer, kEffectPercentAtom, 1, nullptr);
    EXPECT_EQ(Long(c.get(), QTFindChildByIndex(c.get(), tween, kTweenTypeAtom, 1, nullptr)), kTweenTypeFixed);
    UInt8 data[8];
    ASSERT_EQ(QTCopyAtomDataToPtr(c.get(), QTFindChildByID(c.get(), tween, kTweenDataAtom, 1, nullptr), false, 8, data, nullptr), noErr);
    // Start and end lie one after the other, four bytes each; 1.0 is 0x10000.
    EXPECT_EQ(LoadS32(data), 0);
    EXPECT_EQ(LoadS32(data + 4), 0x10000);

    // HSL balance and brightness tweens hold whole numbers: saturation from 100, not 100.0.
    EffectParameters hsl = EffectParameters::Defaults(kHSLBalanceEffect);
    hsl.saturation = {100, 150};
    ASSERT_EQ(WriteEffectParameters(c.get(), hsl), noErr);
    const QTAtom smul = QTFindChildByIndex(c.get(), kParentAtomIsContainer, kSaturationAtom, 1, nullptr);
    ASSERT_EQ(QTCopyAtomDataToPtr(c.get(), QTFindChildByID(c.get(), smul, kTweenDataAtom, 1, nullptr), false, 8, data, nullptr), noErr);
    // In fixed point 100 would be stored as 0x640000.
    EXPECT_EQ(LoadS32(data), 100);
    EXPECT_EQ(LoadS32(data + 4), 150);
}

TEST(EffectAtoms, MissingAtomsKeepTheirDefaultsAndValuesStayInRange)
{
    Container c = NewContainer();
    // Three values outside their ranges: the checks below expect the repeat of -4 to end as 1, the
    // width of 5000 as 20, and the percentage of 3 as 1 at both ends of its tween.
    Insert(c.get(), kParentAtomIsContainer, kWipeHorizontalRepeatAtom, 1, -4);
    Insert(c.get(), kParentAtomIsContainer, kWipeBorderWidthAtom, 1, IntToFixed(5000));
    Insert(c.get(), kParentAtomIsContainer, kEffectPercentAtom, 1, IntToFixed(3));
    UInt8 shortColor[4] = {};
    // An RGBColor has three 16-bit parts, six bytes; this atom has four.
    ASSERT_EQ(QTInsertChild(c.get(), kParentAtomIsContainer, kWipeBorderColorAtom, 1, 0, 4, shortColor, nullptr), noErr);
    const QTAtomReader reader(c->bytes.data(), Size(c->bytes.size()));
    const EffectParameters p = ReadEffectParameters(reader, kParentAtomIsContainer, kEdgeWipeEffect);
    // No 'what' atom was written, so the type given by the caller stands.
    EXPECT_EQ(p.type, kEdgeWipeEffect);
    EXPECT_EQ(p.horizontalRepeat, 1);
    EXPECT_EQ(p.verticalRepeat, 1);
    EXPECT_EQ(p.borderWidth, 20);
    EXPECT_EQ(p.percent, (EffectTween{1, 1}));
    EXPECT_EQ(p.borderColor, RGBColor{}); // a colour of the wrong size is not read
    EXPECT_FALSE(p.softEdge);

    // A zoom record that never set its distance shows the usual magnification.
    Container z = NewContainer();
    // A stored distance of 0 counts as not set, so the default takes its place.
    Insert(z.get(), kParentAtomIsContainer, kZoomDistanceAtom, 1, 0);
    const EffectParameters zoom = ReadEffectParameters(QTAtomReader(z->bytes.data(), Size(z->bytes.size())),
                                                       kParentAtomIsContainer, kZoomEffect);
    EXPECT_EQ(zoom.zoomDistance, EffectParameters::Defaults(kZoomEffect).zoomDistance);
}

} // namespace
