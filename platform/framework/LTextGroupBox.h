// A framed group of panes with a title. Disabling it disables what it holds.
#pragma once

#include "framework/LView.h"

class QGroupBox;

class LTextGroupBox : public LView {
public:
    static constexpr ClassIDT class_ID = 'tgbx';

    explicit LTextGroupBox(const LLayoutData& data);

protected:
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    QGroupBox* mBox;
};
