// A check box: value 1 (on), 0 (off) or 2 (mixed); a click toggles between on and off.
#pragma once

#include "framework/LControl.h"

class QCheckBox;

class LCheckBox : public LControl {
public:
    static constexpr ClassIDT class_ID = 'chbx';

    explicit LCheckBox(const LLayoutData& data);

protected:
    void ValueToWidget() override;
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    QCheckBox* mBox;
};
