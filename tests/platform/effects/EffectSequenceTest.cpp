// An effect run as the transition runner runs it: an effect description, a container with
// 'what', the sources and the parameters, a sequence into a port, two sources in offscreen
// worlds, thirty frames at the times a stopped time base gives.
#include "EffectsTestSupport.h"

#include "effects/EffectAtoms.h"
#include "effects/EffectSequence.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/ByteOrder.h"

#include <gtest/gtest.h>

using namespace EffectsTest;

namespace {

// A Rect is top, left, bottom, right, so this is 64 wide and 48 high, the default size of the test
// pictures.
constexpr Rect kBounds{0, 0, 48, 64};
constexpr SInt32 kSteps = 30;

// Keeps everything a running sequence refers to: the two source worlds, the destination port, the
// descriptions and the parameter container. Begin sets the sequence up, Step draws one frame, and
// Expected makes the same frame without a sequence for comparison.
class EffectRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        GrafPortImage(*mA.GetMacGWorld()) = PictureA();
        GrafPortImage(*mB.GetMacGWorld()) = PictureB();
        ASSERT_EQ(QTNewAtomContainer(&mContainer), noErr);
    }
    void TearDown() override
    {
        // The sequence goes first, while the container, worlds and port it was set up with still
        // exist.
        CDSequenceEnd(mSequence);
        QTDisposeAtomContainer(mContainer);
    }

    // Adds one four-byte atom in the byte order of atom data. The id tells atoms of the same type
    // apart, as with the two source atoms.
    void Put(QTAtomType type, QTAtomID id, UInt32 value)
    {
        UInt8 bytes[4];
        StoreU32(bytes, value);
        ASSERT_EQ(QTInsertChild(mContainer, kParentAtomIsContainer, type, id, 0, 4, bytes, nullptr), noErr);
    }

    // What the runner builds before its steps; the error of the first call that fails.
    OSErr Begin(const EffectParameters& params)
    {
        if (OSErr err = MakeImageDescriptionForEffect(params.type, &mEffectDesc))
            return err;
        // The description is made from the effect type alone, so the size has to be filled in
        // before the sequence begins. Right and bottom serve as width and height because the
        // bounds start at 0, 0.
        mEffectDesc->width = kBounds.right;
        mEffectDesc->height = kBounds.bottom;
        Put(kEffectWhatAtom, 1, params.type);
        // These names tie the container to the data sources added further down: a source is found
        // by the name it is registered under.
        Put(kEffectSourceAtom, 1, 'srcA');
        Put(kEffectSourceAtom, 2, 'srcB');
        if (OSErr err = WriteEffectParameters(mContainer, params))
            return err;
        if (OSErr err = DecompressSequenceBeginS(&mSequence, mEffectDesc.get(), mContainer->bytes.data(),
                                                 SInt32(mContainer->bytes.size()), mDest.get(), nullptr, nullptr,
                                                 nullptr, srcCopy, nullptr, 0, codecNormalQuality, anyCodec))
            return err;
        // Each source needs a description of its pixels first, then a data source under its name,
        // then the address and size of the pixels. The descriptions are members, so they outlast
        // this call and a test can use them again.
        for (auto [world, name, desc] : {std::tuple{&mA, 'srcA', &mADesc}, std::tuple{&mB, 'srcB', &mBDesc}}) {
            PixMapHandle pixMap = GetGWorldPixMap(world->GetMacGWorld());
            MakeImageDescriptionForPixMap(pixMap, desc);
            ImageSequenceDataSource source = nullptr;
            if (OSErr err = CDSequenceNewDataSource(mSequence, &source, name, 1, desc->get(), nullptr, nullptr))
                return err;
            if (OSErr err = CDSequenceSetSourceData(source, GetPixBaseAddr(pixMap), (*desc)->dataSize))
                return err;
        }
        return noErr;
    }

    // The step is a position in an effect lasting kSteps units from a virtual start of 0, so step
    // 15 of 30 is halfway and step 30 is the end.
    OSErr Step(SInt32 step)
    {
        ICMFrameTimeRecord time;
        time.value = step;
        time.scale = kSteps;
        time.duration = kSteps;
        time.recordSize = sizeof time;
        time.frameNumber = 1;
        time.flags = icmFrameTimeHasVirtualStartTimeAndDuration;
        time.virtualStartTime = 0;
        time.virtualDuration = kSteps;
        return DecompressSequenceFrameWhen(mSequence, mContainer->bytes.data(), SInt32(mContainer->bytes.size()), 0,
                                           nullptr, nullptr, &time);
    }

    // Runs the renderer directly on fresh pictures. A match therefore shows that the sequence
    // passes on the right sources, parameters and time; it says nothing about whether the effect
    // itself looks right.
    QImage Expected(const EffectParameters& params, double t)
    {
        EffectRenderer renderer;
        EXPECT_EQ(renderer.Prepare(params, kBounds.right, kBounds.bottom), noErr);
        QImage a = PictureA();
        QImage b = PictureB();
        QImage out = Blank();
        renderer.Render(View(a), View(b), View(out), t);
        return out;
    }

    LGWorld mA{kBounds};
    LGWorld mB{kBounds};
    std::unique_ptr<GrafPort> mDest = std::make_unique<GrafPort>(kBounds);
    ImageDescriptionHandle mEffectDesc;
    ImageDescriptionHandle mADesc;
    ImageDescriptionHandle mBDesc;
    QTAtomContainer mContainer = nullptr;
    ImageSequence mSequence = nullptr;
};

