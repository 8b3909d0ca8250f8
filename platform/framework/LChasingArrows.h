// An activity indicator that runs while the program works.
#pragma once

#include "framework/LPane.h"

class LChasingArrows : public LPane {
public:
    static constexpr ClassIDT class_ID = 'carr';

    explicit LChasingArrows(const LLayoutData& data);
};
