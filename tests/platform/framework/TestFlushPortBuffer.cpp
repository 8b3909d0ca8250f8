// QDFlushPortBuffer of a window shows its port at once, but at most once per display
// refresh: drawing as fast as it can, an animation runs at the display's pace (thirty frames
// in about half a second); a flush after a pause shows without waiting.
#include "FrameworkTestEnvironment.h"

#include "quickdraw/QDPorts.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/Ticks.h"

#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts the paints its widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

class FlushPortBuffer : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestClock::Install([this] { return mTicks; });
        TestClock::SetSleeper([this](UInt32 ticks) {
            mTicks += ticks;
            mSlept += ticks;
        });
        mWindow = FrameworkTest::MakeWindowFromText(R"({"class": "wind", "frame": [20, 20, 120, 80], "visible": true})");
        FrameworkTest::Pump();
    }
    void TearDown() override
    {
        mWindow.reset();
        TestClock::Uninstall();
    }

    UInt32 mTicks = 1000;
    UInt32 mSlept = 0;
    std::unique_ptr<LWindow> mWindow;
};

TEST_F(FlushPortBuffer, ThirtyFramesDrawnBackToBackTakeThirtyRefreshes)
{
    PaintCounter counter;
    mWindow->GetWidget()->installEventFilter(&counter);
    const UInt32 start = mTicks;
    for (int frame = 0; frame < 30; ++frame) {
        GrafPortImage(*mWindow->GetMacPort()).fill(QColor(frame * 8, 0, 0));
        QDFlushPortBuffer(mWindow->GetMacPort(), nullptr);
    }
    EXPECT_EQ(mTicks - start, 29u); // the first shows at once, each next one a refresh later
    EXPECT_EQ(counter.paints, 30);  // each frame was shown, none merged into a later one
}

TEST_F(FlushPortBuffer, AFlushAfterAPauseDoesNotWait)
{
    QDFlushPortBuffer(mWindow->GetMacPort(), nullptr);
    mTicks += 5;
    mSlept = 0;
    QDFlushPortBuffer(mWindow->GetMacPort(), nullptr);
    EXPECT_EQ(mSlept, 0u);
}

TEST_F(FlushPortBuffer, AHiddenWindowNeverWaits)
{
    mWindow->Hide();
    for (int frame = 0; frame < 5; ++frame)
        QDFlushPortBuffer(mWindow->GetMacPort(), nullptr);
    EXPECT_EQ(mSlept, 0u);
}

} // namespace