TEST_F(EffectRun, DrawsEachStepIntoTheDestinationsOwnPixels)
{
    EffectParameters params = EffectParameters::Defaults(kIrisWipeEffect);
    params.wipeID = 119;
    ASSERT_EQ(Begin(params), noErr);
    const UInt8* pixels = GetPixBaseAddr(mDest.get());
    // Counts from 1 because the start, where nothing has changed yet, is not drawn, while the last
    // step is the finished effect.
    for (SInt32 step = 1; step <= kSteps; ++step) {
        ASSERT_EQ(Step(step), noErr);
        if (step == 15) {
            EXPECT_EQ(GrafPortImage(*mDest), Expected(params, 0.5));
        }
    }
    EXPECT_EQ(GrafPortImage(*mDest), PictureB()); // the last step shows B whole
    EXPECT_EQ(GetPixBaseAddr(mDest.get()), pixels); // drawn in place, never into a copy
}

TEST_F(EffectRun, ParametersChangedBetweenStepsAreUsed)
{
    EffectParameters params = EffectParameters::Defaults(kCrossFadeEffect);
    ASSERT_EQ(Begin(params), noErr);
    ASSERT_EQ(Step(10), noErr);
    // With the range ending at 0.5 the last step is a half-finished fade. Had the sequence kept
    // the parameters it began with, B would show whole.
    params.percent = {0, 0.5};
    ASSERT_EQ(WriteEffectParameters(mContainer, params), noErr);
    // Step takes the container's address and size anew on each call, which matters here because
    // rewriting the parameters may have moved or resized the bytes.
    ASSERT_EQ(Step(30), noErr);
    EXPECT_EQ(GrafPortImage(*mDest), Expected(params, 1.0));
}

TEST_F(EffectRun, WithoutTimeRecordTheTimeBaseGivesTheTime)
{
    ASSERT_EQ(Begin(EffectParameters::Defaults(kCrossFadeEffect)), noErr);
    TimeBase tb = NewTimeBase();
    ASSERT_NE(tb, nullptr);
    // NewTimeBase returns no error code of its own, so its result is asked for separately.
    EXPECT_EQ(GetMoviesError(), noErr);
    // At rate 0 time stands still, so the value set below is still the same when the frame is
    // drawn.
    SetTimeBaseRate(tb, 0);
    ASSERT_EQ(CDSequenceSetTimeBase(mSequence, tb), noErr);
    SetTimeBaseValue(tb, 15, kSteps);
    // The same moment in another scale: 15 of 30 is half a second, which is 300 of 600.
    EXPECT_EQ(GetTimeBaseTime(tb, 600, nullptr), 300);
    ASSERT_EQ(DecompressSequenceFrameWhen(mSequence, mContainer->bytes.data(), SInt32(mContainer->bytes.size()), 0,
                                          nullptr, nullptr, nullptr), noErr);
    EXPECT_EQ(GrafPortImage(*mDest), Expected(EffectParameters::Defaults(kCrossFadeEffect), 0.5));
    DisposeTimeBase(tb);
}

