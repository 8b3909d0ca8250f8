/*
 * Runs the splash animation in the window's port, with Core Graphics drawing over a black
 * QuickDraw fill. AdvanceFrame blocks while it runs: it picks random frequencies and phases for
 * one Figure, then repeatedly draws the curve, triangle and title, pauses briefly and lets
 * StepFrequencies change the shape. DrawCurve has to come first in a frame, because the triangle
 * and title use the colours its last point left in the Figure. The drawing helpers take view
 * coordinates, which ConvertToCGPoint translates with the placement that RecordPlacement stored.
 */
#include "app/CSplashView.h"

#include "events/Events.h"
#include "framework/LWindow.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/StTextState.h"
#include "toolbox/MacErrors.h"
#include "toolbox/QDRandom.h"
#include "toolbox/Ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr char kTitle[] = "SlidaraLive\u2122";
constexpr double kTurn = 6.28;
// With kTurn this gives 210 points per curve: the start and 209 whole steps of 0.03 within 6.28.
constexpr double kCurveStep = 0.03;
constexpr double kColorScale = 32000;

CGFloat Component(UInt16 value) { return CGFloat(value) / 65535.0; }

} // namespace

// The state of one AdvanceFrame run. The first seven entries of f each have a step in s; f[7] has
// none, so the colour rate stays as first picked.
struct CSplashView::Figure {
    std::array<double, 8> f{}; // 0-3 shape frequencies, 4-6 colour frequencies, 7 colour rate
    std::array<double, 7> p{}; // phases (4-6 used)
    std::array<double, 7> s{}; // steps per frame
    double t0 = 0;
    SInt32 ax = 0, ay = 0, cx = 0, cy = 0;
    SInt16 triangleSize = 2;
    SInt16 titleSize = 4;
    bool converged = false;
    bool final = false;
    RGBColor line;
    RGBColor dot;
};

CSplashView::CSplashView(const LLayoutData& data)
    : LView(data), mTitle(kTitle), mTitleText(kTitle)
{
    SetRect(mViewRect, 0, 0, SInt16(mFrame.Width()), SInt16(mFrame.Height()));
    mPortFrame = mFrame;
}

// ConvertToCGPoint depends on both rectangles, so this must run again after the view or port
// changes and before the next drawing. A port already held in mPort takes precedence over the
// window's.
void CSplashView::RecordPlacement()
{
    mPortFrame = mFrame;
    if (mPort != nullptr)
        mPortBounds = mPort->GetPortRect();
    else if (const LWindow* window = GetContainingWindow())
        mPortBounds = window->GetMacPort()->GetPortRect();
}

void CSplashView::DrawSelf() { RecordPlacement(); }

// Random gives -32767 to 32767, so the sum is 0 to 65534 and the result stays below limit. With
// limit 6, a Random of 0 gives about 3.
double CSplashView::RND(double limit) { return (Random() + 32767.0) * limit / 65535.0; }

void CSplashView::SetColor(UInt16 red, UInt16 green, UInt16 blue)
{
    const RGBColor color{red, green, blue};
    RGBForeColor(&color);
}

void CSplashView::ConvertToCGPoint(SInt32 x, SInt32 y, CGFloat& cgX, CGFloat& cgY) const
{
    // The view's coordinates start at its frame's corner, wherever it lies in the port.
    cgX = CGFloat(mPortFrame.left + x);
    // Core Graphics measures upwards from the port's bottom: with a port bottom of 300 and a frame
    // top of 20, y = 10 becomes 270.
    cgY = CGFloat(mPortBounds.bottom - (mPortFrame.top + y));
}

