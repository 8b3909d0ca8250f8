// Two data races wholly of our own, in the places where tsan.supp must not reach: one on a
// thread that GLib started (as GLib's thread pools and FluidSynth's threads are), one in which
// Qt copies a buffer of ours that another of our threads writes. Run by check-tsan-supp, which
// expects ThreadSanitizer to report each under the suppression file; never part of the suite.
// Usage: tsan_planted_races glib-thread|qt-copy
#include <glib.h>

#include <QByteArray>

#include <atomic>
#include <cstdio>
#include <string_view>
#include <thread>

namespace {

// Relaxed: it tells the main thread that the other one has written, without ordering the
// write before the read for the sanitizer, which therefore sees the race every time.
std::atomic<bool> gWritten{false};
int gCount = 0;
char gBuffer[64];

void WaitForTheWrite()
{
    while (!gWritten.load(std::memory_order_relaxed))
        std::this_thread::yield();
}

gpointer CountOnGLibThread(gpointer)
{
    ++gCount;
    gWritten.store(true, std::memory_order_relaxed);
    return nullptr;
}

int RaceOnGLibThread()
{
    GThread* thread = g_thread_new("planted race", CountOnGLibThread, nullptr);
    WaitForTheWrite();
    const int seen = gCount;
    g_thread_join(thread);
    return seen == 1 ? 0 : 1;
}

int RaceThroughQtCopy()
{
    std::thread writer([] {
        for (char& c : gBuffer)
            c = 'x';
        gWritten.store(true, std::memory_order_relaxed);
    });
    WaitForTheWrite();
    const QByteArray copy(gBuffer, sizeof gBuffer);
    writer.join();
    return copy.count('x') == sizeof gBuffer ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view which = argc > 1 ? argv[1] : "";
    if (which == "glib-thread")
        return RaceOnGLibThread();
    if (which == "qt-copy")
        return RaceThroughQtCopy();
    std::fprintf(stderr, "usage: %s glib-thread|qt-copy\n", argv[0]);
    return 2;
}
