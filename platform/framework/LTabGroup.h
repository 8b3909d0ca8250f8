// A view whose edit fields take turns with the Tab key (Qt's focus chain does the turning).
#pragma once

#include "framework/LView.h"

class LTabGroup : public LView {
public:
    static constexpr ClassIDT class_ID = 'tabg';

    explicit LTabGroup(const LLayoutData& data) : LView(data) {}
};
