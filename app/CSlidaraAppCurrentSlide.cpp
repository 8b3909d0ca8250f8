#include "app/CSlidaraApp.h"

void CSlidaraApp::SetCurMedia(CImageMedia* slide)
{
    mCurMedia = slide;
    // The option palette (its transition list and its slide, text, link and file panels) and
    // the score palette are not built yet: the main window's controls are all there is to refresh.
    UpdateMiscControls();
}

void CSlidaraApp::BuildSlideFilePopup()
{
    // The link panel's popup 'lkjp' is not built yet: nothing to fill.
}
