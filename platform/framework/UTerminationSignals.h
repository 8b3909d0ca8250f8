// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl-C in a terminal, the end of a session) end the
// program in order instead of at once: the handler only notes the signal, and the event loop
// then runs the program's quit action. So that nothing waits on a program that cannot get
// there (a modal loop that lets no events through, a hang), a second signal, or the grace
// period running out, ends it as the signal's default action would.
#pragma once

#include <functional>

class UTerminationSignals {
public:
    static constexpr unsigned kGraceSeconds = 5;

    // From now on the signals call quit from the event loop (once).
    static void Install(std::function<void()> quit);
    // The signals' default actions again. A grace period that a signal started keeps running:
    // what is left of the program's end must not wait on anyone.
    static void Uninstall();
    // The signal that asked the program to end; 0 when none did.
    static int Received();
};
