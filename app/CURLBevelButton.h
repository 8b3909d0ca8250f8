// A bevel button that opens its web address (layout key "url") in the user's browser when
// clicked, then broadcasts its value message as any push button does.
#pragma once

#include "framework/LBevelButton.h"
#include "toolbox/PString.h"

class CURLBevelButton : public LBevelButton {
public:
    static constexpr ClassIDT class_ID = 'urlB';

    explicit CURLBevelButton(const LLayoutData& data);

    void HotSpotResult(SInt16 hotSpot) override;
    const LStr255& GetURL() const { return mURL; }

private:
    LStr255 mURL;
};
