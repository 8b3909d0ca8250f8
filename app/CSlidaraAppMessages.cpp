#include "app/CSlidaraApp.h"
#include "app/CPreviewView.h"
#include "app/CThumbListView.h"

#include "framework/LBevelButton.h"
#include "resources/Resources.h"

namespace {

// The canvas tools and the two ways of drawing link areas.
constexpr SInt16 kToolArrow = 1;
constexpr SInt16 kToolRect = 2;
constexpr SInt16 kToolOval = 3;
constexpr SInt16 kLinksOutlined = 2;
constexpr SInt16 kLinksFilled = 3;

} // namespace

void CSlidaraApp::ListenToMessage(MessageT message, void* /*param*/)
{
    // The refreshers set the flag while they write the link panel's controls.
    if (mIgnoreMessages)
        return;
    CPreviewView* canvas = mMain.preview;
    switch (message) {
    case 'plsh': PlayShowFrom(0); return;
    case 'plsc': PlayShowFrom(mTrack->GetCurIdx()); return;
    case 'rlim':
    case 'rlsc': {
        const LBevelButton* button = message == 'rlim' ? mMain.layoutImage : mMain.layoutScreen;
        if (button->GetValue() == 0)
            break;
        mShowOptions.screenLayout = message == 'rlsc' ? 1 : 0;
        if (mCurMedia != nullptr)
            canvas->SetCurMedia(mCurMedia, false, true, false);
        break;
    }
    case 'rotl':
    case 'rotr':
    case 'flph':
    case 'flpv':
        if (mCurMedia == nullptr)
            break;
        mCurMedia->SetTransform(SInt32(message));
        // The turn is stored with the slide: quitting without saving would lose it.
        SetDirty(true);
        canvas->SetCurMedia(mCurMedia, false, true, true);
        mMain.thumbList->UpdateCurCell();
        break;
    case 'arow': canvas->SetToolMode(kToolArrow); break;
    case 'rect': canvas->SetToolMode(kToolRect); break;
    case 'circ': canvas->SetToolMode(kToolOval); break;
    case 'lmol':
    case 'lmar':
        canvas->SetLinkDrawMode(message == 'lmol' ? kLinksOutlined : kLinksFilled);
        canvas->Refresh();
        break;
    default: break;
    }
    UseResFile(mAppResRef);
}
