// The application object: its idle pass gives time to periodicals, and an exception thrown
// by a control's listener is reported while the program goes on.
#include "FrameworkTestEnvironment.h"

#include "framework/LApplication.h"
#include "framework/LCheckBox.h"
#include "framework/LListener.h"
#include "framework/LPeriodical.h"
#include "framework/UEventLoopGuard.h"
#include "toolbox/LException.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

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

} // namespace

TEST(ApplicationTest, AClickWhoseReleaseIsAlreadyWaitingReachesItsControlWhole)
{
    LApplication app;
    auto window = FrameworkTest::MakeWindow("AllControls.json");
    auto* box = window->FetchPaneByID<LCheckBox>('hdov');
    auto* button = static_cast<QAbstractButton*>(box->GetWidget());
    // On the box itself.
    const QPointF local(8, button->height() / 2);
    const QPointF global = button->mapToGlobal(local);
    // A quick click: press and release are both waiting before the press is handled.
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(button->isDown()) << "the release came after the press";
    EXPECT_EQ(clicks, 1);
}
