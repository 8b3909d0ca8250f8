// A radio button: a click turns it on (a click on a button that is on changes nothing);
// turning the others of its group off is the radio group's work.
#pragma once

#include "framework/LControl.h"

class QRadioButton;

class LRadioButton : public LControl {
public:
    static constexpr ClassIDT class_ID = 'rdbt';

    explicit LRadioButton(const LLayoutData& data);

    void HotSpotResult(SInt16 hotSpot) override;

protected:
    void ValueToWidget() override;
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    QRadioButton* mButton;
};
