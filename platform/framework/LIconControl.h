// An icon ('PICT' "picture") that may be clicked: a click broadcasts the value message.
#pragma once

#include "framework/LPictureControl.h"

class LIconControl : public LPictureControl {
public:
    static constexpr ClassIDT class_ID = 'ictl';

    explicit LIconControl(const LLayoutData& data) : LPictureControl(data) {}
};
