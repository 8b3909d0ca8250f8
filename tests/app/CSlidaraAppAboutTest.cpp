// The about box: its figure starts a few ticks after the box opens and runs until a click;
// OK, Return and Escape close it; a web button asks for its page and closes it.
#include "tests/app/ViewsFixture.h"

#include "events/KeyCodes.h"
#include "framework/LPeriodical.h"
#include "framework/LStaticText.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UModalScript.h"
#include "system/UInternetConfig.h"
#include "toolbox/Ticks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <string>
#include <vector>

namespace {

// Notes when each figure starts and how many frames it drew.
class WatchedSplash : public CSplashView {
public:
    using CSplashView::CSplashView;
    void AdvanceFrame() override
    {
        sStarts.push_back(TickCount());
        sLooping = GetLooping();
        CSplashView::AdvanceFrame();
    }
    static inline std::vector<UInt32> sStarts;
    static inline bool sLooping = false;
};

// Time passes while the dialog waits, as it would for a person.
class Clock : public LPeriodical {
public:
    Clock() { StartRepeating(); }
    void SpendTime(const EventRecord&) override { UScriptedInput::AdvanceClock(1); }
};

class CSlidaraAppAboutTest : public ViewsFixture {
protected:
    CSlidaraAppAboutTest()
    {
        URegistrar::RegisterClass<WatchedSplash>(CSplashView::class_ID);
        WatchedSplash::sStarts.clear();
        UInternetConfig::SetLauncher([this](std::string_view url) {
            mOpened.emplace_back(url);
            return true;
        });
        UScriptedInput::Start(kStart);
    }
    ~CSlidaraAppAboutTest() override
    {
        UInternetConfig::SetLauncher(nullptr);
        UModalScript::Clear();
    }
    // A press on the figure, then the OK button, at that tick.
    void PressThenOKAt(UInt32 tick)
    {
        UScriptedInput::At(tick, [] {
            UScriptedInput::MouseDown(Point{300, 300});
            UModalScript::ClickPane('ok  ');
        });
    }

    // A press and a release on the push button of that title in the window of that title, as
    // the window system gives them to the window.
    static void ClickQtButton(const QString& windowTitle, const QString& title)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowTitle() != windowTitle || top->windowHandle() == nullptr)
                continue;
            for (QPushButton* button : top->findChildren<QPushButton*>()) {
                if (button->text() != title || !button->isVisible())
                    continue;
                const QPoint centre = button->rect().center();
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent mouse(type, QPointF(button->mapTo(top, centre)), QPointF(button->mapToGlobal(centre)),
                                      Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                      Qt::NoModifier);
                    QCoreApplication::sendEvent(top->windowHandle(), &mouse);
                }
                return;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString();
    }

    static constexpr UInt32 kStart = 2000;
    std::vector<std::string> mOpened;
};

} // namespace

TEST_F(CSlidaraAppAboutTest, FigureStartsAfterFiveTicksAndRunsUntilAClick)
{
    Clock clock;
    PressThenOKAt(kStart + 60);
    mApp->ShowAboutBox();
    ASSERT_FALSE(WatchedSplash::sStarts.empty());
    EXPECT_GE(WatchedSplash::sStarts.front(), kStart + CSlidaraApp::kAboutAnimationDelay);
    EXPECT_LE(WatchedSplash::sStarts.front(), kStart + CSlidaraApp::kAboutAnimationDelay + 1);
    EXPECT_TRUE(WatchedSplash::sLooping) << "the about box's figure never ends by itself";
    EXPECT_GE(TickCount(), kStart + 60);
    EXPECT_TRUE(mOpened.empty());
}

TEST_F(CSlidaraAppAboutTest, OKClosesWithoutOpeningAnything)
{
    UModalScript::ClickPane('ok  ');
    mApp->ShowAboutBox();
    EXPECT_TRUE(mOpened.empty());
    EXPECT_TRUE(WatchedSplash::sStarts.empty());
}

// Pressed while the figure runs, Return and Escape close the box as its OK button does.
TEST_F(CSlidaraAppAboutTest, ReturnAndEscapeCloseTheBoxWhileTheFigureRuns)
{
    for (const UInt16 key : {kKeyReturn, kKeyEscape}) {
        WatchedSplash::sStarts.clear();
        Clock clock;
        const UInt32 at = UScriptedInput::Now() + 40;
        UScriptedInput::At(at, [key] { UScriptedInput::TypeKey(key, key == kKeyReturn ? 0x0D : 0x1B); });
        PressThenOKAt(at + 600); // ends a box that the key did not close
        mApp->ShowAboutBox();
        EXPECT_FALSE(WatchedSplash::sStarts.empty()) << key;
        EXPECT_GE(TickCount(), at) << key;
        EXPECT_LT(TickCount(), at + 600) << key;
        UScriptedInput::Start(TickCount()); // the fallback goes
        EXPECT_TRUE(mOpened.empty());
    }
}

// A click on OK whose press and release both come within one frame of the figure (between
// two looks at the button), as Qt gives them to the box's window, closes the box.
TEST_F(CSlidaraAppAboutTest, AClickWithinOneFrameClosesTheBox)
{
    Clock clock;
    const UInt32 at = kStart + 40;
    UScriptedInput::At(at, [] { ClickQtButton(QStringLiteral("About SlidaraLive"), QStringLiteral("OK")); });
    PressThenOKAt(at + 600); // ends a box that the click did not close
    // As the About command runs it: inside the program's modal work.
    UEventLoopGuard::Run([this] { mApp->ShowAboutBox(); });
    EXPECT_FALSE(WatchedSplash::sStarts.empty()) << "the figure ran";
    EXPECT_GE(TickCount(), at);
    EXPECT_LT(TickCount(), at + 600);
}

TEST_F(CSlidaraAppAboutTest, WebButtonOpensItsPageAndCloses)
{
    for (PaneIDT button : {'urCO', 'urSL', 'urCH'}) {
        mOpened.clear();
        UModalScript::ClickPane(button);
        mApp->ShowAboutBox();
        ASSERT_EQ(mOpened.size(), 1u);
        EXPECT_EQ(mOpened[0].rfind("https://", 0), 0u) << mOpened[0];
    }
}
