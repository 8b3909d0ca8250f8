// Which edges of a pane stay at a fixed distance from the same edges of its superview when
// the superview changes size: both of a pair stretch the pane, one of them moves it.
#pragma once

struct SBooleanRect {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};
