// The placard beside the thumbnail strip with the sort button: choosing an item of its menu
// sorts the slide set by that key (1 name, 2 size, 3 file type, 4 date).
#pragma once

#include "framework/LListener.h"
#include "framework/LPlacard.h"

class CImageTrack;
class LBevelButton;

class CSortPanelView : public LPlacard, public LListener {
public:
    static constexpr ClassIDT class_ID = 'soVW';
    static constexpr PaneIDT kSortButtonID = 'bsrt';

    explicit CSortPanelView(const LLayoutData& data);

    // Finds the sort button and listens to it; called once after the window is built.
    virtual void InitMore();
    virtual void SetTrack(CImageTrack* track) { mTrack = track; }

    void ListenToMessage(MessageT message, void* param) override;

private:
    LBevelButton* mSortButton = nullptr;
    CImageTrack* mTrack = nullptr;
};
