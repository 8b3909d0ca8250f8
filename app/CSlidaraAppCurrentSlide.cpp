#include "app/CSlidaraApp.h"

void CSlidaraApp::SetCurMedia(CImageMedia* slide)
{
    mCurMedia = slide;
    // The option palette (its transition list and its slide, text, link and file panels) is
    // not built yet.
    UpdateMiscControls();
    UpdateScorePalette();
}

void CSlidaraApp::BuildSlideFilePopup()
{
    // The link panel's popup 'lkjp' is not built yet: nothing to fill.
}