TEST_F(EffectRun, RefusesWhatItCannotRun)
{
    ImageDescriptionHandle desc;
    EXPECT_EQ(MakeImageDescriptionForEffect('cvtp', &desc), noCodecErr);
    EXPECT_EQ(desc, nullptr);

    // Damaged container bytes.
    ASSERT_EQ(MakeImageDescriptionForEffect(kCrossFadeEffect, &desc), noErr);
    // Nothing has been put into the container yet, so the changed bit is in the bytes a new
    // container starts with. Working on a copy leaves mContainer whole for Begin below.
    std::vector<UInt8> damaged = mContainer->bytes;
    damaged[3] ^= 0x40;
    ImageSequence seq = nullptr;
    EXPECT_EQ(DecompressSequenceBeginS(&seq, desc.get(), damaged.data(), SInt32(damaged.size()), mDest.get(), nullptr,
                                       nullptr, nullptr, srcCopy, nullptr, 0, codecNormalQuality, anyCodec), paramErr);
    EXPECT_EQ(seq, nullptr);

    // A frame without its second source draws nothing.
    ASSERT_EQ(Begin(EffectParameters::Defaults(kCrossFadeEffect)), noErr);
    // A second sequence on the same destination and container. The container names 'srcA' and
    // 'srcB', but only 'srcA' gets a data source here.
    ImageSequence lone = nullptr;
    ASSERT_EQ(DecompressSequenceBeginS(&lone, mEffectDesc.get(), mContainer->bytes.data(), SInt32(mContainer->bytes.size()),
                                       mDest.get(), nullptr, nullptr, nullptr, srcCopy, nullptr, 0, codecNormalQuality,
                                       anyCodec), noErr);
    ImageSequenceDataSource source = nullptr;
    ASSERT_EQ(CDSequenceNewDataSource(lone, &source, 'srcA', 1, mADesc.get(), nullptr, nullptr), noErr);
    ASSERT_EQ(CDSequenceSetSourceData(source, GetPixBaseAddr(GetGWorldPixMap(mA.GetMacGWorld())), mADesc->dataSize), noErr);
    const QImage before = GrafPortImage(*mDest);
    // Only the value and duration are set, the other fields keeping their defaults; 15 of 30 is
    // again halfway.
    ICMFrameTimeRecord time;
    time.value = 15;
    time.duration = kSteps;
    EXPECT_EQ(DecompressSequenceFrameWhen(lone, mContainer->bytes.data(), SInt32(mContainer->bytes.size()), 0, nullptr,
                                          nullptr, &time), paramErr);
    EXPECT_EQ(GrafPortImage(*mDest), before);
    // Pixels that do not fit their description are not read.
    ASSERT_EQ(CDSequenceSetSourceData(source, GetPixBaseAddr(GetGWorldPixMap(mA.GetMacGWorld())), 100), noErr);
    // The complete sequence accepts this container and time record, so neither of them is the
    // reason the lone one is refused.
    EXPECT_EQ(DecompressSequenceFrameWhen(mSequence, mContainer->bytes.data(), SInt32(mContainer->bytes.size()), 0,
                                          nullptr, nullptr, &time), noErr);
    EXPECT_EQ(DecompressSequenceFrameWhen(lone, mContainer->bytes.data(), SInt32(mContainer->bytes.size()), 0, nullptr,
                                          nullptr, &time), paramErr);
    // The fixture knows only mSequence, so the test has to end this one itself.
    CDSequenceEnd(lone);
}

} // namespace
