#include "app/CSlidaraApp.h"

void CSlidaraApp::SetCurMedia(CImageMedia* slide)
{
    mCurMedia = slide;
    // The transition, slide, text, link, file and score panels are not built yet: nothing else to refresh.
    UpdateMiscControls();
}

void CSlidaraApp::UpdateMiscControls()
{
    // The main window's buttons and the layout and link options are not built yet: nothing to refresh.
}

void CSlidaraApp::BuildSlideFilePopup()
{
    // The link panel's popup 'lkjp' is not built yet: nothing to fill.
}
