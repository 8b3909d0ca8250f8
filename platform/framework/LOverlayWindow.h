// An overlay window: a layer of its own pixels laid over a window's content, shown at a
// given opacity (the window below shows through where its pixels are clear), and hidden
// and shown on its own. Drawing goes into its port; flushing the port shows it. Clicks go
// through it to the window below. It never takes the keyboard.
#pragma once

#include "quickdraw/GrafPort.h"

#include <memory>

class LWindow;
class QWidget;

class LOverlayWindow {
public:
    // Over bounds of the window's port, fully clear and hidden.
    LOverlayWindow(LWindow& window, const Rect& bounds);
    ~LOverlayWindow();
    LOverlayWindow(const LOverlayWindow&) = delete;
    LOverlayWindow& operator=(const LOverlayWindow&) = delete;

    // 0 (invisible) to 1 (opaque).
    void SetAlpha(double alpha);
    double GetAlpha() const { return mAlpha; }
    void Show();
    void Hide();
    bool IsVisible() const;

    GrafPtr GetMacPort() const { return mPort.get(); }
    // What the overlay shows over the window: its pixels at its opacity. For tests.
    QWidget* GetWidget() const;

private:
    struct Layer;
    std::unique_ptr<GrafPort> mPort;
    std::unique_ptr<Layer> mLayer;   // its widget is a child of the window's content
    double mAlpha = 1.0;
};
