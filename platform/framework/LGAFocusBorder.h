// A frame around a pane that shows a focus ring while the pane inside has the keyboard focus.
#pragma once

#include "framework/LView.h"

class LGAFocusBorder : public LView {
public:
    static constexpr ClassIDT class_ID = 'gfbd';

    explicit LGAFocusBorder(const LLayoutData& data);
};
