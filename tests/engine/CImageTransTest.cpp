// A transition's parameters as effect atoms and back, through its parameter dialog, in the
// set file, and drawn at random.
#include "tests/engine/TestHost.h"

#include "QtTestApplication.h"

#include "effects/EffectAtoms.h"
#include "effects/EffectKernels.h"
#include "effects/EffectParameterDialog.h"
#include "engine/CImageTrans.h"
#include "engine/CTransDataComparator.h"
#include "quickdraw/LGWorld.h"
#include "streams/LDataStream.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/QDRandom.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Registered while the program's globals are initialised, so it is in place before the first test
// runs; the dialog tests below need a Qt application before they create a widget. GoogleTest owns
// the environment and deletes it, so the pointer is only there to hold the registration.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new QtTestApplication("test_engine"));

// 16.16 fixed point, cut toward zero: 0.75 becomes 49152 and 200.5 becomes 13139968, both exact,
// while 0.1 becomes 6553. The whole part has to fit 16 signed bits.
constexpr Fixed Fx(double v)
{
    return Fixed(v * 65536);
}

// The four parameters go in as raw numbers, and the caller chooses their unit by type: an angle is
// passed through Fx(), a wipe number or a hue as it is. Border colour, soft edge and random pick
// keep what the record is constructed with.
MyEffectParamsRec Record(OSType type, Fixed start, Fixed end, SInt32 p1, SInt32 p2, SInt32 p3, SInt32 p4)
{
    MyEffectParamsRec r;
    r.type = type;
    r.percentStart = start;
    r.percentEnd = end;
    r.p1 = p1;
    r.p2 = p2;
    r.p3 = p3;
    r.p4 = p4;
    return r;
}

// The values differ from one another on purpose: the third and fourth parameters are 2 and 3, and
// each colour channel has its own two bytes, so swapped fields, channels or bytes would show when
// records are compared. The second parameter is Fixed, the others are whole numbers.
MyEffectParamsRec Wipe(OSType type, SInt32 wipeID)
{
    MyEffectParamsRec r = Record(type, 0, Fx(0.75), wipeID, Fx(3), 2, 3);
    r.borderColor = {0x1234, 0x5678, 0x9ABC};
    r.softEdge = 1;
    return r;
}

// Every effect type with parameters of its own (inside the ranges the effects offer).
const std::vector<MyEffectParamsRec> kEveryType = {
    Record(kEffectDissolve, Fx(0.25), Fx(0.75), 0, 0, 0, 0),
    Record(kEffectSlide, 0, Fx(1), Fx(30), Fx(200.5), 0, 0),
    Record(kEffectExplode, 0, Fx(1), Fx(-0.5), Fx(1.5), Fx(0.25), Fx(-1)),
    Record(kEffectImplode, Fx(0.1), Fx(0.9), Fx(1), Fx(-2), Fx(0), Fx(0.5)),
    Wipe(kEffectSMPTE, 5),
    Wipe(kEffectSMPTE2, 119),
    Wipe(kEffectSMPTE3, 221),
    Wipe(kEffectSMPTE4, 301),
    Record(kEffectZoom, 0, Fx(1), 2, Fx(0.5), Fx(-0.25), Fx(4)),
    Record(kEffectHSLBalance, 0, 0, -40, 150, 60, 0),
    Record(kEffectBrightness, 0, 0, 30, -20, 0, 0),
};

OSType TypeName(const MyEffectParamsRec& r)
{
    return r.type;
}

// The type's four characters, high byte first: for 'ABCD' the shift by 24 gives A and the shift by
// 0 gives D. It labels failures readably.
std::string Name(OSType type)
{
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i)
        s[std::size_t(i)] = char(type >> (24 - 8 * i));
    return s;
}

// Owns one atom container from construction to destruction. Copying is forbidden because two
// owners would dispose of the same container twice; the conversion lets it be passed straight to
// the atom calls.
class Container {
public:
    Container() { QTNewAtomContainer(&mC); }
    ~Container() { QTDisposeAtomContainer(mC); }
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    operator QTAtomContainer() const { return mC; }
    QTAtomContainer get() const { return mC; }

