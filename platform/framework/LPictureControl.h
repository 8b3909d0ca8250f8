// A clickable picture ('PICT' "picture"): a click broadcasts the value message.
#pragma once

#include "framework/LControl.h"

class QToolButton;

class LPictureControl : public LControl {
public:
    static constexpr ClassIDT class_ID = 'picd';

    explicit LPictureControl(const LLayoutData& data);

    void HiliteControl(SInt16 part) override;

private:
    QToolButton* mButton;
};
