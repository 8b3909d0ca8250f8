// The show-preview palette: the set's show played in a small frame beside the main window,
// started by its two play buttons and stopped by its stop button, which the preview show
// polls. While its show plays the palette cannot be closed.
#pragma once

#include "framework/LListener.h"
#include "framework/LWindow.h"

class CEngineHost;
class CImageMedia;
class CSlideShowPreviewView;
class LBevelButton;
class LStaticText;

class CSlideShowPreviewWindow : public LWindow, public LListener {
public:
    static constexpr ClassIDT class_ID = 'spWN';
    static constexpr ResIDT kLayoutID = 501;
    // How long the stop button shows pressed after a click, in ticks.
    static constexpr UInt32 kStopPressTicks = 15;

    explicit CSlideShowPreviewWindow(const LLayoutData& data) : LWindow(data) {}
    ~CSlideShowPreviewWindow() override;

    void FinishCreateSelf() override;
    void ListenToMessage(MessageT message, void* param) override;
    // Closing waits for the end of the palette's show.
    void AttemptClose() override;

    // Playing: the play buttons off and stop on; not playing: the reverse. Shown at once.
    void SetControlStatus(Boolean playing);
    // The mouse is on the stop button: the button shows pressed for a moment; true.
    Boolean IsStopButtonClicked();
    void UpdateInfo(CImageMedia* slide);

    CSlideShowPreviewView* GetSlideShowView() const { return mView; }
    void SetApp(CEngineHost* app) { mApp = app; }
    SInt32 GetTheMessage() const { return mMessage; }
    Boolean IsPlaying() const { return mPlaying; }

private:
    void ShowNow();

    CEngineHost* mApp = nullptr;
    SInt32 mMessage = 0;
    Boolean mPlaying = false;
    LBevelButton* mPlayFirst = nullptr;
    LBevelButton* mPlayCurrent = nullptr;
    LBevelButton* mStop = nullptr;
    LStaticText* mInfo = nullptr;
    CSlideShowPreviewView* mView = nullptr;
};