void CSplashView::DrawPath(CGContextRef context, SInt32 x1, SInt32 y1, SInt32 x2, SInt32 y2, UInt16 red,
                           UInt16 green, UInt16 blue)
{
    CGFloat ax, ay, bx, by;
    ConvertToCGPoint(x1, y1, ax, ay);
    ConvertToCGPoint(x2, y2, bx, by);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, ax, ay);
    CGContextAddLineToPoint(context, bx, by);
    CGContextSetLineWidth(context, 1);
    CGContextSetRGBStrokeColor(context, Component(red), Component(green), Component(blue), 1);
    CGContextStrokePath(context);
}

void CSplashView::DrawArc(CGContextRef context, SInt32 x, SInt32 y, UInt16 red, UInt16 green, UInt16 blue,
                          SInt16 radius)
{
    CGFloat cx, cy;
    ConvertToCGPoint(x, y, cx, cy);
    CGFloat r = Component(red), g = Component(green), b = Component(blue);
    // Ever smaller discs are painted over one another, each with doubled components. At radius 5
    // the innermost has 16 times the given colour; Core Graphics treats components above 1 as 1.
    for (SInt16 n = radius; n >= 1; --n) {
        CGContextBeginPath(context);
        CGContextAddArc(context, cx, cy, n, 0, 2 * std::numbers::pi, 0);
        CGContextSetRGBFillColor(context, r, g, b, 1);
        CGContextFillPath(context);
        r *= 2;
        g *= 2;
        b *= 2;
    }
}

void CSplashView::DrawTriPath(CGContextRef context, SInt32 x, SInt32 y, UInt16 red, UInt16 green, UInt16 blue,
                              SInt16 size)
{
    CGFloat px, py;
    ConvertToCGPoint(x, y, px, py);
    // The tip lies size to the right and the base half of that to the left, which keeps the
    // centroid on the given point: for size 60, +60, -30 and -30.
    const CGFloat half = CGFloat(size / 2);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, px + size, py);
    CGContextAddLineToPoint(context, px - half, py + size);
    CGContextAddLineToPoint(context, px - half, py - size);
    CGContextClosePath(context);
    CGContextSetRGBFillColor(context, Component(red), Component(green), Component(blue), 0.8);
    CGContextFillPath(context);
}

void CSplashView::DrawCGText(CGContextRef context, SInt32 x, SInt32 y, UInt16 red, UInt16 green, UInt16 blue)
{
    CGFloat px, py;
    ConvertToCGPoint(x, y, px, py);
    CGContextSetRGBFillColor(context, Component(red), Component(green), Component(blue), 0.5);
    CGContextSetRGBStrokeColor(context, Component(red), Component(green), Component(blue), 0.5);
    CGContextShowTextAtPoint(context, px, py, mTitleText.c_str(), mTitleText.size());
}

void CSplashView::DrawCurve(CGContextRef context, Figure& fig, bool drawLines)
{
    // The figure's colours: a sine for the lines, a cosine for the dots, of the same phase.
    const auto level = [](double wave) { return UInt16((kColorScale * wave + kColorScale) / 1.5); };
    Rect& dots = mFacts.dotBounds;
    dots = Rect{};
    bool first = true;
    for (double t = fig.t0; t <= fig.t0 + kTurn; t += kCurveStep) {
        // The second oscillator swings about the first, so a dot lies at most 2 * ax from cx. In a
        // view 450 wide, ax is 100 and cx 225, keeping dot centres between 25 and 425.
        const auto x1 = SInt32(fig.cx + fig.ax * std::sin(t * fig.f[0]));
        const auto y1 = SInt32(fig.cy + fig.ay * std::cos(t * fig.f[1]));
        const auto x2 = SInt32(x1 + fig.ax * std::sin(t * fig.f[2]));
        const auto y2 = SInt32(y1 + fig.ay * std::cos(t * fig.f[3]));
        const double u = t * fig.f[7];
        fig.line = {level(std::sin(fig.f[4] * u + fig.p[4])), level(std::sin(fig.f[5] * u + fig.p[5])),
                    level(std::sin(fig.f[6] * u + fig.p[6]))};
        fig.dot = {level(std::cos(fig.f[4] * u + fig.p[4])), level(std::cos(fig.f[5] * u + fig.p[5])),
                   level(std::cos(fig.f[6] * u + fig.p[6]))};
        // Ranges from 1 to 5, so DrawArc has at least one disc to paint.
        const auto radius = SInt16(2 * std::sin(u) + 3);
        if (drawLines)
            DrawPath(context, x1, y1, x2, y2, fig.line.red, fig.line.green, fig.line.blue);
        DrawArc(context, x2, y2, fig.dot.red, fig.dot.green, fig.dot.blue, radius);

        const Rect dot{SInt16(y2), SInt16(x2), SInt16(y2), SInt16(x2)};
        // The first dot replaces the empty rectangle; merging with it would pull the point (0, 0)
        // into the bounds.
        dots = first ? dot : Rect{std::min(dots.top, dot.top), std::min(dots.left, dot.left),
                                  std::max(dots.bottom, dot.bottom), std::max(dots.right, dot.right)};
        first = false;
    }
}

