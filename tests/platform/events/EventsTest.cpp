#include "events/Events.h"
#include "events/KeyCodes.h"
#include "events/MenuBar.h"
#include "events/UEventQueue.h"
#include "events/UScriptedInput.h"
#include "events/UToolboxEventFilter.h"
#include "quickdraw/GrafPort.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/StGrafPortSaver.h"
#include "toolbox/Ticks.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

bool KeyBit(const KeyMap keys, UInt16 code)
{
    return (keys[code >> 3] >> (code & 7)) & 1;
}

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override { UScriptedInput::Start(1000); }
    void TearDown() override { UScriptedInput::Stop(); }
};

TEST_F(EventsTest, KeyPressIsSeenInTheKeyMap)
{
    for (UInt16 code : {kKeyEscape, kKeySpace, kKeyLeftArrow, kKeyUpArrow, kKeyH, kKeyT, kKeyR, kKeyE, kKeyC, kKeyO}) {
        SCOPED_TRACE(code);
        KeyMap keys;
        UScriptedInput::PressKey(code);
        GetKeys(keys);
        EXPECT_TRUE(KeyBit(keys, code));
        EXPECT_EQ(std::count_if(std::begin(keys), std::end(keys), [](UInt8 b) { return b != 0; }), 1);
        UScriptedInput::ReleaseKey(code);
        GetKeys(keys);
        EXPECT_FALSE(KeyBit(keys, code));
    }
    EventRecord e;
    ASSERT_TRUE(GetNextEvent(keyDownMask, e));
    EXPECT_EQ((e.message & keyCodeMask) >> 8, UInt64(kKeyEscape));
    EXPECT_EQ(e.message & charCodeMask, 0x1Bu);
}

TEST_F(EventsTest, ClickIsSeenByButtonAndWaitNextEvent)
{
    EXPECT_FALSE(Button());
    UScriptedInput::MouseDown(Point{120, 300});
    EXPECT_TRUE(Button());
    EventRecord e;
    ASSERT_TRUE(EventAvail(everyEvent, e));
    EXPECT_EQ(e.what, mouseDown);
    EXPECT_FALSE(StillDown()) << "a mouse event is still waiting";
    ASSERT_TRUE(WaitNextEvent(everyEvent, e, 6, nullptr));
    EXPECT_EQ(e.what, mouseDown);
    EXPECT_EQ(e.where, (Point{120, 300}));
    EXPECT_EQ(e.when, 1000u);
    EXPECT_EQ(e.modifiers & btnState, 0);
    EXPECT_TRUE(StillDown());
    UScriptedInput::MouseUp(Point{120, 300});
    EXPECT_FALSE(Button());
    EXPECT_FALSE(WaitMouseUp());
    EXPECT_FALSE(EventAvail(everyEvent, e)) << "WaitMouseUp took the mouse-up";
    EXPECT_EQ(e.what, nullEvent);
}

TEST_F(EventsTest, WaitNextEventSleepsOnTheTestClockAndSeesScriptedInput)
{
    UScriptedInput::At(1010, [] { UScriptedInput::Click(Point{5, 5}); });
    EventRecord e;
    int polls = 0;
    while (!WaitNextEvent(mDownMask, e, 6, nullptr))
        ++polls;
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(TickCount(), 1012u);
    EXPECT_EQ(e.when, 1010u);
    UInt32 final = 0;
    Delay(30, &final);
    EXPECT_EQ(final, 1042u);
    FlushEvents(everyEvent, 0);
    EXPECT_FALSE(EventAvail(everyEvent, e));
}

TEST_F(EventsTest, FlushEventsStopsAtTheStopMask)
{
    UScriptedInput::TypeKey(kKeyA, 'a');
    UScriptedInput::Click(Point{1, 1});
    UScriptedInput::TypeKey(kKeyB, 'b');
    FlushEvents(keyDownMask | keyUpMask, mDownMask);
    EventRecord e;
    ASSERT_TRUE(GetNextEvent(everyEvent, e));
    EXPECT_EQ(e.what, mouseDown);
    ASSERT_TRUE(GetNextEvent(everyEvent, e));
    EXPECT_EQ(e.what, mouseUp);
    ASSERT_TRUE(GetNextEvent(everyEvent, e));
    EXPECT_EQ(e.message & charCodeMask, UInt64('b'));
}

TEST_F(EventsTest, GetMouseIsInTheCurrentPortsCoordinates)
{
    GrafPort port(Rect{0, 0, 100, 100});
    port.SetGlobalOffset(Point{50, 200});
    port.SetOrigin(10, 20);
    StGrafPortSaver saver(&port);
    UScriptedInput::MoveMouse(Point{60, 230});
    Point local;
    GetMouse(&local);
    EXPECT_EQ(local, (Point{30, 40}));
}

TEST_F(EventsTest, WaitMouseMovedNeedsAMoveBeforeTheRelease)
{
    UScriptedInput::MouseDown(Point{10, 10});
    EventRecord e;
    GetNextEvent(mDownMask, e);
    UScriptedInput::At(1005, [] { UScriptedInput::MoveMouse(Point{10, 20}); });
    EXPECT_TRUE(WaitMouseMoved(Point{10, 10}));
    UScriptedInput::At(1010, [] { UScriptedInput::MouseUp(Point{10, 20}); });
    EXPECT_FALSE(WaitMouseMoved(Point{10, 20}));
}

TEST(MenuBarTest, HidingCallsTheHook)
{
    bool shown = true;
    SetMenuBarVisibilityHook([&](bool visible) { shown = visible; });
    HideMenuBar();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(IsMenuBarVisible());
    ShowMenuBar();
    EXPECT_TRUE(shown);
    SetMenuBarVisibilityHook(nullptr);
}

TEST(KeyCodesTest, KeysMapByTheirPositionOnAUSKeyboard)
{
    EXPECT_EQ(VirtualKeyFromX11(9), kKeyEscape);
    EXPECT_EQ(VirtualKeyFromX11(43), kKeyH);
    EXPECT_EQ(VirtualKeyFromX11(113), kKeyLeftArrow);
    EXPECT_EQ(VirtualKeyFromX11(1), kKeyUnknown);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_T), kKeyT);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Up), kKeyUpArrow);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Space), kKeySpace);
}

TEST(ToolboxEventFilterTest, QtInputFeedsTheQueueAndTheKeyMap)
{
    static int argc = 1;
    static char name[] = "test_platform_events";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    UScriptedInput::Start(0);
    UToolboxEventFilter filter;
    qApp->installEventFilter(&filter);
    QWindow window;

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_TRUE(IsKeyDown(kKeyEscape));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_FALSE(IsKeyDown(kKeyEscape));

    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(105, 206), Qt::LeftButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QCoreApplication::sendEvent(&window, &down);
    EXPECT_TRUE(Button());
    EventRecord e;
    FlushEvents(keyDownMask | keyUpMask | updateMask | activMask | osMask, 0);
    ASSERT_TRUE(GetNextEvent(mDownMask, e));
    EXPECT_EQ(e.where, (Point{206, 105}));
    EXPECT_TRUE(e.modifiers & shiftKey);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(105, 206), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
    EXPECT_FALSE(Button());
    qApp->removeEventFilter(&filter);
    UScriptedInput::Stop();
}

} // namespace
