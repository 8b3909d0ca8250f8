// The transition runner with a visual effect, on an offscreen port standing for the show
// window: thirty steps drawn into the port's own pixels and shown one by one, Escape
// stopping it, and the runner left clean when a transition cannot begin.
#include "tests/engine/TestHost.h"

#include "effects/EffectParameters.h"
#include "engine/CImageTrack.h"
#include "events/UEventQueue.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QtBridge.h"

#include <gtest/gtest.h>

namespace {

constexpr Rect kBounds{0, 0, 24, 32};

class EffectRunner : public ::testing::Test {
protected:
    EffectRunner()
    {
        GrafPortImage(*mA.GetMacGWorld()).fill(qRgb(20, 40, 200));
        GrafPortImage(*mB.GetMacGWorld()).fill(qRgb(250, 200, 10));
        mWindow.SetFlushHook([this](const Rect*, GrafPort::FlushPace) {
            ++mFlushes;
            mShownAtFlush.push_back(Shown());
            if (mFlushes == mEscapeAtFlush)
                UEventQueue::SetKeyDown(CImageTrack::kEscapeKey, true);
        });
        mTrans.GetParamsRec().type = kEffectDissolve;
        mTrans.GetParamsRec().percentEnd = 0x00010000;
    }
    ~EffectRunner() override { UEventQueue::ReleaseAllKeys(); }

    CImageTrack& Track() { return *mHost.GetTrack(); }
    void Stage(GrafPort& window) { Track().SetEffectStage({&mTrans, &window, kBounds, &mA, &mB}); }
    QImage Shown() const { return GrafPortImage(mWindow).copy(); }

    TestHost mHost;
    CImageTrans mTrans;
    LGWorld mA{kBounds};
    LGWorld mB{kBounds};
    GrafPort mWindow{kBounds};
    int mFlushes = 0;
    int mEscapeAtFlush = 0;
    std::vector<QImage> mShownAtFlush;
};

TEST_F(EffectRunner, ThirtyStepsEachShownEndOnTheNewPicture)
{
    Stage(mWindow);
    ASSERT_EQ(Track().BeginEffect(nullptr, nullptr), 0);
    EXPECT_EQ(Track().RunEffect(), noErr);
    Track().EndEffect();
    EXPECT_EQ(mFlushes, CImageTrack::kEffectSteps);
    EXPECT_EQ(Shown(), GrafPortImage(*mB.GetMacGWorld()));
    // Every step shows something new, from near A to B.
    for (std::size_t i = 1; i < mShownAtFlush.size(); ++i)
        EXPECT_NE(mShownAtFlush[i], mShownAtFlush[i - 1]) << "step " << i + 1;
    EXPECT_NE(mShownAtFlush.front(), GrafPortImage(*mA.GetMacGWorld()));
}

TEST_F(EffectRunner, EscapeDuringStepTenLeavesStepTenShown)
{
    mEscapeAtFlush = 10;
    Stage(mWindow);
    ASSERT_EQ(Track().BeginEffect(nullptr, nullptr), 0);
    EXPECT_EQ(Track().RunEffect(), noErr);
    Track().EndEffect();
    EXPECT_EQ(mFlushes, 10);

    // The same step drawn on its own.
    UEventQueue::ReleaseAllKeys();
    GrafPort other(kBounds);
    Stage(other);
    ASSERT_EQ(Track().BeginEffect(nullptr, nullptr), 0);
    EXPECT_EQ(Track().Run1Effect(10), noErr);
    Track().EndEffect();
    EXPECT_EQ(Shown(), GrafPortImage(other));
}

TEST_F(EffectRunner, ARandomTransitionRunsItsPick)
{
    mTrans.GetParamsRec().type = kEffectRandom;
    mTrans.GetParamsRec().randomPick = kEffectDissolve;
    Stage(mWindow);
    ASSERT_EQ(Track().BeginEffect(nullptr, nullptr), 0);
    EXPECT_EQ(Track().RunEffect(), noErr);
    Track().EndEffect();
    EXPECT_EQ(Shown(), GrafPortImage(*mB.GetMacGWorld()));
}

TEST_F(EffectRunner, ATransitionThatCannotBeginLeavesNothingBehind)
{
    const QImage before = Shown();
    for (OSType type : {OSType('nope'), kEffectNone}) {
        mTrans.GetParamsRec().type = type;
        Stage(mWindow);
        EXPECT_NE(Track().BeginEffect(nullptr, nullptr), 0);
        // Nothing of a sequence is left to draw with.
        EXPECT_EQ(Track().Run1Effect(15), noErr);
        EXPECT_EQ(Shown(), before);
        Track().EndEffect();
    }
    // Without pictures to read the effect does not begin either.
    mTrans.GetParamsRec().type = kEffectDissolve;
    Track().SetEffectStage({&mTrans, &mWindow, kBounds, nullptr, &mB});
    EXPECT_NE(Track().BeginEffect(nullptr, nullptr), 0);
    Track().SetEffectStage({});
    EXPECT_NE(Track().BeginEffect(nullptr, nullptr), 0);
}

} // namespace
