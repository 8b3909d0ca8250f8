// A check box: value 1 (on) or 0 (off) ("max": 2 allows 2, mixed); a click toggles it.
#pragma once

#include "framework/LControl.h"

class QCheckBox;

class LCheckBox : public LControl {
public:
    static constexpr ClassIDT class_ID = 'chbx';

    explicit LCheckBox(const LLayoutData& data);

    // A click: on becomes off, off (or mixed) becomes on.
    void HotSpotResult(SInt16 hotSpot) override;

protected:
    void ValueToWidget() override;
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    QCheckBox* mBox;
};
