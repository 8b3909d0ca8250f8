// A framed group of panes whose title is a check box: its value (0 or 1) broadcasts like a
// check box's. Unchecking it leaves the panes inside as they are; disabling it disables them.
#pragma once

#include "framework/LBroadcaster.h"
#include "framework/LView.h"

class QGroupBox;

class LCheckBoxGroupBox : public LView, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = 'cbgb';

    explicit LCheckBoxGroupBox(const LLayoutData& data);

    SInt32 GetValue() const override { return mValue; }
    void SetValue(SInt32 value) override;
    MessageT GetValueMessage() const { return mValueMessage; }

protected:
    // Qt disables what an unchecked box holds; here the panes keep their own state.
    void FinishCreateSelf() override { ShowValue(); }
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    void ShowValue();

    QGroupBox* mBox;
    SInt32 mValue;
    MessageT mValueMessage;
};
