#include "app/CPrefAutoSave.h"

#include "toolbox/Ticks.h"

CPrefAutoSave::CPrefAutoSave(CSlidaraPref& prefs, std::function<void()> collect, std::function<void(OSErr)> report)
    : mPrefs(prefs)
    , mCollect(std::move(collect))
    , mReport(std::move(report))
    , mWritten(prefs.StoredImage())
    , mLastCheck(TickCount())
{
    StartIdling();
}

void CPrefAutoSave::SpendTime(const EventRecord&)
{
    if (TickCount() - mLastCheck < kIntervalTicks)
        return;
    mLastCheck = TickCount();
    WriteIfChanged();
}

void CPrefAutoSave::WriteIfChanged()
{
    mCollect();
    if (mPrefs.StoredImage() == mWritten)
        return;
    if (const OSErr err = mPrefs.WriteSelf(); err != noErr) {
        // Tried again at the next check; told once.
        if (!mFailureReported)
            mReport(err);
        mFailureReported = true;
        return;
    }
    // Writing can bring a recent set's place up to date: the image is taken as written.
    mWritten = mPrefs.StoredImage();
    mFailureReported = false;
}