void CSplashView::DrawTriangle(CGContextRef context, const Figure& fig)
{
    DrawTriPath(context, fig.cx, fig.cy, fig.line.red, fig.line.green, fig.line.blue, fig.triangleSize);
}

void CSplashView::DrawTitle(CGContextRef context, const Figure& fig)
{
    SInt16 width = 0;
    {
        // The block limits the changed text size to the measurement.
        StTextState savedText;
        TextSize(fig.titleSize);
        width = StringWidth(mTitle);
    }
    CGContextSelectFont(context, "Charcoal", fig.titleSize, kCGEncodingMacRoman);
    CGContextSetTextDrawingMode(context, kCGTextFill);
    const SInt32 x = fig.cx - width / 2;
    // View y grows downwards, so the baseline goes half the text size below the centre.
    const SInt32 y = fig.cy + fig.titleSize / 2;
    DrawCGText(context, x - 1, y - 1, 0xFFFF, 0xFFFF, 0xFFFF);
    // Drawn over a white copy one unit up and left, which remains as a light edge. A dot component
    // is at most 42666, so 1.5 times it still fits UInt16.
    DrawCGText(context, x, y, UInt16(1.5 * fig.dot.red), UInt16(1.5 * fig.dot.green), UInt16(1.5 * fig.dot.blue));
}

bool CSplashView::ButtonPressed()
{
    EventRecord click;
    // EventAvail leaves the event in the queue, so a click that ends the figure is still there for
    // the caller.
    return Button() || EventAvail(mDownMask, click);
}

bool CSplashView::KeyWaiting()
{
    EventRecord key;
    return EventAvail(keyDownMask | autoKeyMask, key);
}

bool CSplashView::StepFrequencies(Figure& fig)
{
    // A shape frequency starting at 1 has a step of 0.02 and would reach 3 after 100 frames.
    for (std::size_t i = 0; i < fig.s.size(); ++i)
        fig.f[i] += fig.s[i];
    for (std::size_t i = 0; i < 4; ++i) {
        if (fig.final || fig.f[i] <= kCommonFrequency - 0.1 || fig.f[i] >= kCommonFrequency + 0.1)
            continue;
        // When looping, a single shape frequency inside the band is enough to mark convergence,
        // and it is not pulled.
        if (mLooping) {
            fig.converged = true;
            continue;
        }
        // Near the common value the frequency is pulled halfway to it, so it stays there.
        fig.f[i] = (kCommonFrequency + fig.f[i]) / 2;
        // The clock starts with the first frequency to enter the band; later arrivals do not
        // restart it.
        if (mSettling && TickCount() - mSettleStart > kSettledTicks)
            return true;
        if (!mSettling) {
            mSettleStart = TickCount();
            mSettling = true;
        }
    }
    // Reached only when looping. The converging frame cuts all seven steps to a fifth; from the
    // next frame on the first four steps grow, and final keeps the band test from acting again.
    if (fig.converged) {
        if (!fig.final) {
            // Near the common shape the drift slows, then the first four grow a little.
            fig.final = true;
            for (double& step : fig.s)
                step /= 5;
        } else {
            for (std::size_t i = 0; i < 4; ++i)
                fig.s[i] += 0.0005;
        }
    }
    return false;
}

