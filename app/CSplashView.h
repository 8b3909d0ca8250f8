// The animated splash figure: two chained oscillators trace a curve of glowing dots joined by
// lines, a triangle grows at the centre and the product's title swells to full size, in
// colours that cycle along the curve. AdvanceFrame draws a new random figure frame by frame
// until the mouse button goes down or, looping (the about box), a key is pressed, or, without
// looping (the start-up splash), until one second after the figure has settled.
#pragma once

#include "framework/LView.h"
#include "quickdraw/CoreGraphics.h"
#include "toolbox/PString.h"

#include <string>

class CSplashView : public LView {
public:
    static constexpr ClassIDT class_ID = 'slVW';
    // Frames over which the shape frequencies travel to their common value.
    static constexpr SInt16 kGlideFrames = 100;
    static constexpr double kCommonFrequency = 3.0;
    // How long the start-up splash stays once the figure has settled.
    static constexpr UInt32 kSettledTicks = 60;
    static constexpr SInt16 kMaxTitleSize = 32;

    // What the last frame drew, in the view's own coordinates.
    struct FrameFacts {
        SInt32 amplitudeH = 0;
        SInt32 amplitudeV = 0;
        Point center{};
        SInt16 triangleSize = 0;
        SInt16 titleSize = 0;
        Rect dotBounds{}; // the smallest rectangle holding every dot centre
        UInt32 frameCount = 0;
    };

    explicit CSplashView(const LLayoutData& data);

    // The port of the window the view lies in; AdvanceFrame draws into it.
    void SetPort(GrafPtr port) { mPort = port; }
    // Looping (the about box, the default): the figure runs until a click or a key. Without
    // looping (the start-up splash) it ends at a click or once it has settled.
    void SetLooping(Boolean looping) { mLooping = looping; }
    Boolean GetLooping() const { return mLooping; }
    const FrameFacts& GetFrameFacts() const { return mFacts; }

    // Records where the view lies in its port; the figure is drawn by AdvanceFrame alone.
    void DrawSelf() override;

    virtual void AdvanceFrame();
    // A random real number in [0, limit).
    virtual double RND(double limit);
    // Sets the QuickDraw foreground colour.
    virtual void SetColor(UInt16 red, UInt16 green, UInt16 blue);

    // From the view's QuickDraw coordinates to the port's Core Graphics coordinates.
    void ConvertToCGPoint(SInt32 x, SInt32 y, CGFloat& cgX, CGFloat& cgY) const;
    void DrawPath(CGContextRef context, SInt32 x1, SInt32 y1, SInt32 x2, SInt32 y2, UInt16 red, UInt16 green,
                  UInt16 blue);
    // A disc that brightens towards its centre.
    void DrawArc(CGContextRef context, SInt32 x, SInt32 y, UInt16 red, UInt16 green, UInt16 blue, SInt16 radius);
    void DrawTriPath(CGContextRef context, SInt32 x, SInt32 y, UInt16 red, UInt16 green, UInt16 blue,
                     SInt16 size);
    void DrawCGText(CGContextRef context, SInt32 x, SInt32 y, UInt16 red, UInt16 green, UInt16 blue);

private:
    struct Figure;
    void RecordPlacement();
    void DrawCurve(CGContextRef context, Figure& figure, bool drawLines);
    void DrawTriangle(CGContextRef context, const Figure& figure);
    void DrawTitle(CGContextRef context, const Figure& figure);
    // Moves the frequencies on; true when the start-up splash has stayed settled long enough.
    bool StepFrequencies(Figure& figure);
    static bool KeyWaiting();
    // The button is down, or went down since the last look (a click within one frame).
    static bool ButtonPressed();

    GrafPtr mPort = nullptr;
    Boolean mLooping = true;
    Rect mViewRect{};  // (0, 0, width, height)
    Rect mPortFrame{}; // the frame in port coordinates, as last recorded
    Rect mPortBounds{};
    bool mSettling = false;
    UInt32 mSettleStart = 0;
    LStr255 mTitle;
    std::string mTitleText;
    FrameFacts mFacts;
};