    // Adds the type atom that QT_ParamsToAtom leaves out and without which QT_AtomToParams refuses
    // the container. Call it after the parameters are written and before they are read back.
    void PutWhat(OSType type)
    {
        UInt8 bytes[4];
        StoreU32(bytes, type);
        QTInsertChild(mC, kParentAtomIsContainer, kEffectWhatAtom, 1, 0, 4, bytes, nullptr);
    }
    // Looks only at the top level and takes the first atom of the type; the tests read 0 as not
    // found. Atoms inside a tween need a search with the tween as parent.
    QTAtom Find(QTAtomType type) const { return QTFindChildByIndex(mC, kParentAtomIsContainer, type, 1, nullptr); }
    // Returns a copy, so the result does not depend on the container staying unchanged. An atom
    // that cannot be read gives an empty vector, which fails a comparison with any expected
    // number.
    std::vector<UInt8> Data(QTAtom atom) const
    {
        SInt32 size = 0;
        const UInt8* data = nullptr;
        if (QTGetAtomDataPtr(mC, atom, &size, &data) != noErr)
            return {};
        return std::vector<UInt8>(data, data + size);
    }

private:
    QTAtomContainer mC = nullptr;
};

// The expected content of an atom, four bytes for each value in the order given: {0, 45} gives
// eight bytes, the start of a tween and then its end.
std::vector<UInt8> Bytes(std::initializer_list<SInt32> values)
{
    std::vector<UInt8> out;
    for (SInt32 v : values) {
        UInt8 b[4];
        StoreS32(b, v);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

// Each record makes two trips: straight out and back, then through the effects' own reader and
// writer. Comparing whole records also catches a field that one side drops.
TEST(CImageTransAtoms, EveryTypeRoundTripsThroughTheContainer)
{
    for (const MyEffectParamsRec& original : kEveryType) {
        SCOPED_TRACE(Name(TypeName(original)));
        CImageTrans written;
        written.GetParamsRec() = original;
        Container c;
        ASSERT_TRUE(written.QT_ParamsToAtom(c));
        EXPECT_EQ(c.Find(kEffectWhatAtom), 0); // the runner and the dialog add it
        c.PutWhat(original.type);

        CImageTrans read;
        ASSERT_TRUE(read.QT_AtomToParams(c));
        EXPECT_EQ(read.GetParamsRec(), original);

        // As the parameter dialog hands them back: read by the effects and written again.
        const EffectParameters seen =
            ReadEffectParameters(QTAtomReader(c.get()->bytes.data(), Size(c.get()->bytes.size())),
                                 kParentAtomIsContainer, original.type);
        // No PutWhat here: QT_AtomToParams accepts this container only because
        // WriteEffectParameters writes the type atom itself.
        Container confirmed;
        ASSERT_EQ(WriteEffectParameters(confirmed, seen), noErr);
        CImageTrans fromDialog;
        ASSERT_TRUE(fromDialog.QT_AtomToParams(confirmed));
        EXPECT_EQ(fromDialog.GetParamsRec(), original);
    }
}

TEST(CImageTransAtoms, PercentIsAPlainAtomWhenStartEqualsEndElseAFixedTween)
{
    CImageTrans trans;
    trans.GetParamsRec() = Record(kEffectDissolve, Fx(0.25), Fx(0.25), 0, 0, 0, 0);
    Container plain;
    trans.QT_ParamsToAtom(plain);
    // Start and end are both 0.25, so the atom holds one number, 16384, and no children.
    EXPECT_EQ(plain.Data(plain.Find(kEffectPercentAtom)), Bytes({Fx(0.25)}));

    trans.GetParamsRec() = Record(kEffectDissolve, 0, Fx(1), 0, 0, 0, 0);
    Container tween;
    trans.QT_ParamsToAtom(tween);
    const QTAtom pcnt = tween.Find(kEffectPercentAtom);
    ASSERT_NE(pcnt, 0);
    // Type 3 marks a tween of Fixed numbers. Its data is the start followed by the end, here 0 and
    // 65536.
    EXPECT_EQ(tween.Data(QTFindChildByIndex(tween, pcnt, kTweenTypeAtom, 1, nullptr)), Bytes({3}));
    EXPECT_EQ(tween.Data(QTFindChildByID(tween, pcnt, kTweenDataAtom, 1, nullptr)), Bytes({0, Fx(1)}));
}

TEST(CImageTransAtoms, ColourEffectsAreWholeNumbersFromTheirNeutralValues)
{
    CImageTrans trans;
    // Hue 45, saturation 100, lightness 150. The neutral values are 0 for hue and 100 for the
    // other two, so saturation stays put and is written as a plain atom, while hue runs from 0 to
    // 45 and lightness from 100 to 150.
    trans.GetParamsRec() = Record(kEffectHSLBalance, 0, 0, 45, 100, 150, 0);
    Container c;
    trans.QT_ParamsToAtom(c);
    // Not 100.0 as a Fixed number: the whole number 100.
    EXPECT_EQ(c.Data(c.Find(kSaturationAtom)), Bytes({100}));
    EXPECT_EQ(c.Data(QTFindChildByID(c, c.Find(kHueAtom), kTweenDataAtom, 1, nullptr)), Bytes({0, 45}));
    EXPECT_EQ(c.Data(QTFindChildByID(c, c.Find(kLightnessAtom), kTweenDataAtom, 1, nullptr)), Bytes({100, 150}));
}

TEST(CImageTransAtoms, AnIncompleteContainerChangesNothing)
{
    CImageTrans source;
    source.GetParamsRec() = Wipe(kEffectSMPTE2, 119);
    Container lacksVert;
    source.QT_ParamsToAtom(lacksVert);
    lacksVert.PutWhat(kEffectSMPTE2);
    // One missing atom out of a full set: the reader must notice it before it has changed any of
    // the target's fields.
    QTRemoveAtom(lacksVert, lacksVert.Find(kWipeVerticalRepeatAtom));

    CImageTrans trans;
    // Differs from the source in type, end percentage and all four parameters, so even a partly
    // copied record would be seen.
    trans.GetParamsRec() = Record(kEffectDissolve, 0, Fx(1), 7, 8, 9, 10);
    const MyEffectParamsRec before = trans.GetParamsRec();
    EXPECT_FALSE(trans.QT_AtomToParams(lacksVert));
    EXPECT_EQ(trans.GetParamsRec(), before);

    // The other way to be incomplete: every parameter is there, but nothing says which effect they
    // belong to.
    Container noWhat;
    source.QT_ParamsToAtom(noWhat);
    EXPECT_FALSE(trans.QT_AtomToParams(noWhat));
    EXPECT_EQ(trans.GetParamsRec(), before);
}

TEST(CImageTransAtoms, ARandomTransitionWritesTheAtomsOfItsPick)
{
    CImageTrans trans;
    trans.GetParamsRec() = Record(kEffectRandom, 0, Fx(1), Fx(45), Fx(90), 0, 0);
    // The atoms follow the pick and not the type: a slide has an angle atom, so finding one shows
    // that the pick was used.
    trans.GetParamsRec().randomPick = kEffectSlide;
    Container c;
    ASSERT_TRUE(trans.QT_ParamsToAtom(c));
    EXPECT_NE(c.Find(kEffectAngleAtom), 0);
    // These types succeed without writing anything: the container stays at the size of its header.
    for (OSType noAtoms : {kEffectPlugIn, kEffectNone}) {
        trans.GetParamsRec().type = noAtoms;
        Container empty;
        EXPECT_TRUE(trans.QT_ParamsToAtom(empty));
        EXPECT_EQ(empty.get()->bytes.size(), kQTAtomHeaderSize);
    }
}

// ---- Random transitions.

class RandomTransition : public ::testing::Test {
protected:
    // A fixed seed before each test makes the draws the same on every run, so the exact sets
    // expected below cannot come and go by chance.
    void SetUp() override { QDRandSeed() = 20261217; }
    TestHost mHost;
    CImageTrans mTrans;
};

// The lower bound can be drawn and the upper one cannot: 2 to 9 gives 2 through 8, and -100 to 100
// ends at 99. With 5000 draws over 200 brightness values, each comes up about 25 times if they are
// evenly spread, so both ends are met.
TEST_F(RandomTransition, HelpersStayInTheirRanges)
{
    std::set<SInt32> rows, twoOrThree, brightness;
    UInt16 highest = 0;
    for (int i = 0; i < 5000; ++i) {
        rows.insert(mTrans.SInt16RandVal(2, 9));
        twoOrThree.insert(mTrans.SInt16RandVal(1, 3));
        brightness.insert(mTrans.SInt16RandVal(-100, 100));
        // The bounds are whole numbers but the result is Fixed, hence the conversion of the limit.
        EXPECT_LT(mTrans.FixRandVal(0, 360), IntToFixed(360));
        const UInt16 big = mTrans.UInt16RandVal(0, 65535);
        EXPECT_LT(big, 65535);
        highest = std::max(highest, big);
    }
    EXPECT_EQ(rows, (std::set<SInt32>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(twoOrThree, (std::set<SInt32>{1, 2}));
    EXPECT_EQ(*brightness.begin(), -100);
    EXPECT_EQ(*brightness.rbegin(), 99);
    // The whole range: the product of two 16-bit numbers is not cut to 32 signed bits.
    EXPECT_GT(highest, 65000);
}

TEST_F(RandomTransition, AThousandDrawsAllRender)
{
    const Rect bounds{0, 0, 12, 16};
    LGWorld a(bounds), b(bounds);
    GrafPort dest(bounds);
    CImageTrack& track = *mHost.GetTrack();
    // Starts at 0.5 to 0.5, so the checks for 0 and 1 in the loop pass only if the draw writes the
    // percentages itself.
    mTrans.GetParamsRec() = Record(kEffectRandom, Fx(0.5), Fx(0.5), 0, 0, 0, 0);
    // The stage is set once and holds the address of mTrans. Each draw changes that same object,
    // so the next BeginEffect works from the new pick.
    track.SetEffectStage({&mTrans, &dest, bounds, &a, &b});
    std::set<OSType> picked;
    for (int i = 0; i < 1000; ++i) {
        mTrans.BuildRandomEffect();
        const MyEffectParamsRec& p = mTrans.GetParamsRec();
        ASSERT_EQ(p.type, kEffectRandom);
        ASSERT_NE(FindEffectKernel(p.randomPick), nullptr) << Name(p.randomPick);
        ASSERT_EQ(p.percentStart, 0);
        ASSERT_EQ(p.percentEnd, Fx(1));
        picked.insert(p.randomPick);
        // Every pick goes through begin, one step and end before the next draw, so a pick whose
        // parameters the effect refuses fails here under its own name.
        ASSERT_EQ(track.BeginEffect(nullptr, nullptr), 0) << Name(p.randomPick);
        ASSERT_EQ(track.Run1Effect(15), noErr);
        track.EndEffect();
    }
    // Rows 2 to 8 of the list, and nothing else.
    EXPECT_EQ(picked, (std::set<OSType>{kEffectDissolve, kEffectSlide, kEffectExplode, kEffectImplode, kEffectSMPTE,
                                        kEffectSMPTE2, kEffectSMPTE3}));
}

TEST_F(RandomTransition, RowsThatAreNoBuiltInEffectGiveTheCrossFade)
{
    // No row here is an effect that can be drawn, and the random entry itself is among them: the
    // pick must fall back to the dissolve and never name another random transition.
    mHost.transListTypes = {kEffectNone, kEffectPlugIn, kEffectPlugIn, kEffectNone, kEffectRandom};
    for (int i = 0; i < 200; ++i) {
        mTrans.BuildRandomEffect();
        ASSERT_EQ(mTrans.GetParamsRec().randomPick, kEffectDissolve);
    }
}

// ---- The parameter dialog.

class ParamsDialog : public ::testing::Test {
protected:
    // The dialog is shared by all transitions, and while one is open a second is refused, so one
    // left behind would make later tests fail.
    void TearDown() override
    {
        // Nothing may stay open for the next test.
        EXPECT_EQ(CImageTrans::GetEffectsDialog(), nullptr);
    }
    static EffectParameterDialog* Dialog() { return CImageTrans::GetEffectsDialog(); }
    // Finds a control by its object name, so a dialog must be open. A name is the atom's type,
    // with "-end" added for the value a tween runs to, as in "angl-end".
    template <typename T>
    static T* Control(const char* name)
    {
        T* control = Dialog()->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Clicks the real button. The tests call Idle() after it, before they look at the record,
    // because the transition takes up the decision in its repeater turn.
    static void Press(QDialogButtonBox::StandardButton which)
    {
        Dialog()->findChild<QDialogButtonBox*>()->button(which)->click();
    }
    // The application's idle pass: the transitions that repeat get time.
    static void Idle()
    {
        // Qt's events come first, so that the transition's turn right after them sees what the
        // dialog has made of them.
        QApplication::processEvents();
        LPeriodical::DevoteTimeToRepeaters(EventRecord{});
    }
    TestHost mHost;
};

TEST_F(ParamsDialog, ConfirmedChoicesComeBackIntoTheRecord)
{
    CImageTrans trans;
    trans.GetParamsRec() = Wipe(kEffectSMPTE2, 119);
    ASSERT_EQ(trans.QT_BeginParamsDialog(), noErr);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(trans.IsRepeating());
    EXPECT_EQ(Control<QComboBox>("wpID")->currentData().toInt(), 119);

    // One dialog at a time, whichever transition asks.
    CImageTrans other;
    other.GetParamsRec() = Record(kEffectDissolve, 0, Fx(1), 0, 0, 0, 0);
    EffectParameterDialog* first = Dialog();
    // The refusal must leave the first dialog as it is, still belonging to trans.
    EXPECT_EQ(other.QT_BeginParamsDialog(), paramErr);
    EXPECT_EQ(Dialog(), first);

    auto* wipe = Control<QComboBox>("wpID");
    // The wipe number is the item's data, not its row, so it has to be looked up: 128 is not the
    // index.
    wipe->setCurrentIndex(wipe->findData(128));
    // The box counts in percent: 50 comes back as 0.5, which is 32768 in the record.
    Control<QDoubleSpinBox>("pcnt-end")->setValue(50);
    Idle();
    EXPECT_NE(Dialog(), nullptr); // still open: nothing decided yet
    Press(QDialogButtonBox::Ok);
    Idle();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(trans.IsRepeating());
    EXPECT_EQ(trans.GetParamsRec().type, kEffectSMPTE2);
    EXPECT_EQ(trans.GetParamsRec().p1, 128);
    EXPECT_EQ(trans.GetParamsRec().percentEnd, Fx(0.5));
    // The border colour was not touched in the dialog and must survive with all 16 bits of each
    // channel.
    EXPECT_EQ(trans.GetParamsRec().borderColor, (RGBColor{0x1234, 0x5678, 0x9ABC}));
}

TEST_F(ParamsDialog, ColourEffectsComeBackAsWholeNumbers)
{
    CImageTrans trans;
    trans.GetParamsRec() = Record(kEffectHSLBalance, 0, 0, 20, 100, 100, 0);
    ASSERT_EQ(trans.QT_BeginParamsDialog(), noErr);
    Control<QDoubleSpinBox>("hmul-end")->setValue(-90);
    Control<QDoubleSpinBox>("vmul-end")->setValue(140);
    Press(QDialogButtonBox::Ok);
    Idle();
    // The edited hue is -90 itself, not -90 times 65536. Saturation was left alone and keeps its
    // neutral 100.
    EXPECT_EQ(trans.GetParamsRec().p1, -90);
    EXPECT_EQ(trans.GetParamsRec().p2, 100);
    EXPECT_EQ(trans.GetParamsRec().p3, 140);
}

TEST_F(ParamsDialog, CancelledChoicesLeaveTheRecordAlone)
{
    CImageTrans trans;
    trans.GetParamsRec() = Record(kEffectSlide, 0, Fx(1), Fx(90), Fx(90), 0, 0);
    const MyEffectParamsRec before = trans.GetParamsRec();
    ASSERT_EQ(trans.QT_BeginParamsDialog(), noErr);
    Control<QDoubleSpinBox>("angl-end")->setValue(180);
    Press(QDialogButtonBox::Cancel);
    Idle();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(trans.GetParamsRec(), before);
}

TEST_F(ParamsDialog, TypesWithoutAnEffectOpenNone)
{
    // The last type is one that no effect has. A refusal must also leave the transition out of the
    // repeaters, or it would go on getting time with no dialog to wait for.
    for (OSType type : {kEffectRandom, kEffectNone, kEffectPlugIn, OSType('nope')}) {
        CImageTrans trans;
        trans.GetParamsRec().type = type;
        EXPECT_EQ(trans.QT_BeginParamsDialog(), paramErr) << Name(type);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_FALSE(trans.IsRepeating());
    }
    // After those refusals a dialog still opens.
    CImageTrans zoom;
    zoom.GetParamsRec() = Record(kEffectZoom, 0, Fx(1), 1, 0, 0, Fx(2));
    ASSERT_EQ(zoom.QT_BeginParamsDialog(), noErr);
    Press(QDialogButtonBox::Cancel);
    Idle();
}

TEST_F(ParamsDialog, ATransitionDeletedWithItsDialogOpenTakesTheDialogAlong)
{
    auto trans = std::make_unique<CImageTrans>();
    trans->GetParamsRec() = Record(kEffectDissolve, 0, Fx(1), 0, 0, 0, 0);
    ASSERT_EQ(trans->QT_BeginParamsDialog(), noErr);
    // Destroying the transition has to close the dialog and end its repeating; otherwise the
    // Idle() below would give time to a deleted object.
    trans.reset();
    EXPECT_EQ(Dialog(), nullptr);
    Idle(); // no repeater is left behind
}

// ---- The set file.

TEST(CImageTransFile, APlugInTransitionWithoutItsPlugInKeepsItsOptionData)
{
    TestHost host;
    std::vector<UInt8> options(120);
    // Multiplying by 7 and keeping the low byte gives 120 different values, so a lost, moved or
    // repeated byte changes the comparison.
    for (std::size_t i = 0; i < options.size(); ++i)
        options[i] = UInt8(i * 7);
    // The record claims 999 bytes of option data, but only 120 follow it.
    MyEffectParamsRec rec = Record(kEffectPlugIn, 0, Fx(1), 'ABCD', 0, 999, 0); // p3 as a damaged file has it
    UInt8 stored[40];
    rec.Store(stored);
    std::vector<UInt8> bytes(stored, stored + 40);
    bytes.insert(bytes.end(), options.begin(), options.end());

    CImageTrans trans;
    LDataStream in(bytes);
    // The length passed is the whole item, 160 bytes: 40 for the record, and the remaining 120 are
    // the options, whatever the record says.
    trans.Read(in, SInt32(bytes.size()));
    EXPECT_EQ(trans.GetPlugIn(), nullptr);
    EXPECT_EQ(trans.GetParamsRec().p3, 120); // the size that is there
    EXPECT_EQ(trans.GetWriteSize(), 160);
    LDataStream out;
    trans.Save(out);
    // The saved bytes equal the ones read except for the third parameter, at byte 24, where the
    // corrected 120 replaces 999.
    StoreS32(bytes.data() + 24, 120);
    EXPECT_EQ(out.GetData(), bytes);
}

TEST(CImageTransFile, AnEffectTransitionIsItsRecord)
{
    CImageTrans trans;
    trans.GetParamsRec() = Wipe(kEffectSMPTE4, 301);
    // Without a plug-in no option data follows, so the item is just the 40 bytes of the record.
    EXPECT_EQ(trans.GetWriteSize(), 40);
    LDataStream out;
    trans.Save(out);
    CImageTrans read;
    LDataStream in(out.GetData());
    read.Read(in, 40);
    EXPECT_EQ(read.GetParamsRec(), trans.GetParamsRec());
}

TEST(CTransDataComparator, OrdersByNameIgnoringCase)
{
    ImageTransData a, b;
    // Compared byte by byte, the capital C (67) would come before the small b (98); only ignoring
    // case puts "blinds" first.
    a.name.Assign("blinds");
    b.name.Assign("Cross Fade");
    const CTransDataComparator compare;
    EXPECT_LT(compare.Compare(a, b), 0);
    EXPECT_GT(compare.Clone()->Compare(b, a), 0);
    b.name.Assign("BLINDS");
    EXPECT_EQ(compare.Compare(a, b), 0);
}

} // namespace
