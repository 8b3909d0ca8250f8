/*
 * Drives the Toolbox event calls with made-up input and checks what reaches the event queue, the
 * key map, the mouse button and the tick clock. The EventsTest cases script their input directly
 * through UScriptedInput, while the FilteredInput cases send Qt events to a window and let an
 * installed UToolboxEventFilter turn them into queue entries. Queue, key map and clock are shared
 * by the whole process, so the scripted clock is started before such a test and stopped after it.
 * The menu bar and key code tests need no clock.
 */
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

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The map holds one bit per key code, eight codes to a byte with the lowest code in the lowest
// bit: code 53 is bit 5 of byte 6.
bool KeyBit(const KeyMap keys, UInt16 code)
{
    return (keys[code >> 3] >> (code & 7)) & 1;
}

class EventsTest : public ::testing::Test {
protected:
    // The clock starts at tick 1000, which the tick values expected in the tests below are counted
    // from.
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
        // Exactly one byte may be non-zero, which also proves that the key of the previous round
        // was cleared again.
        EXPECT_EQ(std::count_if(std::begin(keys), std::end(keys), [](UInt8 b) { return b != 0; }), 1);
        UScriptedInput::ReleaseKey(code);
        GetKeys(keys);
        EXPECT_FALSE(KeyBit(keys, code));
    }
    // GetKeys reads the map without taking events, so all the presses are still queued and the
    // first one out is the Escape key's. Its message carries the key code in the second byte and
    // the character in the lowest.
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
    // EventAvail only looks: the same mouse-down is still there for WaitNextEvent to take below.
    ASSERT_TRUE(EventAvail(everyEvent, e));
    EXPECT_EQ(e.what, mouseDown);
    EXPECT_FALSE(StillDown()) << "a mouse event is still waiting";
    ASSERT_TRUE(WaitNextEvent(everyEvent, e, 6, nullptr));
    EXPECT_EQ(e.what, mouseDown);
    EXPECT_EQ(e.where, (Point{120, 300}));
    EXPECT_EQ(e.when, 1000u);
    // The button bit works the other way round from the modifier keys: it is set while the button
    // is up, so a mouse-down has it clear.
    EXPECT_EQ(e.modifiers & btnState, 0);
    // The same call that failed above now succeeds, because the mouse-down has left the queue and
    // the button is still held.
    EXPECT_TRUE(StillDown());
    UScriptedInput::MouseUp(Point{120, 300});
    EXPECT_FALSE(Button());
    EXPECT_FALSE(WaitMouseUp());
    EXPECT_FALSE(EventAvail(everyEvent, e)) << "WaitMouseUp took the mouse-up";
    // The record is filled in even when nothing is found, with a null event.
    EXPECT_EQ(e.what, nullEvent);
}

TEST_F(EventsTest, WaitNextEventSleepsOnTheTestClockAndSeesScriptedInput)
{
    // The click is due at tick 1010. The first wait sleeps 6 ticks to 1006 and finds nothing,
    // which is the one poll counted; the second sleeps to 1012 and returns the click, still
    // stamped 1010.
    UScriptedInput::At(1010, [] { UScriptedInput::Click(Point{5, 5}); });
    EventRecord e;
    int polls = 0;
    while (!WaitNextEvent(mDownMask, e, 6, nullptr))
        ++polls;
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(TickCount(), 1012u);
    EXPECT_EQ(e.when, 1010u);
    UInt32 final = 0;
    // Delay moves the same clock on by 30 ticks, from 1012 to 1042, and reports the tick it ended
    // at.
    Delay(30, &final);
    EXPECT_EQ(final, 1042u);
    // The loop took only the mouse-down, so the mouse-up of the click is still queued until this
    // flush.
    FlushEvents(everyEvent, 0);
    EXPECT_FALSE(EventAvail(everyEvent, e));
}

