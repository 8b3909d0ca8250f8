// A signal to end the program is only noted where it arrives; the event loop runs the quit. A
// second signal, or the grace period, ends the program as the signal's default action would.
#include "FrameworkTestEnvironment.h"

#include "framework/UTerminationSignals.h"

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

void (*HandlerOf(int signal))(int)
{
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

} // namespace

TEST(TerminationSignals, EachSignalQuitsFromTheEventLoopOnce)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        int quits = 0;
        UTerminationSignals::Install([&quits] { ++quits; });
        ASSERT_TRUE(HandlerOf(signal) != SIG_DFL);
        std::raise(signal);
        EXPECT_EQ(quits, 0) << "nothing but a note in the handler";
        EXPECT_EQ(UTerminationSignals::Received(), signal);
        // The grace period runs, and the next signal would end the program at once.
        const unsigned graceLeft = ::alarm(0);
        EXPECT_GT(graceLeft, 0u);
        EXPECT_LE(graceLeft, UTerminationSignals::kGraceSeconds);
        for (const int other : {SIGTERM, SIGINT, SIGHUP})
            EXPECT_TRUE(HandlerOf(other) == SIG_DFL) << other;
        EXPECT_TRUE(QTest::qWaitFor([&quits] { return quits > 0; }, 60'000));
        FrameworkTest::Pump();
        EXPECT_EQ(quits, 1);
        UTerminationSignals::Uninstall();
    }
}

TEST(TerminationSignals, ASignalIgnoredAtStartStaysIgnored)
{
    std::signal(SIGHUP, SIG_IGN);
    UTerminationSignals::Install([] {});
    EXPECT_TRUE(HandlerOf(SIGHUP) == SIG_IGN);
    EXPECT_TRUE(HandlerOf(SIGTERM) != SIG_DFL);
    UTerminationSignals::Uninstall();
    EXPECT_TRUE(HandlerOf(SIGHUP) == SIG_IGN);
    EXPECT_TRUE(HandlerOf(SIGTERM) == SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}
