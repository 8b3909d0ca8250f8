#include "framework/UTerminationSignals.h"

#include "framework/UEventLoopGuard.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe the handler writes into and the event loop reads: [0] read, [1] write.
int sPipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> sNotifier;
std::function<void()> sQuit;
// Which of the signals are handled here (one ignored by whoever started the program is not).
std::array<bool, kSignals.size()> sHandled{};
volatile std::sig_atomic_t sReceived = 0;

void DefaultActions()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (sHandled[i])
            std::signal(kSignals[i], SIG_DFL);
}

// Only what is safe in a signal handler: the next of these signals ends the program at once,
// and so does the alarm when the quit has not ended it by then.
void NoteSignal(int signal)
{
    const int saved = errno;
    sReceived = signal;
    DefaultActions();
    ::alarm(UTerminationSignals::kGraceSeconds);
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(sPipe[1], &byte, 1);
    errno = saved;
}

void Quit()
{
    char byte = 0;
    while (::read(sPipe[0], &byte, 1) > 0) {
    }
    sNotifier->setEnabled(false);
    if (const std::function<void()> quit = sQuit)
        UEventLoopGuard::Run(quit);
}

} // namespace

void UTerminationSignals::Install(std::function<void()> quit)
{
    Uninstall();
    sReceived = 0;
    if (::pipe2(sPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        sPipe[0] = sPipe[1] = -1;
        return;
    }
    sQuit = std::move(quit);
    sNotifier = std::make_unique<QSocketNotifier>(sPipe[0], QSocketNotifier::Read);
    QObject::connect(sNotifier.get(), &QSocketNotifier::activated, [] { Quit(); });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // A signal ignored by whoever started the program (nohup, a background job) stays so.
        struct sigaction before {};
        sHandled[i] = ::sigaction(kSignals[i], nullptr, &before) == 0 && before.sa_handler != SIG_IGN
                      && ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

void UTerminationSignals::Uninstall()
{
    if (sPipe[0] < 0)
        return;
    DefaultActions();
    sHandled = {};
    sNotifier.reset();
    sQuit = nullptr;
    ::close(sPipe[0]);
    ::close(sPipe[1]);
    sPipe[0] = sPipe[1] = -1;
}

int UTerminationSignals::Received()
{
    return sReceived;
}
