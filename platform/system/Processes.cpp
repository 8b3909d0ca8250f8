#include "system/Processes.h"

#include "files/FinderInfo.h"
#include "files/Files.h"

#include <filesystem>
#include <system_error>

namespace {

// The serial number of the running program: any value that is not kNoProcess.
constexpr ProcessSerialNumber kThisProcess{0, 1};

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
    if (psn == ProcessSerialNumber{0, kNoProcess}) {
        psn = kThisProcess;
        return noErr;
    }
    psn = ProcessSerialNumber{0, kNoProcess};
    return procNotFound;
}

OSErr GetProcessInformation(const ProcessSerialNumber& psn, ProcessInfoRec& info)
{
    if (!IsThisProcess(psn))
        return procNotFound;
    info.processNumber = kThisProcess;
    info.processType = 'APPL';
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
