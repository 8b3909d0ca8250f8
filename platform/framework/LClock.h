// A date or time field ("kind": "time" or "date") that the user can edit; its value is the
// date and time in seconds since 1904, and an edit broadcasts the value message.
#pragma once

#include "framework/LControl.h"

class QDateTimeEdit;

class LClock : public LControl {
public:
    static constexpr ClassIDT class_ID = 'clck';

    explicit LClock(const LLayoutData& data);

    SInt32 GetValue() const override;
    void SetValue(SInt32 value) override;

private:
    QDateTimeEdit* mEdit;
};
