// A view that draws a one-pixel frame around itself in the current pen.
#pragma once

#include "framework/LView.h"

class CBorderView : public LView {
public:
    static constexpr ClassIDT class_ID = 'boVW';

    explicit CBorderView(const LLayoutData& data);

    void DrawSelf() override;
};
