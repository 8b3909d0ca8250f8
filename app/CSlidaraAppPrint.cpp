// Page setup and handout printing.
#include "app/CSlidaraApp.h"

#include "export/CPrintHandout.h"
#include "framework/UPrinting.h"

void CSlidaraApp::HandlePageSetup()
{
    UPrinting::AskPageSetup(mPrintSpec);
}

void CSlidaraApp::HandlePrint()
{
    // The job holds the options it starts with and a callback, so options changed during printing
    // come back through SetHandoutOptions.
    CPrintHandout job(this, mTrack.get(), mCurSetSpec, mPrintSpec, mHandoutOptions,
                      [this](const HandoutOptions& o) { SetHandoutOptions(o); }, this);
    job.Do();
}
