// The zoom placard beside the slide canvas: the zoom-out and zoom-in buttons step the canvas
// through 25, 50, 75, 100, 200 ... 3200 % and the placard shows the percentage.
#pragma once

#include "framework/LListener.h"
#include "framework/LPlacard.h"

class CPreviewView;
class LBevelButton;
class LLayoutData;
class LStaticText;

class CScalePanelView : public LPlacard, public LListener {
public:
    static constexpr ClassIDT class_ID = 'spVW';
    // Messages of the two buttons.
    static constexpr MessageT msg_ZoomOut = 'zout';
    static constexpr MessageT msg_ZoomIn = 'zin ';

    explicit CScalePanelView(const LLayoutData& data);

    virtual void SetZoomOut(LBevelButton* button) { mZoomButton = button; }
    virtual void SetZoomIn(LBevelButton* button) { mZoomButton = button; }
    virtual void SetViewScale(LStaticText* text) { mScaleText = text; }
    virtual void SetPreview(CPreviewView* preview) { mPreview = preview; }
    // Stores the scale and shows it as a percentage; the canvas is not touched.
    virtual void ChangeViewScale(double scale);
    // One zoom step, in the placard and the canvas, which scrolls to its top-left corner.
    virtual void HandleZoomOut();
    virtual void HandleZoomIn();

    void ListenToMessage(MessageT message, void* param) override;

    double GetScale() const { return mScale; }

    // The zoom steps: doubling and halving above 100 %, quarters below, within the limits.
    static double ZoomedIn(double scale);
    static double ZoomedOut(double scale);

private:
    void ApplyScale(double scale);

    double mScale = 1.0;
    [[maybe_unused]] LBevelButton* mZoomButton = nullptr; // kept for the window building
    LStaticText* mScaleText = nullptr;
    CPreviewView* mPreview = nullptr;
};
