// A slider between "min" and "max" (horizontal unless taller than wide). Dragging broadcasts
// each value it passes; while the user holds the thumb the slider is tracking, and the value
// it has when let go is where it settles.
#pragma once

#include "framework/LControl.h"

class QSlider;

class LSlider : public LControl {
public:
    static constexpr ClassIDT class_ID = 'slid';

    explicit LSlider(const LLayoutData& data);

    Boolean IsTracking() const;

protected:
    void ValueToWidget() override;

private:
    QSlider* mSlider;
};
