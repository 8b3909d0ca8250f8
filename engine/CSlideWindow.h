// The full-screen show's window: it shows the slide set's current image, also when the
// window is asked to draw again while the show runs.
#pragma once

#include "framework/LWindow.h"

class CImageTrack;

class CSlideWindow : public LWindow {
public:
    static constexpr ClassIDT class_ID = 'slWN';

    explicit CSlideWindow(const LLayoutData& data) : LWindow(data) {}

    void DrawSelf() override;

    void SetImageTrack(CImageTrack* track) { mTrack = track; }
    SInt32 GetTheMessage() const { return mMessage; }
    void SetTheMessage(SInt32 message) { mMessage = message; }

private:
    CImageTrack* mTrack = nullptr;
    SInt32 mMessage = 0;
};
