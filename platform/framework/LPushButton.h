// A push button: a click broadcasts its value message; the value stays 0. A dialog's default
// button ("default": true) answers Return and Enter.
#pragma once

#include "framework/LControl.h"

class QPushButton;

class LPushButton : public LControl {
public:
    static constexpr ClassIDT class_ID = 'push';

    explicit LPushButton(const LLayoutData& data);

    bool IsDefaultButton() const { return mDefault; }
    void SetDefaultButton(bool isDefault);
    void HiliteControl(SInt16 part) override;

protected:
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    QPushButton* mButton;
    bool mDefault;
};
