// A scroller view whose image follows the bars while they are dragged (ours always do).
#pragma once

#include "framework/LScrollerView.h"

class LActiveScroller : public LScrollerView {
public:
    static constexpr ClassIDT class_ID = 'ascr';

    explicit LActiveScroller(const LLayoutData& data) : LScrollerView(data) {}
};
