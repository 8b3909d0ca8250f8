// Every call from Qt's event loop into the program goes through here: an exception that a
// command, a control message or a drawing throws is reported and the loop keeps running.
#pragma once

#include "toolbox/MacTypes.h"

#include <functional>
#include <string>

class UEventLoopGuard {
public:
    // Runs the call; true when it ended without an exception.
    static bool Run(const std::function<void()>& call);
    // How many guarded calls are running. Above 0, Qt delivers input from inside a modal loop
    // of the program (a dialog, a show, a tracking), which takes its input from the toolbox
    // queue itself: clicks on drawn panes, keys and menu commands are then not dispatched.
    static int Depth();

    // What a caught exception does (by default: a line on stderr and a beep). Tests install
    // their own to see the code.
    using Reporter = std::function<void(SInt32 errorCode, const std::string& what)>;
    static void SetReporter(Reporter reporter);
};
