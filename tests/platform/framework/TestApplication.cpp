// The application object: its idle pass gives time to periodicals, and an exception thrown
// by a control's listener is reported while the program goes on.
#include "FrameworkTestEnvironment.h"

#include "framework/LApplication.h"
#include "framework/LCheckBox.h"
#include "framework/LListener.h"
#include "framework/LPushButton.h"
#include "framework/LPeriodical.h"
#include "framework/UEventLoopGuard.h"
#include "toolbox/LException.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Ticker : LPeriodical {
    int count = 0;
    void SpendTime(const EventRecord&) override { ++count; }
};

struct Thrower : LListener {
    void ListenToMessage(MessageT, void*) override { Throw_('oops', "listener failed"); }
};

TEST(ApplicationTest, IdlePassAndQuitCommand)
{
    LApplication app;
    EXPECT_EQ(LApplication::GetApplication(), &app);
    Ticker ticker;
    ticker.StartRepeating();
    app.ProcessIdle();
    EXPECT_EQ(ticker.count, 1);
    Boolean enabled = false;
    Boolean usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    app.FindCommandStatus(cmd_Quit, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    app.FindCommandStatus('xxxx', enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(app.ObeyCommand(cmd_Quit, nullptr));
    EXPECT_FALSE(app.IsRunning());
}

TEST(ApplicationTest, ExceptionsOfListenersAreReportedAndTheProgramGoesOn)
{
    SInt32 reported = 0;
    UEventLoopGuard::SetReporter([&](SInt32 code, const std::string&) { reported = code; });
    auto window = FrameworkTest::MakeWindow("AllControls.json");
    auto* box = window->FetchPaneByID<LCheckBox>('hdov');
    Thrower thrower;
    box->AddListener(&thrower);
    static_cast<QAbstractButton*>(box->GetWidget())->click();
    EXPECT_EQ(reported, SInt32('oops'));
    EXPECT_EQ(box->GetValue(), 0); // the change itself stands
    UEventLoopGuard::SetReporter(nullptr);
}

// A tap (press and release queued together, as touchpads give them) is one click: the
// application's look at the press must not let Qt deliver the release first.
TEST(ApplicationTest, AClickShorterThanATickIsNotLost)
{
    LApplication app;
    auto window = FrameworkTest::MakeWindow("AllControls.json");
    window->Show();
    FrameworkTest::Pump();
    auto* button = window->FetchPaneByID<LPushButton>('cncl');
    struct Counter : LListener {
        int clicks = 0;
        void ListenToMessage(MessageT message, void*) override { clicks += message == 901; }
    } counter;
    button->AddListener(&counter);
    QWidget* widget = button->GetWidget();
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(inside);
    auto mouse = [&](QEvent::Type type) {
        const bool press = type == QEvent::MouseButtonPress;
        return new QMouseEvent(type, inside, global, Qt::LeftButton,
                               press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    };
    // The release is already waiting by the time the press is looked at (installed last, this
    // filter sees the press before the application's).
    struct ReleaseQueued : QObject {
        QWidget* target = nullptr;
        std::function<QMouseEvent*(QEvent::Type)> make;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == target && event->type() == QEvent::MouseButtonPress && make) {
                QCoreApplication::postEvent(target, make(QEvent::MouseButtonRelease));
                make = nullptr;
            }
            return false;
        }
    } releaseQueued;
    releaseQueued.target = widget;
    releaseQueued.make = mouse;
    qApp->installEventFilter(&releaseQueued);
    QCoreApplication::postEvent(widget, mouse(QEvent::MouseButtonPress));
    FrameworkTest::Pump();
    qApp->removeEventFilter(&releaseQueued);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(static_cast<QAbstractButton*>(widget)->isDown());
}

} // namespace
