// Little arrows: an up and a down button that step the value between "min" and "max"
// ("wrap" carries it around), broadcasting each step.
#pragma once

#include "framework/LControl.h"

class LLittleArrows : public LControl {
public:
    static constexpr ClassIDT class_ID = 'larr';

    explicit LLittleArrows(const LLayoutData& data);

    void Step(SInt32 delta);

private:
    bool mWrap;
};
