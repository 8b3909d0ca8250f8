// A view drawn without flicker: every view here draws into its window's raster port first,
// so this is a view like the others.
#pragma once

#include "framework/LView.h"

class LOffscreenView : public LView {
public:
    static constexpr ClassIDT class_ID = 'offv';

    explicit LOffscreenView(const LLayoutData& data) : LView(data) {}
};
