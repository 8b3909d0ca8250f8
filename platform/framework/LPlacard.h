// A sunken panel that may hold panes.
#pragma once

#include "framework/LView.h"

class LPlacard : public LView {
public:
    static constexpr ClassIDT class_ID = 'plcd';

    explicit LPlacard(const LLayoutData& data);
};
