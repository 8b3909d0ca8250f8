// A horizontal or vertical separator line (by the frame's longer side).
#pragma once

#include "framework/LPane.h"

class LSeparatorLine : public LPane {
public:
    static constexpr ClassIDT class_ID = 'sepl';

    explicit LSeparatorLine(const LLayoutData& data);
};
