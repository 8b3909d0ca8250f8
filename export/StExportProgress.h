// The slide set's progress window for the length of an export, with its stop button; it
// closes however the export ends.
#pragma once

#include "engine/CImageTrack.h"

class StExportProgress {
public:
    StExportProgress(CImageTrack& set, SInt32 total, SInt32 titleIndex) : mSet(set)
    {
        set.OpenProgressWindow(total, titleIndex, true);
    }
    ~StExportProgress() { mSet.CloseProgressWindow(); }
    StExportProgress(const StExportProgress&) = delete;
    StExportProgress& operator=(const StExportProgress&) = delete;

private:
    CImageTrack& mSet;
};
