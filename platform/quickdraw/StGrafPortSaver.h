// Keeps the current port for a scope and makes it current again at the end.
#pragma once

#include "quickdraw/QDPorts.h"

class StGrafPortSaver {
public:
    StGrafPortSaver() { GetPort(&mSaved); }
    explicit StGrafPortSaver(GrafPtr port) : StGrafPortSaver() { SetPort(port); }
    ~StGrafPortSaver() { SetPort(mSaved); }
    StGrafPortSaver(const StGrafPortSaver&) = delete;
    StGrafPortSaver& operator=(const StGrafPortSaver&) = delete;

private:
    GrafPtr mSaved = nullptr;
};
