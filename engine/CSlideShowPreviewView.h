// The area of the show-preview palette in which the preview show draws.
#pragma once

#include "framework/LView.h"

class CSlideShowPreviewView : public LView {
public:
    static constexpr ClassIDT class_ID = 'srVW';

    explicit CSlideShowPreviewView(const LLayoutData& data) : LView(data) {}
};
