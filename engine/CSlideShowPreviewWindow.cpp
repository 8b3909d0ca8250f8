#include "engine/CSlideShowPreviewWindow.h"

#include "engine/CEngineHost.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "engine/CSlideShowPreviewView.h"
#include "events/Events.h"
#include "framework/LBevelButton.h"
#include "framework/LStaticText.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/StGrafPortSaver.h"
#include "files/Files.h"

CSlideShowPreviewWindow::~CSlideShowPreviewWindow()
{
    if (mApp != nullptr && !mApp->IsQuitting())
        mApp->PreviewPaletteClosed();
}

void CSlideShowPreviewWindow::FinishCreateSelf()
{
    mPlayFirst = FetchPaneByID<LBevelButton>('plsh');
    mPlayCurrent = FetchPaneByID<LBevelButton>('plsc');
    mStop = FetchPaneByID<LBevelButton>('stop');
    mInfo = FetchPaneByID<LStaticText>('info');
    mView = FetchPaneByID<CSlideShowPreviewView>('srvw');
    mPlayFirst->AddListener(this);
    mPlayCurrent->AddListener(this);
    mStop->Disable();
}

void CSlideShowPreviewWindow::ListenToMessage(MessageT message, void*)
{
    if (message != 'plsh' && message != 'plsc')
        return;
    CImageTrack* track = mApp != nullptr ? mApp->GetTrack() : nullptr;
    if (track == nullptr || track->IsShowRunning())
        return;
    // The buttons come back also when the show ends by an exception.
    struct ControlsBack {
        CSlideShowPreviewWindow* window;
        ~ControlsBack() { window->SetControlStatus(false); }
    };
    SetControlStatus(true);
    const ControlsBack back{this};
    track->PlayShowPreview(this, message == 'plsh' ? 0 : track->GetCurIdx());
}

void CSlideShowPreviewWindow::AttemptClose()
{
    if (!mPlaying)
        LWindow::AttemptClose();
}

void CSlideShowPreviewWindow::SetControlStatus(Boolean playing)
{
    mPlaying = playing;
    if (playing) {
        mPlayFirst->Disable();
        mPlayCurrent->Disable();
        mStop->Enable();
    } else {
        mPlayFirst->Enable();
        mPlayCurrent->Enable();
        mStop->Disable();
    }
    mPlayFirst->Refresh();
    mPlayCurrent->Refresh();
    mStop->Refresh();
    ShowNow();
}

void CSlideShowPreviewWindow::ShowNow()
{
    UpdatePort();
    QDFlushPortBuffer(GetMacPort(), nullptr);
}

Boolean CSlideShowPreviewWindow::IsStopButtonClicked()
{
    Point where;
    {
        StGrafPortSaver saver(GetMacPort());
        GetMouse(&where);
    }
    Rect frame;
    if (!mStop->CalcPortFrameRect(frame) || !PtInRect(where, frame))
        return false;
    mStop->HiliteControl(kControlButtonPart);
    mStop->Refresh();
    ShowNow();
    Delay(kStopPressTicks, nullptr);
    mStop->HiliteControl(0);
    mStop->Refresh();
    ShowNow();
    return true;
}

void CSlideShowPreviewWindow::UpdateInfo(CImageMedia* slide)
{
    FSSpec file;
    if (slide != nullptr)
        slide->GetFile(file);
    mInfo->SetDescriptor(FSpGetLongName(file));
    mInfo->Refresh();
}
