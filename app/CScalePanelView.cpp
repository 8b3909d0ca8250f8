/*
 * Holds the zoom factor, where 1.0 is 100 %, and passes each button step to the placard text first
 * and then to the canvas. Text and canvas are both optional.
 */
#include "app/CScalePanelView.h"

#include "app/CPreviewView.h"
#include "framework/LStaticText.h"

#include <algorithm>
#include <cstdio>

CScalePanelView::CScalePanelView(const LLayoutData& data) : LPlacard(data) {}

void CScalePanelView::ChangeViewScale(double scale)
{
    mScale = scale;
    if (mScaleText == nullptr)
        return;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", scale * 100.0);
    mScaleText->SetDescriptor(text);
}

double CScalePanelView::ZoomedIn(double scale)
{
    // At exactly 1.0 this doubles to 2.0, while ZoomedOut subtracts to 0.75, so the steps retrace
    // each other: 0.75 to 1.0 to 2.0 and back.
    const double s = scale >= 1.0 ? scale * 2.0 : scale + 0.25;
    return std::min(s, CPreviewView::kMaxScale);
}

double CScalePanelView::ZoomedOut(double scale)
{
    const double s = scale > 1.0 ? scale * 0.5 : scale - 0.25;
    return std::max(s, CPreviewView::kMinScale);
}

void CScalePanelView::HandleZoomIn() { ApplyScale(ZoomedIn(mScale)); }

void CScalePanelView::HandleZoomOut() { ApplyScale(ZoomedOut(mScale)); }

void CScalePanelView::ApplyScale(double scale)
{
    ChangeViewScale(scale);
    if (mPreview == nullptr)
        return;
    mPreview->ChangeViewScale(scale);
    mPreview->Refresh();
}

void CScalePanelView::ListenToMessage(MessageT message, void*)
{
    if (message == msg_ZoomOut)
        HandleZoomOut();
    else if (message == msg_ZoomIn)
        HandleZoomIn();
}
