// The Telestrator: freehand drawing over the full-screen show on its half-transparent overlay,
// in five colours and the chosen width, with an options sheet. It owns the main thread while
// it runs: it takes its keys from the event queue (a tap between two looks still counts),
// follows the mouse button itself and keeps the background music going.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "engine/CShowLog.h"
#include "engine/PrefRecords.h"
#include "engine/CSlideWindow.h"
#include "events/Events.h"
#include "events/KeyCodes.h"
#include "files/Files.h"
#include "framework/LBroadcaster.h"
#include "framework/LControl.h"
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
#include "system/Bundles.h"
#include "toolbox/LException.h"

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
// The bundle's icon files of the colours, by index.
constexpr std::array<const char*, 5> kColorIconFiles{"red", "green", "blue", "yellow", "black"};
constexpr const char* kIconFileExtension = "icns";
static_assert(kColorIconFiles.size() == CImageTrack::kTelestratorColorTypes.size());
static_assert(sTelestratorColors.size() == CImageTrack::kTelestratorColorTypes.size());
// The colour cursors follow the Chromatone cursor's ID.
constexpr ResIDT kPenCursorID = 2000;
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

// Shows the state in a control of the sheet: no change of the user's, so no message.
void ShowQuietly(LControl& control, SInt32 value)
{
    StStopBroadcasting quiet(control);
    control.SetValue(value);
}

// The options sheet: one change per visit, then it closes. The clear request comes back. A
// drag of the pen-width slider is one change, which ends where the slider is let go.
Boolean RunOptionsSheet()
{
    StDialogHandler sheet(kOptionsSheetID, CEngineHost::sAppCommander);
    // It waits for the user a tick at a time, and the show's music goes on meanwhile.
    sheet.SetSleepTime(1);
    LWindow* window = sheet.GetDialog();
    auto* width = window->FetchPaneByID<LSlider>(kPenWidthPane);
    auto* persist = window->FetchPaneByID<LControl>(kPersistPane);
    if (width == nullptr || persist == nullptr)
        Throw_(err_NilPointer, "the drawing options have no pen width or keep-drawing control");
    ShowQuietly(*width, SInt32(sTelestratorPenWidth));
    ShowQuietly(*persist, sTelestratorPersist);
    window->Show();
    window->Select();
    Boolean widthDragged = false;
    for (;;) {
        const MessageT message = sheet.DoDialog();
        if (message == msg_Nothing) {
            if (widthDragged && !width->IsTracking())
                return false;
            continue;
        }
        for (std::size_t i = 0; i < CImageTrack::kTelestratorColorTypes.size(); ++i)
            if (OSType(message) == CImageTrack::kTelestratorColorTypes[i])
                sTelestratorIdx = SInt32(i);
        if (message == 'pers')
            sTelestratorPersist = UInt8(persist->GetValue() != 0);
        if (message == 'pnW ') {
            sTelestratorPenWidth = float(width->GetValue());
            widthDragged = width->IsTracking();
            if (widthDragged)
                continue;
        }
        return message == 'clea';
    }
}

// The virtual key code of a key-down event.
UInt16 KeyCodeOf(const EventRecord& event)
{
    return UInt16((event.message & keyCodeMask) >> 8);
}

// The bundle's file of that name and extension; an empty specification when it has none.
FSSpec BundleFile(const char* name, const char* extension)
{
    const CFStringRef nameRef = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
    const CFStringRef typeRef = CFStringCreateWithCString(kCFAllocatorDefault, extension, kCFStringEncodingUTF8);
    const CFURLRef url = CFBundleCopyResourceURL(CFBundleGetMainBundle(), nameRef, typeRef, nullptr);
    FSSpec file;
    FSRef ref;
    if (url == nullptr || !CFURLGetFSRef(url, &ref) || FSRefMakeFSSpec(ref, file) != noErr)
        file = FSSpec();
    for (const CFTypeRef owned : {CFTypeRef(url), CFTypeRef(nameRef), CFTypeRef(typeRef)})
        if (owned != nullptr)
            CFRelease(owned);
    return file;
}

} // namespace

// Each colour whose icon file the bundle has gets its icon registered, so that the drawing
// options' colour buttons show it.
void CImageTrack::RegisterTelestratorIcons()
{
    for (std::size_t i = 0; i < mTelestratorIcons.size(); ++i) {
        const FSSpec file = BundleFile(kColorIconFiles[i], kIconFileExtension);
        if (file.name.IsEmpty()
            || RegisterIconRefFromIconFile(kTelestratorIconCreator, kTelestratorColorTypes[i], file, &mTelestratorIcons[i])
                   != noErr)
            mTelestratorIcons[i] = nullptr;
    }
}

void CImageTrack::ReleaseTelestratorIcons()
{
    for (std::size_t i = 0; i < mTelestratorIcons.size(); ++i) {
        if (mTelestratorIcons[i] == nullptr)
            continue;
        ReleaseIconRef(mTelestratorIcons[i]);
        UnregisterIconRef(kTelestratorIconCreator, kTelestratorColorTypes[i]);
        mTelestratorIcons[i] = nullptr;
    }
}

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
    Rect overlayRect;
    GetPortBounds(port, &overlayRect);
    // Keys pressed before the overlay was up (T itself, a Space that paused a movie) were the
    // show's.
    FlushEvents(keyDownMask | keyUpMask | autoKeyMask, 0);
    Boolean result = false;
    for (;;) {
        UCursor::Set(PenCursor());
        GiveMusicTime();
        EventRecord key;
        if (GetNextEvent(keyDownMask, key)) {
            const UInt16 code = KeyCodeOf(key);
            if (code == kKeyR || code == kKeyEscape)
                break;
            if (spaceEnds && code == kKeySpace) {
                result = true;
                break;
            }
            if (code == kKeyE)
                ClearTelestratorWin(port, overlayRect);
            if (code == kKeyC)
                ++sTelestratorIdx;
            if (code == kKeyO) {
                try {
                    if (RunOptionsSheet())
                        ClearTelestratorWin(port, overlayRect);
                } catch (const std::exception& e) {
                    CShowLog::Add(std::string("The drawing options could not be shown: ") + e.what());
                }
                SetPort(port);
                // The clicks were the sheet's.
                FlushEvents(mDownMask | mUpMask, 0);
            }
            continue;
        }
        if (!Button()) {
            // Nothing to draw: the events and the clock go on.
            EventRecord event;
            WaitNextEvent(0, event, 1, nullptr);
            continue;
        }
        // The press is the stroke's; keys pressed meanwhile wait in the queue for the next pass.
        FlushEvents(mDownMask | mUpMask, 0);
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
            GiveMusicTime();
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
