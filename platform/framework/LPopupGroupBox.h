// A framed group of panes whose title is a popup menu ("items"); its value is the chosen item
// and a choice broadcasts the value message.
#pragma once

#include "framework/LBroadcaster.h"
#include "framework/LView.h"

class QComboBox;

class LPopupGroupBox : public LView, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = 'pgbx';

    explicit LPopupGroupBox(const LLayoutData& data);

    SInt32 GetValue() const override { return mValue; }
    void SetValue(SInt32 value) override;

private:
    QComboBox* mPopup;
    SInt32 mValue = 0;
    MessageT mValueMessage;
};