void CSplashView::AdvanceFrame()
{
    if (mPort == nullptr)
        if (const LWindow* window = GetContainingWindow())
            mPort = window->GetMacPort();
    ::SetPort(mPort);
    if (mPort == nullptr || !FocusDraw())
        return;
    RecordPlacement();
    // Decided once per run: the start-up splash has lines, while a looping figure has them about
    // half the time.
    const bool drawLines = !mLooping || (int(RND(10)) % 2) == 1;

    PenState savedPen;
    GetPenState(&savedPen);
    PenNormal();

    Figure fig;
    fig.ax = SInt32(mViewRect.Width() / 4.5);
    fig.ay = SInt32(mViewRect.Height() / 4.5);
    fig.cx = (mViewRect.left + mViewRect.right) / 2;
    fig.cy = (mViewRect.top + mViewRect.bottom) / 2;
    for (std::size_t i = 0; i < fig.s.size(); ++i) {
        fig.f[i] = RND(i < 4 ? 6 : 7);
        fig.p[i] = RND(7);
        fig.s[i] = (kCommonFrequency - fig.f[i]) / kGlideFrames;
    }
    fig.f[7] = RND(3);
    fig.t0 = RND(7);
    // Cleared here, so a run ended by a button already down reports zero frames.
    mFacts = FrameFacts{};
    mFacts.amplitudeH = fig.ax;
    mFacts.amplitudeV = fig.ay;
    mFacts.center = Point{SInt16(fig.cy), SInt16(fig.cx)};

    Rect paintRect = mViewRect;
    // PaintRect works in port coordinates, unlike the helpers, so the view's rectangle is moved to
    // its frame's corner.
    OffsetRect(paintRect, mPortFrame.left, mPortFrame.top);
    // The figure ends at a press, however short: its mouse-down waits for the next pass of
    // the about box or for the splash's owner. In the about box a waiting key ends it too.
    while (!ButtonPressed() && !(mLooping && KeyWaiting())) {
        // Waiting for the button lets the window update other panes: focus again.
        FocusDraw();
        SetColor(0, 0, 0);
        PaintRect(paintRect);
        CGContextRef context = nullptr;
        // Without a context the frame stays black and the sizes do not grow, but the loop still
        // waits and steps, so it can still end.
        if (QDBeginCGContext(mPort, &context) == noErr) {
            DrawCurve(context, fig, drawLines);
            fig.triangleSize = SInt16(fig.triangleSize + 1);
            // With ax = 100 growth stops at 60; the title, starting at 4, reaches 32 on the 28th
            // drawn frame.
            if (fig.triangleSize > 0.6 * fig.ax)
                fig.triangleSize = SInt16(0.6 * fig.ax);
            DrawTriangle(context, fig);
            fig.titleSize = std::min<SInt16>(SInt16(fig.titleSize + 1), kMaxTitleSize);
            DrawTitle(context, fig);
            PenNormal();
            QDFlushPortBuffer(mPort, nullptr);
            CGContextFlush(context);
            QDEndCGContext(mPort, &context);
        }
        mFacts.triangleSize = fig.triangleSize;
        mFacts.titleSize = fig.titleSize;
        ++mFacts.frameCount;

        UInt32 finalTicks = 0;
        // Delay counts sixtieths of a second, so looping runs at no more than about 30 frames a
        // second.
        Delay(mLooping ? 2 : 1, &finalTicks);
        if (StepFrequencies(fig))
            break;
    }
    SetPenState(&savedPen);
}
