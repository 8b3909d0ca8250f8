// A place in a layout that code fills with a pane of its own (the occupant), which takes the
// placeholder's frame.
#pragma once

#include "framework/LView.h"

class LPlaceHolder : public LView {
public:
    static constexpr ClassIDT class_ID = 'plac';

    explicit LPlaceHolder(const LLayoutData& data) : LView(data) {}

    // Puts the pane inside and gives it the placeholder's frame.
    void InstallOccupant(LPane* occupant);
    LPane* GetOccupant() const;
};
