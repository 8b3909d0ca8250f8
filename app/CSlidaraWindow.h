// The main window. Bounds changes draw in the window's own colours; zooming back to a user
// state of the same size only moves the window and keeps what it shows.
#pragma once

#include "framework/LWindow.h"

class CSlidaraWindow : public LWindow {
public:
    static constexpr ClassIDT class_ID = 'saWN';

    explicit CSlidaraWindow(const LLayoutData& data);

    void DoSetBounds(const Rect& globalBounds) override;
    void DoSetZoom(Boolean zoomToStandard) override;

private:
    void ApplyForeAndBackColors() const;
    // Focus, colours, and the whole port marked for erasing and redrawing.
    void PrepareForNewSize();

    Rect mUserBounds{};
    bool mMovedOnlyZoom = false; // the last zoom only moved the window
};