TEST_F(EventsTest, FlushEventsStopsAtTheStopMask)
{
    UScriptedInput::TypeKey(kKeyA, 'a');
    UScriptedInput::Click(Point{1, 1});
    UScriptedInput::TypeKey(kKeyB, 'b');
    // The flush removes the key events of 'a' and ends at the mouse-down, the first event in the
    // stop mask. The key events of 'b' match the first mask too but lie behind the stop, so they
    // survive.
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
    // A Point is given vertical first, while SetOrigin takes the horizontal value first. The mouse
    // at (60, 230) is therefore 60 - 50 + 20 = 30 down and 230 - 200 + 10 = 40 across.
    port.SetGlobalOffset(Point{50, 200});
    port.SetOrigin(10, 20);
    // Declared after the port, so it is destroyed first and never outlives the port it was given.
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
    // Takes the press out of the queue, so that no mouse event is waiting when the calls below
    // watch the held button.
    GetNextEvent(mDownMask, e);
    // Scripted for a later tick than the press, so the move arrives while WaitMouseMoved is
    // waiting.
    UScriptedInput::At(1005, [] { UScriptedInput::MoveMouse(Point{10, 20}); });
    EXPECT_TRUE(WaitMouseMoved(Point{10, 10}));
    UScriptedInput::At(1010, [] { UScriptedInput::MouseUp(Point{10, 20}); });
    // The release comes at the very point given, without a move away from it, so the wait ends
    // with false.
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
    // The hook holds a reference to the local variable above and must be gone before the test
    // returns.
    SetMenuBarVisibilityHook(nullptr);
}

TEST(KeyCodesTest, KeysMapByTheirPositionOnAUSKeyboard)
{
    EXPECT_EQ(VirtualKeyFromX11(9), kKeyEscape);
    EXPECT_EQ(VirtualKeyFromX11(43), kKeyH);
    EXPECT_EQ(VirtualKeyFromX11(113), kKeyLeftArrow);
    // X11 key codes begin at 8, so 1 can belong to no key.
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
    // Qt allows one application object per process, so one is made only if none exists. It keeps a
    // reference to argc and uses argv for as long as it lives, hence the statics.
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
    // Clears the Escape key's events and whatever window or system events have gathered, with no
    // stop mask to end the flush early.
    FlushEvents(keyDownMask | keyUpMask | updateMask | activMask | osMask, 0);
    ASSERT_TRUE(GetNextEvent(mDownMask, e));
    // The position comes from the global point, not the window's (5, 6), and is turned round: x
    // 105, y 206 becomes vertical 206, horizontal 105.
    EXPECT_EQ(e.where, (Point{206, 105}));
    EXPECT_TRUE(e.modifiers & shiftKey);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(105, 206), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
    EXPECT_FALSE(Button());
    // The filter is a local object, so the application must let go of it before the test ends.
    qApp->removeEventFilter(&filter);
    UScriptedInput::Stop();
}

// Qt input sent to a window through the toolbox filter, on the test clock: each event
// stamped (in milliseconds) with the tick at which it happened, as the window system does.
class FilteredInput : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the application object and the filter
    // both exist by now. The destructor body likewise runs before the members go, and detaches the
    // filter while it is still whole.
    FilteredInput()
    {
        UScriptedInput::Start(600);
        qApp->installEventFilter(&mFilter);
    }
    ~FilteredInput() override
    {
        qApp->removeEventFilter(&mFilter);
        UScriptedInput::Stop();
    }
    // The stamp is passed in rather than read from the clock, so that a test can deliver an event
    // later than it happened.
    static void Key(QWindow& window, QEvent::Type type, UInt32 stampTick, bool repeat = false)
    {
        QKeyEvent key(type, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        // A tick is a sixtieth of a second, or 50/3 milliseconds: tick 600 becomes 10000.
        // Multiplying before dividing loses less than a millisecond, where dividing first would
        // lose more with every tick.
        key.setTimestamp(ulong(stampTick) * 50 / 3);
        QCoreApplication::sendEvent(&window, &key);
    }
    static void Click(QWindow& window, QEvent::Type type)
    {
        // The second button argument is the state after the event, so a release reports no button
        // held.
        QMouseEvent mouse(type, QPointF(5, 6), QPointF(105, 206), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        mouse.setTimestamp(ulong(UScriptedInput::Now()) * 50 / 3);
        QCoreApplication::sendEvent(&window, &mouse);
    }
    // The kinds of the input events waiting, taken from the queue.
    static std::vector<EventKind> TakeInput()
    {
        std::vector<EventKind> kinds;
        EventRecord e;
        // Other kinds of event are left out of the mask, because showing or focusing windows may
        // queue some that no test here expects. The loop ends when no input event is left.
        while (GetNextEvent(mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask, e))
            kinds.push_back(e.what);
        return kinds;
    }

    // Returns a value only so that it can initialise a member, which places the call ahead of the
    // windows in the order of construction. The application is not deleted, so later tests find it
    // again.
    static bool MakeQtApplication()
    {
        static int argc = 1;
        static char name[] = "test_platform_events";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr)
            new QGuiApplication(argc, argv);
        return true;
    }

    bool mQtReady = MakeQtApplication(); // before the windows
    QWindow mWindow;
    QWindow mDialog; // runs a loop of its own
    // The filter asks this predicate whether a window runs its own loop; here the dialog is
    // recognised by its address.
    UToolboxEventFilter mFilter{[this](const QWindow& w) { return &w == &mDialog; }};
};

