// An application object that counts the calls the slide set makes on it.
#pragma once

#include "app/CSlidaraApp.h"

class RecordingApp : public CSlidaraApp {
public:
    void SetCurMedia(CImageMedia* slide) override
    {
        CSlidaraApp::SetCurMedia(slide);
        ++curMediaCalls;
    }
    void UpdateMiscControls() override { ++miscUpdates; }
    void BuildSlideFilePopup() override { ++popupBuilds; }

    int curMediaCalls = 0;
    int miscUpdates = 0;
    int popupBuilds = 0;
};
