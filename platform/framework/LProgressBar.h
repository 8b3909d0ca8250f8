// A progress bar from "min" to "max"; "indeterminate" shows activity without an amount.
#pragma once

#include "framework/LControl.h"

class QProgressBar;

class LProgressBar : public LControl {
public:
    static constexpr ClassIDT class_ID = 'pbar';

    explicit LProgressBar(const LLayoutData& data);

    void SetIndeterminate(bool indeterminate);
    bool IsIndeterminate() const { return mIndeterminate; }

protected:
    void ValueToWidget() override;

private:
    QProgressBar* mBar;
    bool mIndeterminate;
};
