/*
 * Offers a fixed list of two processes, this program and then the file manager, and answers
 * questions about them without keeping any state. A walk with GetNextProcess starts from {0, 0},
 * and each number it gives feeds the next call until procNotFound. SetFrontProcess and
 * GetProcessInformation accept the same two numbers, plus {0, 2} as another name for this program.
 */
#include "system/Processes.h"

#include "files/FinderInfo.h"
#include "files/Files.h"

#include <QGuiApplication>
#include <QWindow>

#include <filesystem>
#include <system_error>

namespace {

// The serial numbers of the running program and of the file manager: any values that are not
// kNoProcess or kCurrentProcess.
constexpr ProcessSerialNumber kThisProcess{0, 1};
constexpr ProcessSerialNumber kFinderProcess{0, 3};

bool IsThisProcess(const ProcessSerialNumber& psn)
{
    return psn == kThisProcess || psn == ProcessSerialNumber{0, kCurrentProcess};
}

} // namespace

OSErr GetCurrentProcess(ProcessSerialNumber& psn)
{
    psn = kThisProcess;
    return noErr;
}

OSErr GetNextProcess(ProcessSerialNumber& psn)
{
    // The walk runs {0, 0}, {0, 1}, {0, 3}, then back to {0, 0} with procNotFound, so a further
    // call would start over.
    if (psn == ProcessSerialNumber{0, kNoProcess}) {
        psn = kThisProcess;
        return noErr;
    }
    if (IsThisProcess(psn)) {
        psn = kFinderProcess;
        return noErr;
    }
    psn = ProcessSerialNumber{0, kNoProcess};
    return procNotFound;
}

ProcessSerialNumber FinderProcess()
{
    return kFinderProcess;
}

OSErr SetFrontProcess(const ProcessSerialNumber& psn)
{
    if (psn == kFinderProcess)
        return noErr;
    if (!IsThisProcess(psn))
        return procNotFound;
    if (qGuiApp == nullptr)
        return noErr;
    // Only the first visible window of the plain type Qt::Window is raised; dialogs and tool
    // windows are passed over.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->type() == Qt::Window) {
            window->raise();
            window->requestActivate();
            break;
        }
    }
    return noErr;
}

OSErr GetProcessInformation(const ProcessSerialNumber& psn, ProcessInfoRec& info)
{
    if (psn == kFinderProcess) {
        info.processNumber = kFinderProcess;
        info.processType = kFinderType;
        info.processSignature = kFinderSignature;
        return noErr;
    }
    if (!IsThisProcess(psn))
        return procNotFound;
    info.processNumber = kThisProcess;
    info.processType = 'APPL';
    // This stays when the program file cannot be found or its Finder information cannot be read;
    // the call still succeeds.
    info.processSignature = kUnknownCreator;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    FSSpec spec;
    if (!ec && FSpFromPath(exe, spec) == noErr) {
        FInfo finder;
        if (FSpGetFInfo(spec, finder) == noErr)
            info.processSignature = finder.fdCreator;
        if (info.processAppSpec != nullptr)
            *info.processAppSpec = spec;
    }
    return noErr;
}
