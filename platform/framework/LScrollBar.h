// A scroll bar from "min" to "max"; moving it broadcasts each value.
#pragma once

#include "framework/LControl.h"

class QScrollBar;

class LScrollBar : public LControl {
public:
    static constexpr ClassIDT class_ID = 'sbar';

    explicit LScrollBar(const LLayoutData& data);

protected:
    void ValueToWidget() override;

private:
    QScrollBar* mBar;
};
