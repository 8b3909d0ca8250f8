// The Process Manager as this desktop offers it: the list of processes a program can address
// holds the running program and the desktop's file manager, which stands for the Finder
// (type 'FNDR', signature 'MACS'; the events sent to it are system/FinderEvents.h's). Other
// programs are reached through their own services, not as processes. The running program's
// type is 'APPL'; its signature is the creator of the program file ('????' for a plain
// executable).
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

struct ProcessSerialNumber {
    UInt32 highLongOfPSN = 0;
    UInt32 lowLongOfPSN = 0;
    friend bool operator==(const ProcessSerialNumber&, const ProcessSerialNumber&) = default;
};

constexpr UInt32 kNoProcess = 0;
constexpr UInt32 kCurrentProcess = 2;
constexpr OSErr procNotFound = -600;
constexpr OSType kFinderSignature = 'MACS';
constexpr OSType kFinderType = 'FNDR';

struct ProcessInfoRec {
    UInt32 processInfoLength = 60;
    ProcessSerialNumber processNumber;
    OSType processType = 0;
    OSType processSignature = 0;
    FSSpec* processAppSpec = nullptr;   // filled when given
};

OSErr GetCurrentProcess(ProcessSerialNumber& psn);
// The process after psn ({0, kNoProcess}: the first); procNotFound after the last.
OSErr GetNextProcess(ProcessSerialNumber& psn);
OSErr GetProcessInformation(const ProcessSerialNumber& psn, ProcessInfoRec& info);
// The Finder's serial number, as the process list gives it.
ProcessSerialNumber FinderProcess();
// The running program's windows come to the front; the file manager comes to the front by
// itself when it shows something. procNotFound for a process that is not listed.
OSErr SetFrontProcess(const ProcessSerialNumber& psn);