// A press is one key-down, timed by its own events however late they are read: its length
// is known once its release has come.
TEST_F(FilteredInput, EachPressIsOneKeyDownMeasuredByItsOwnEvents)
{
    struct Case {
        const char* name;
        UInt32 held;   // ticks from the press to the release
        UInt32 late;   // ticks the press is read after it happened
        UInt32 lateUp; // ticks the release is read after it happened
    };
    const Case cases[] = {
        {"a tap", 2, 0, 0},
        {"a long press", 40, 0, 0},
        {"a press read late", 5, 12, 0},
        {"a release read late", 4, 0, 30},
        {"both read late", 6, 9, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UScriptedInput::AdvanceClock(50);
        // An event stamped with the present tick lets the filter relate window system time to the
        // clock. It also lets go of the key that the previous round left pressed.
        Key(mWindow, QEvent::KeyRelease, UScriptedInput::Now()); // the clock's stamps are known
        TakeInput();
        UScriptedInput::AdvanceClock(1);
        const UInt32 down = UScriptedInput::Now();
        UScriptedInput::AdvanceClock(c.late);
        Key(mWindow, QEvent::KeyPress, down);
        // Brings the clock to the tick at which the release is read. With 6 held, 9 late and 25
        // late for the release, the press was read at down + 9, and 31 - 9 = 22 more ticks lead to
        // down + 31. The min keeps the unsigned difference from wrapping when the press is read
        // after the release is due, as with 5 held and 12 late.
        UScriptedInput::AdvanceClock(c.held + c.lateUp - std::min(c.late, c.held + c.lateUp));
        EventRecord press;
        ASSERT_TRUE(GetNextEvent(keyDownMask, press));
        EXPECT_EQ(press.when, down) << "the press keeps its own time";
        EXPECT_EQ(KeyPressLength(kKeyRightArrow, down), std::nullopt) << "held: not known yet";
        Key(mWindow, QEvent::KeyRelease, down + c.held);
        // The length comes from the two stamps alone: a release read at down + 34 but stamped down
        // + 4 still gives 4.
        EXPECT_EQ(KeyPressLength(kKeyRightArrow, down), c.held);
        EXPECT_EQ(TakeInput(), std::vector<EventKind>{keyUp});
        UScriptedInput::AdvanceClock(1);
        // One tick after the clock last stood the key goes down anew, so this has to count as a
        // press and not as a repeat.
        Key(mWindow, QEvent::KeyPress, UScriptedInput::Now());
        EXPECT_EQ(TakeInput(), std::vector<EventKind>{keyDown}) << "pressed again once it went up";
        EXPECT_EQ(KeyPressLength(kKeyRightArrow, down), c.held) << "the press before is still known";
    }
}

// A key held down repeats: whether the window system marks its repeats, sends a key-down
// again without the release, or sends a release and a press of one time, none is a press.
TEST_F(FilteredInput, RepeatsOfAKeyHeldAreNoPresses)
{
    UScriptedInput::AdvanceClock(50);
    const UInt32 down = UScriptedInput::Now();
    Key(mWindow, QEvent::KeyPress, down);
    UScriptedInput::AdvanceClock(40);
    Key(mWindow, QEvent::KeyPress, down + 40, true);
    UScriptedInput::AdvanceClock(2);
    Key(mWindow, QEvent::KeyPress, down + 42);
    UScriptedInput::AdvanceClock(2);
    // Release and press share one stamp, which marks them as a repeat. The release has already
    // been queued when the press shows this, so the expected list has a key-up followed by an
    // auto-key.
    Key(mWindow, QEvent::KeyRelease, down + 44);
    Key(mWindow, QEvent::KeyPress, down + 44);
    EXPECT_EQ(TakeInput(), (std::vector<EventKind>{keyDown, autoKey, autoKey, keyUp, autoKey}));
    EXPECT_TRUE(IsKeyDown(kKeyRightArrow));
    EXPECT_EQ(KeyPressLength(kKeyRightArrow, down), std::nullopt) << "still held";
    UScriptedInput::AdvanceClock(6);
    Key(mWindow, QEvent::KeyRelease, down + 50);
    // Counted from the first press, not from the release and press at down + 44, which would give
    // 6.
    EXPECT_EQ(KeyPressLength(kKeyRightArrow, down), 50u);
    UScriptedInput::AdvanceClock(10);
    // Ten ticks lie between the release and this press, so it is a press of its own.
    Key(mWindow, QEvent::KeyPress, down + 60);
    EXPECT_EQ(TakeInput(), (std::vector<EventKind>{keyUp, keyDown}));
}

// Input to a window that runs its own loop is its alone: no key or click of it enters the
// queue, nor any later event of a key pressed there, wherever it arrives; the key map and
// the button still follow the keys and the mouse.
TEST_F(FilteredInput, InputToAWindowWithItsOwnLoopStaysThere)
{
    // One event to send: which window gets it, its type, and whether Qt marks it as a repeat.
    struct Step {
        bool inDialog;
        QEvent::Type type;
        bool repeat;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<EventKind> queued;
    };
    // In the third case the key starts in the window, so its key-down is queued, but one repeat in
    // the dialog makes the rest of that press the dialog's: neither the later repeat nor the
    // release in the window is queued. The fourth shows that a release ends this hold, and the
    // next press is the window's again. Each case ends with a release, so none leaves a key or
    // button down for the next.
    const Case cases[] = {
        {"a key pressed and let go in the dialog", {{true, QEvent::KeyPress, false}, {true, QEvent::KeyRelease, false}}, {}},
        {"a key that closed the dialog, let go in the window beneath",
         {{true, QEvent::KeyPress, false}, {false, QEvent::KeyPress, true}, {false, QEvent::KeyRelease, false}},
         {}},
        {"a key pressed in the window, its repeats in a dialog it opened",
         {{false, QEvent::KeyPress, false}, {true, QEvent::KeyPress, true}, {false, QEvent::KeyPress, true},
          {false, QEvent::KeyRelease, false}},
         {keyDown}},
        {"a key of the window after one of the dialog",
         {{true, QEvent::KeyPress, false}, {true, QEvent::KeyRelease, false}, {false, QEvent::KeyPress, false},
          {false, QEvent::KeyRelease, false}},
         {keyDown, keyUp}},
        {"a click in the dialog", {{true, QEvent::MouseButtonPress, false}, {true, QEvent::MouseButtonRelease, false}}, {}},
        {"a click in the window", {{false, QEvent::MouseButtonPress, false}, {false, QEvent::MouseButtonRelease, false}},
         {mouseDown, mouseUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& step : c.steps) {
            QWindow& target = step.inDialog ? mDialog : mWindow;
            // Keeps the steps apart in time: a release and a press with the same stamp would be
            // taken for a repeat.
            UScriptedInput::AdvanceClock(3);
            if (step.type == QEvent::KeyPress || step.type == QEvent::KeyRelease) {
                Key(target, step.type, UScriptedInput::Now(), step.repeat);
                // Checked after every step, whichever window got the event, because the key map
                // follows the key even where the queue does not.
                EXPECT_EQ(IsKeyDown(kKeyRightArrow), step.type == QEvent::KeyPress);
            } else {
                Click(target, step.type);
                EXPECT_EQ(Button(), step.type == QEvent::MouseButtonPress);
            }
        }
        EXPECT_EQ(TakeInput(), c.queued);
    }
}

} // namespace
