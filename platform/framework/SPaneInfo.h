// What a pane made in code (not from a layout) is given: its ID, size, place in its
// superview's image, state and bindings.
#pragma once

#include "framework/SBooleanRect.h"
#include "toolbox/MacTypes.h"

class LView;

// A width and a height.
struct SDimension16 {
    SInt16 width = 0;
    SInt16 height = 0;
};

struct SPaneInfo {
    PaneIDT paneID = 0;
    SInt16 width = 0;
    SInt16 height = 0;
    Boolean visible = true;
    Boolean enabled = true;
    SBooleanRect bindings{};
    SInt32 left = 0; // from the superview image's top-left
    SInt32 top = 0;
    SInt32 userCon = 0;
    LView* superView = nullptr;
};
