// The controller palette that floats over the full-screen show. A click on it is marked as
// the palette's own ('clCN'), so that a show waiting for a click does not take it for a click
// on the slide. Whenever it goes, also when the user closes it, it tells the slide set.
#pragma once

#include "events/Events.h"
#include "framework/LWindow.h"

class CImageTrack;

class CSlideControllerWindow : public LWindow {
public:
    static constexpr ClassIDT class_ID = 'scWN';
    static constexpr SInt32 msg_ClickInContent = 'clCN';

    explicit CSlideControllerWindow(const LLayoutData& data) : LWindow(data) {}
    ~CSlideControllerWindow() override;

    // A mouse-down on the palette.
    void ClickInContent(const EventRecord& event);

    void SetTrack(CImageTrack* track) { mTrack = track; }
    SInt32 GetTheMessage() const { return mMessage; }
    void SetTheMessage(SInt32 message) { mMessage = message; }

private:
    CImageTrack* mTrack = nullptr;
    SInt32 mMessage = 0;
};
