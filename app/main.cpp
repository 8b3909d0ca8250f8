// Entry point of SlidaraLive. When the program runs already (for this user and display), a
// launch hands the files and folders it names to that program, which opens them, and ends.
// Otherwise it opens the application's resource file, builds the application object (which
// shows the main window), listens for later launches and runs the event loop until quit. Files
// and folders named on the command line arrive as an open-documents event once the loop runs;
// one that is not there is named in an alert.
#include "app/CSlidaraApp.h"
#include "framework/UTerminationSignals.h"
#include "resources/ApplicationResFile.h"
#include "system/SingleInstance.h"
#include "toolbox/LException.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The running program has another working folder: it is given absolute paths. One that is not
// there is said here, to whoever started this launch, and named by the program in an alert.
std::vector<std::filesystem::path> DocumentsOf(int argc, char** argv)
{
    std::vector<std::filesystem::path> documents;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::filesystem::path path = std::filesystem::absolute(argv[i], ec);
        if (ec || path.empty())
            continue;
        if (!std::filesystem::exists(path, ec))
            std::fprintf(stderr, "SlidaraLive: %s: no such file or folder.\n", path.c_str());
        documents.push_back(std::move(path));
    }
    return documents;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::filesystem::path> documents = DocumentsOf(argc, argv);
    SingleInstance instance;
    switch (instance.HandOver(documents)) {
    case SingleInstance::Launch::HandedOver: return 0;
    case SingleInstance::Launch::NoAnswer:
        std::fprintf(stderr, "SlidaraLive runs already but does not answer; try again once it does.\n");
        return 1;
    case SingleInstance::Launch::First: break;
    }
    SInt16 resFile = 0;
    if (const OSErr err = OpenApplicationResFile(resFile); err != noErr) {
        std::fprintf(stderr, "SlidaraLive: its resource file %s cannot be read (error %d).\n",
                     (GetBundleFolder() / "SlidaraLive.rsrc").c_str(), int(err));
        return 1;
    }
    try {
        CSlidaraApp app(CSlidaraApp::LaunchTag{});
        instance.Listen([&app](const std::vector<std::filesystem::path>& later) { app.HandleLaterLaunch(later); });
        app.OpenLaunchDocuments(documents);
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
