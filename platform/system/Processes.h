// The Process Manager as this desktop offers it: the list of processes a program can address
// holds the running program alone (the desktop's file manager and other programs are reached
// through their own services, not as processes). Its type is 'APPL'; its signature is the
// creator of the program file ('????' for a plain executable).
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
