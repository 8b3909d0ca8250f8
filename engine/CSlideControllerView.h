// The controls of the show's controller palette: first, previous, play, next, pause and stop
// buttons, the position slider with its counter, the collapse triangle and the slide's file
// name. Each click is kept as a message that the show reads at its next poll.
#pragma once

#include "framework/LListener.h"
#include "framework/LView.h"

class CImageMedia;
class LBevelButton;
class LDisclosureTriangle;
class LSlider;
class LStaticText;

class CSlideControllerView : public LView, public LListener {
public:
    static constexpr ClassIDT class_ID = 'scVW';
    static constexpr SInt32 msg_SliderMoved = 'msIG';
    // How much shorter the palette is when collapsed.
    static constexpr SInt16 kCollapseHeight = 38;

    explicit CSlideControllerView(const LLayoutData& data) : LView(data) {}

    void FinishCreateSelf() override;
    void ListenToMessage(MessageT message, void* param) override;

    void HandleSlider(void* param);
    // Sets the slider (its maximum too when count is not 0) and the counter "pos/count".
    void SetSlideCount(SInt32 pos, SInt32 count);
    SInt32 GetSliderValue() const;
    // The user holds the slider's thumb: the values it passes are no position to go to yet.
    Boolean IsSliderTracking() const;
    // The slide's file name, or nothing for nullptr.
    void UpdateInfo(CImageMedia* slide);
    // Play and pause work only in a timed wait: play while paused, pause while playing.
    void UpdateControls(SInt16 timeType, Boolean paused);
    void FlipWindow();

    SInt32 GetTheMessage() const { return mMessage; }
    void SetTheMessage(SInt32 message) { mMessage = message; }
    Boolean IsCollapsed() const { return mCollapsed; }

private:
    SInt32 mMessage = 0;
    Boolean mCollapsed = false;
    LBevelButton* mRewind = nullptr;
    LBevelButton* mPrev = nullptr;
    LBevelButton* mPlay = nullptr;
    LBevelButton* mNext = nullptr;
    LBevelButton* mPause = nullptr;
    LBevelButton* mStop = nullptr;
    LSlider* mSlider = nullptr;
    LStaticText* mCounter = nullptr;
    LDisclosureTriangle* mArrow = nullptr;
    LStaticText* mInfo = nullptr;
};
