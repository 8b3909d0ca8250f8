// A raised band across the top of a window that may hold panes.
#pragma once

#include "framework/LView.h"

class LWindowHeader : public LView {
public:
    static constexpr ClassIDT class_ID = 'winh';

    explicit LWindowHeader(const LLayoutData& data);
};
