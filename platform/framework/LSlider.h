// A slider between "min" and "max" (horizontal unless taller than wide). Dragging broadcasts
// each value it passes.
#pragma once

#include "framework/LControl.h"

class QSlider;

class LSlider : public LControl {
public:
    static constexpr ClassIDT class_ID = 'slid';

    explicit LSlider(const LLayoutData& data);

protected:
    void ValueToWidget() override;

private:
    QSlider* mSlider;
};
