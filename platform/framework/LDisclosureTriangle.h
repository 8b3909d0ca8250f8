// A disclosure triangle: value 0 (closed, pointing right) or 1 (open, pointing down); a
// click switches it and broadcasts.
#pragma once

#include "framework/LControl.h"

class QToolButton;

class LDisclosureTriangle : public LControl {
public:
    static constexpr ClassIDT class_ID = 'dtri';

    explicit LDisclosureTriangle(const LLayoutData& data);

    void HotSpotResult(SInt16 hotSpot) override;

protected:
    void ValueToWidget() override;

private:
    QToolButton* mButton;
};
