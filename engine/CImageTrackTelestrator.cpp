// The Telestrator: freehand drawing over the full-screen show on its half-transparent overlay,
// in five colours and the chosen width, with an options sheet. It owns the main thread while
// it runs and polls the keyboard and the mouse button itself.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "engine/CShowLog.h"
#include "engine/PrefRecords.h"
#include "engine/CSlideWindow.h"
#include "events/Events.h"
#include "events/KeyCodes.h"
#include "framework/LCheckBox.h"
#include "framework/LOverlayWindow.h"
#include "framework/LSlider.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "quickdraw/CoreGraphics.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/StGrafPortSaver.h"
#include "toolbox/Ticks.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>

namespace {

struct PenColor {
    float red, green, blue;
};

// The program's drawing state, kept from one use to the next.
SInt32 sTelestratorIdx = 0;
float sTelestratorPenWidth = 10.0f;
UInt8 sTelestratorPersist = 0;
constexpr std::array<PenColor, 5> sTelestratorColors{{
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0.3f}, {0, 0, 0},
}};
constexpr std::array<OSType, 5> kColorCommands{'pcR ', 'pcG ', 'pcB ', 'pcY ', 'pcK '};
// The colour cursors follow the Chromatone cursor's ID.
constexpr ResIDT kPenCursorID = 2000;
constexpr UInt32 kKeyLookTicks = 6;
constexpr ResIDT kOptionsSheetID = 502;
constexpr PaneIDT kPenWidthPane = 10;
constexpr PaneIDT kPersistPane = 20;

ResIDT PenCursor()
{
    return ResIDT(kPenCursorID + sTelestratorIdx % SInt32(sTelestratorColors.size()));
}

void ConvertToCGPoint(const Rect& r, Point p, float& x, float& y)
{
    x = p.h;
    y = float(r.bottom - p.v);
}

void DrawPath(CGContextRef ctx, CGPathRef path, float width, const PenColor& color)
{
    CGContextSetLineWidth(ctx, width);
    CGContextBeginPath(ctx);
    CGContextAddPath(ctx, path);
    CGContextSetRGBStrokeColor(ctx, color.red, color.green, color.blue, 1);
    CGContextStrokePath(ctx);
    CGContextFlush(ctx);
}

void ClearTelestratorWin(GrafPtr port, const Rect& r)
{
    CGContextRef ctx = nullptr;
    if (QDBeginCGContext(port, &ctx) != noErr)
        return;
    CGContextClearRect(ctx, CGRect{{CGFloat(r.left), CGFloat(r.top)}, {CGFloat(r.Width()), CGFloat(r.Height())}});
    CGContextFlush(ctx);
    QDEndCGContext(port, &ctx);
}

// The options sheet: one change per visit, then it closes. The clear request comes back.
Boolean RunOptionsSheet()
{
    StDialogHandler sheet(kOptionsSheetID, CEngineHost::sAppCommander);
    LWindow* window = sheet.GetDialog();
    if (auto* width = window->FindPaneByID(kPenWidthPane))
        width->SetValue(SInt32(sTelestratorPenWidth));
    if (auto* persist = window->FindPaneByID(kPersistPane))
        persist->SetValue(sTelestratorPersist);
    window->Show();
    window->Select();
    for (;;) {
        const MessageT message = sheet.DoDialog();
        if (message == msg_Nothing)
            continue;
        for (std::size_t i = 0; i < kColorCommands.size(); ++i)
            if (OSType(message) == kColorCommands[i])
                sTelestratorIdx = SInt32(i);
        if (message == 'pers')
            sTelestratorPersist = UInt8(window->FindPaneByID(kPersistPane)->GetValue() != 0);
        if (message == 'pnW ')
            sTelestratorPenWidth = float(window->FindPaneByID(kPenWidthPane)->GetValue());
        return message == 'clea';
    }
}

} // namespace

Boolean CImageTrack::DoTelestrator(Boolean spaceEnds)
{
    // Only the full-screen show has the overlay: half transparent over its whole window.
    if (mOverlay == nullptr && mSlideWindow != nullptr) {
        try {
            mOverlay = std::make_unique<LOverlayWindow>(*mSlideWindow, mShowRect);
            mOverlay->SetAlpha(0.5);
        } catch (const std::exception& e) {
            CShowLog::Add(std::string("The drawing overlay could not be made: ") + e.what());
        }
    }
    if (mOverlay == nullptr)
        return false;
    MiscPrefRec& prefs = *mApp->GetPrefs();
    sTelestratorPersist = prefs.keepDrawing;
    GrafPtr port = mOverlay->GetMacPort();
    const StGrafPortSaver savedPort(port);
    mOverlay->Show();
    StColorPenState pen;
    PenSize(10, 10);
    UCursor::Set(PenCursor());
    UInt32 last = TickCount();
    Rect overlayRect;
    GetPortBounds(port, &overlayRect);
    Boolean result = false;
    for (;;) {
        const UInt32 now = TickCount();
        UCursor::Set(PenCursor());
        if (now - last > kKeyLookTicks) {
            last = now;
            if (CheckKey(kKeyR) || CheckKey(kKeyEscape))
                break;
            if (spaceEnds && CheckKey(kKeySpace)) {
                result = true;
                break;
            }
            if (CheckKey(kKeyE))
                ClearTelestratorWin(port, overlayRect);
            if (CheckKey(kKeyC))
                ++sTelestratorIdx;
            if (CheckKey(kKeyO)) {
                try {
                    if (RunOptionsSheet())
                        ClearTelestratorWin(port, overlayRect);
                } catch (const std::exception& e) {
                    CShowLog::Add(std::string("The drawing options could not be shown: ") + e.what());
                }
                SetPort(port);
                FlushEvents(everyEvent, 0);
                continue;
            }
        }
        if (!Button()) {
            // Nothing to draw: the events and the clock go on.
            EventRecord event;
            WaitNextEvent(0, event, 1, nullptr);
            continue;
        }
        FlushEvents(everyEvent, 0);
        Point where;
        GetMouse(&where);
        const PenColor& color = sTelestratorColors[std::size_t(sTelestratorIdx % SInt32(sTelestratorColors.size()))];
        CGContextRef ctx = nullptr;
        if (QDBeginCGContext(port, &ctx) != noErr)
            continue;
        CGContextSetShouldAntialias(ctx, true);
        CGContextSetLineJoin(ctx, kCGLineJoinRound);
        CGContextSetLineCap(ctx, kCGLineCapRound);
        CGMutablePathRef path = CGPathCreateMutable();
        float x = 0;
        float y = 0;
        ConvertToCGPoint(overlayRect, where, x, y);
        CGPathMoveToPoint(path, nullptr, x, y);
        Point lastPoint = where;
        while (WaitMouseUp()) {
            GetMouse(&where);
            if (where.h != lastPoint.h || where.v != lastPoint.v) {
                ConvertToCGPoint(overlayRect, where, x, y);
                CGPathAddLineToPoint(path, nullptr, x, y);
                DrawPath(ctx, path, sTelestratorPenWidth, color);
                lastPoint = where;
            } else {
                EventRecord event;
                WaitNextEvent(0, event, 1, nullptr);
            }
        }
        CGPathRelease(path);
        QDEndCGContext(port, &ctx);
    }
    if (!sTelestratorPersist)
        mOverlay->Hide();
    FlushEvents(everyEvent, 0);
    prefs.keepDrawing = sTelestratorPersist;
    return result;
}
