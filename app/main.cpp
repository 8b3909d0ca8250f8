// Entry point of SlidaraLive: opens the application's resource file, builds the application
// object (which shows the main window) and runs the event loop until quit. Files and folders
// named on the command line arrive as an open-documents event once the loop runs.
#include "app/CSlidaraApp.h"
#include "framework/AppleEvents.h"
#include "framework/UTerminationSignals.h"
#include "resources/ApplicationResFile.h"
#include "toolbox/LException.h"

#include <cstdio>
#include <filesystem>
#include <vector>

int main(int argc, char** argv)
{
    SInt16 resFile = 0;
    if (const OSErr err = OpenApplicationResFile(resFile); err != noErr) {
        std::fprintf(stderr, "SlidaraLive: its resource file %s cannot be read (error %d).\n",
                     (GetBundleFolder() / "SlidaraLive.rsrc").c_str(), int(err));
        return 1;
    }
    try {
        CSlidaraApp app(CSlidaraApp::LaunchTag{});
        std::vector<std::filesystem::path> documents(argv + 1, argv + argc);
        if (!documents.empty())
            app.PostAppleEvent(MakeOpenDocumentsEvent(documents));
        app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "SlidaraLive: %s\n", e.what());
        return 1;
    }
    // Ended in order on a signal: the status tells which, as the signal's own end would.
    if (const int signal = UTerminationSignals::Received())
        return 128 + signal;
    return 0;
}
