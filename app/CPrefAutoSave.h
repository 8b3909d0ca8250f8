// Keeps the preferences file up to date while the program runs, so that a crash or a kill
// loses the choices of a few seconds at most: every few seconds of idle time it collects the
// application's working records into the preferences and writes the file when they differ
// from what was last written. The file is replaced whole, as at quit.
#pragma once

#include "app/CSlidaraPref.h"
#include "framework/LPeriodical.h"
#include "toolbox/MacTypes.h"

#include <functional>
#include <vector>

class CPrefAutoSave : public LPeriodical {
public:
    static constexpr UInt32 kIntervalTicks = 3 * 60;

    // collect copies the application's working records into prefs; report shows a failed
    // write, once until a write succeeds again. What prefs holds now counts as written.
    CPrefAutoSave(CSlidaraPref& prefs, std::function<void()> collect, std::function<void(OSErr)> report);

    // At most every kIntervalTicks: WriteIfChanged.
    void SpendTime(const EventRecord& event) override;
    // Collects the records and writes the file when they changed since the last write.
    void WriteIfChanged();

private:
    CSlidaraPref& mPrefs;
    std::function<void()> mCollect;
    std::function<void(OSErr)> mReport;
    std::vector<UInt8> mWritten;
    UInt32 mLastCheck;
    Boolean mFailureReported = false;
};
