/*
 * Beeps through Qt and counts the calls, even when no application exists to beep.
 */
#include "framework/SysBeep.h"

#include <QApplication>

#include <atomic>

namespace {
std::atomic<UInt32> sBeeps{0};
}

void SysBeep(SInt16)
{
    ++sBeeps;
    if (QApplication::instance() != nullptr)
        QApplication::beep();
}

UInt32 SysBeepCount() { return sBeeps; }
