// The waits of the shows: after a duration, for a click, or through the slide's link areas;
// every wait also stops, pauses and navigates by key, by the controller palette and by its
// slider. Link areas are hit and outlined at the scale at which the slide's picture was
// fitted to the screen.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "engine/CShowLog.h"
#include "engine/CSlideControllerView.h"
#include "engine/CSlideWindow.h"
#include "engine/ShowOptions.h"
#include "events/Events.h"
#include "files/FileNames.h"
#include "files/Files.h"
#include "events/KeyCodes.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/StColorPenState.h"
#include "toolbox/Ticks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt16 kTimeClick = 1;
constexpr SInt16 kTimeAuto = 2;
constexpr SInt16 kTimeLink = 3;
// The click cursor changes between its two pictures this often (ticks).
constexpr UInt32 kCursorBlinkTicks = 20;
constexpr SInt16 kHilightPen = 4;

// Truncates toward zero: 101 at a scale of 0.5 becomes 50, and -101 becomes -50.
SInt16 Scaled(SInt16 v, double scale)
{
    return SInt16(std::trunc(v * scale));
}

} // namespace

Boolean CImageTrack::CheckKey(UInt16 keyCode)
{
    EventRecord press;
    return GetNextKeyPress(keyCode, press);
}

// EventAvail leaves the press in the queue. The flush at the end takes it out together with
// everything else waiting there, so one click is not reported twice.
Boolean CImageTrack::CheckMouse()
{
    EventRecord event;
    if (!EventAvail(everyEvent, event) || event.what != mouseDown)
        return false;
    while (StillDown())
        Delay(1, nullptr);
    FlushEvents(everyEvent, 0);
    return true;
}

// While mChromatoneOn is set, its cursor wins over whatever a wait asks for. Otherwise an id of 0
// means the arrow.
void CImageTrack::SetWaitCursor(ResIDT id) const
{
    if (mChromatoneOn)
        UCursor::Set(kChromatoneCursorID);
    else if (id == 0)
        UCursor::SetArrow();
    else
        UCursor::Set(id);
}

// On entry pos is the slide's place in the show, counted from 1. The wait leaves it unchanged to
// go on to the next slide, sets it one short of the target for a jump, or to -1 to stop the show.
void CImageTrack::CheckTiming(SInt32& pos, CImageMedia* slide, UInt32 tick, Boolean preview)
{
    if (slide == nullptr)
        return;
    // The event fetched for the slide before is no key of this wait.
    mGotEvent = false;
    SInt16 type = slide->GetCustomTiming() ? slide->GetTimeType() : mApp->GetShowOptions()->timeType;
    // A link wait on a slide without link areas would have nothing to click, so it turns into a
    // click wait.
    if (type == kTimeLink && slide->GetLinkCount() == 0)
        type = kTimeClick;
    // Comes last so that a preview runs by the clock whatever the slide or the options say.
    if (preview)
        type = kTimeAuto;
    if (type == kTimeLink)
        TimingLink(pos, slide);
    else if (type == kTimeClick)
        TimingMouse(pos);
    else
        TimingAuto(pos, tick, slide);
}

// The key code sits in the second-lowest byte of the message: 0x351B gives 0x35.
Boolean CImageTrack::WaitKey(UInt16 keyCode) const
{
    return mGotEvent && mEvent.what == keyDown && UInt16((mEvent.message & keyCodeMask) >> 8) == keyCode;
}

// The checks of every pass of a wait, in their order; true when the wait ends.
Boolean CImageTrack::CommonWaitChecks(SInt32& pos, Boolean withSlider, Boolean clickWait)
{
    // Stopping is tested first. H and T act and let the wait go on, while the tests after them
    // move pos or end the wait as it stands.
    const SInt32 count = ShowCount();
    if (mPaletteMessage == 'stop' || WaitKey(kKeyEscape)) {
        pos = -1;
        return true;
    }
    if (WaitKey(kKeyH))
        ObscureCursor();
    if (WaitKey(kKeyT)) {
        DoTelestrator(false);
        // DoTelestrator leaves its pen cursor set, so the cursor of the wait is put back.
        SetWaitCursor(clickWait ? kClickCursorID : 0);
    }
    if (mPaletteMessage == 'prev' || WaitKey(kKeyLeftArrow)) {
        // From slide 5 pos becomes 3, one short of slide 4. On slide 1 there is nothing to go back
        // to, and the wait goes on.
        if (pos != 1) {
            pos -= 2;
            return true;
        }
    } else if (mPaletteMessage == 'next' || WaitKey(kKeyRightArrow) || WaitKey(kKeySpace)) {
        return true;
    } else if (mPaletteMessage == 'rwnd' || WaitKey(kKeyUpArrow)) {
        pos = 0;
        return true;
    } else if (WaitKey(kKeyDownArrow)) {
        pos = count - 1;
        return true;
    }
    // A slider value other than pos is a jump: 7 in a show of 10 stores 6. The clamp keeps the
    // target between 1 and count, and an empty show gives 0.
    if (withSlider && mControllerView != nullptr && mSliderValue != pos) {
        pos = std::clamp<SInt32>(mSliderValue, 1, std::max<SInt32>(count, 1)) - 1;
        return true;
    }
    // The waits loop here without returning to the caller, so the music and the Chromatone get
    // their time from this call.
    SpendTime(EventRecord{});
    return false;
}

// tick is the moment the duration is counted from, so time spent before this call already counts.
void CImageTrack::TimingAuto(SInt32& pos, UInt32 tick, CImageMedia* slide)
{
    const ShowOptions& options = *mApp->GetShowOptions();
    const SInt16 stored = slide != nullptr && slide->GetCustomTiming() ? slide->GetTimeDuration() : options.duration;
    // A negative duration from a damaged set counts as none.
    const UInt32 wait = UInt32(std::max<SInt16>(stored, 0)) * 60;
    Boolean paused = false;
    for (;;) {
        HandleController();
        const UInt32 now = TickCount();
        if (CommonWaitChecks(pos, false, false))
            break;
        // Pausing holds back just the timed end below; keys and palette still end a paused wait
        // through CommonWaitChecks.
        if (mPaletteMessage == 'paus' && mControllerView != nullptr) {
            paused = true;
            UpdateSlideController(slide, true);
        } else if (mPaletteMessage == 'play' && mControllerView != nullptr) {
            paused = false;
            UpdateSlideController(slide, false);
        }
        // A duration of 5 makes a wait of 300 ticks. The pause does not stop the clock: if those
        // ticks run out while paused, the play message ends the wait in the same pass. The
        // unsigned difference stays right when the tick counter wraps.
        if (!paused && now - tick >= wait)
            break;
    }
    FlushEvents(everyEvent, 0);
}

void CImageTrack::TimingMouse(SInt32& pos)
{
    UCursor::Set(kClickCursorID);
    ShowCursor();
    UInt32 lastChange = 0;
    SInt32 changes = 0;
    for (;;) {
        // A press counts as the click only when HandleController returned 0. It leaves pos as it
        // is, which means the next slide.
        if (HandleController() == 0 && mGotEvent && mEvent.what == mouseDown)
            break;
        if (CommonWaitChecks(pos, true, true))
            break;
        const UInt32 now = TickCount();
        // The first pass sets a cursor at once; after that changes % 2 switches between
        // kClickCursorID + 1 and kClickCursorID.
        if (changes == 0 || now - lastChange > kCursorBlinkTicks) {
            ++changes;
            lastChange = now;
            SetWaitCursor(ResIDT(kClickCursorID + changes % 2));
        }
    }
    // Waits for the release, so that the flush below also removes the mouse-up and the next wait
    // starts with an empty queue.
    while (Button())
        Delay(1, nullptr);
    ObscureCursor();
    SetWaitCursor(0);
    FlushEvents(everyEvent, 0);
}

void CImageTrack::TimingLink(SInt32& pos, CImageMedia* slide)
{
    SetWaitCursor(0);
    ShowCursor();
    const Boolean outline = mApp->GetShowOptions()->highlightLinks;
    // Number of the link area under the pointer, 0 for none; it is kept between passes so that
    // outline and cursor change only when the pointer enters or leaves an area.
    SInt32 lit = 0;
    for (;;) {
        // Keys are tested here before the first HandleController call, which is why CheckTiming
        // has to clear mGotEvent beforehand.
        if (CommonWaitChecks(pos, true, false))
            break;
        if (slide->GetLinkCount() > 0) {
            Point where;
            // GetMouse answers in the coordinates of the current port, so the show window's port
            // must be set first. Taking off the corner of mPictRect then makes the point relative
            // to the picture: h 150 with the picture's left at 100 gives 50.
            SetPort(mShowWindow->GetMacPort());
            GetMouse(&where);
            where.h = SInt16(where.h - mPictRect.left);
            where.v = SInt16(where.v - mPictRect.top);
            SInt32 found = 0;
            if (!slide->FindLinkObject(where, mPictScale, found))
                found = 0;
            // Moving from area 2 straight to area 3 draws 2 a second time, which erases it, and
            // then draws 3.
            if (found != lit) {
                ImageLinkRec link;
                if (outline && lit != 0 && slide->GetLinkObject(lit, link))
                    DrawLinkHilight(link, true);
                if (outline && found != 0 && slide->GetLinkObject(found, link))
                    DrawLinkHilight(link, false);
                lit = found;
                if (lit != 0)
                    UCursor::Set(kLinkCursorID);
                else
                    SetWaitCursor(0);
            }
        }
        ImageLinkRec link;
        // A link whose action returns false, such as replaying the audio, leaves the wait running
        // on the same slide.
        if (HandleController() == 0 && lit != 0 && mGotEvent && mEvent.what == mouseDown
            && slide->GetLinkObject(lit, link) && DoLinkAction(link, pos, slide))
            break;
    }
    SetWaitCursor(0);
    FlushEvents(everyEvent, 0);
}

// Returns true when the wait is to end, with pos set as CheckTiming describes; on false pos is
// unchanged.
Boolean CImageTrack::DoLinkAction(const ImageLinkRec& link, SInt32& pos, CImageMedia* slide)
{
    const SInt32 count = ShowCount();
    switch (link.kind) {
    case kLinkKindCommand:
        switch (link.GetTargetCommand()) {
        case 'lcNS': return true;
        case 'lcFS': pos = 0; return true;
        case 'lcLS': pos = count - 1; return true;
        case 'lcPS':
            if (pos == 1)
                return false;
            pos -= 2;
            return true;
        case 'lcBS': pos = mPrevPos - 1; return true;
        case 'lcQT': pos = -1; return true;
        case 'lcRA':
            if (slide != nullptr && slide->GetPlayAudioFile())
                PlayAudioFile(slide);
            return false;
        default: return false;
        }
    case kLinkKindFile: {
        const Str255 name = link.GetTargetFileName();
        const SInt32 i = FindLinkFile(name);
        if (i == 0) {
            CShowLog::Add("A link goes to \"" + name.ToString() + "\", which is not a slide of this set.");
            return false;
        }
        pos = i - 1;
        return true;
    }
    case kLinkKindSlide:
        // A target outside the show goes to the nearest slide: 12 in a show of 8 stores 7, one
        // short of the last.
        pos = std::clamp<SInt32>(link.GetTargetSlide(), 1, std::max<SInt32>(count, 1)) - 1;
        return true;
    default: return false;
    }
}

// Returns the slide's number from 1, or 0 when none fits. With duplicates the first slide wins,
// and a plain match on any slide is preferred to a match by long name, because that takes a second
// pass.
SInt32 CImageTrack::FindLinkFile(const Str255& name) const
{
    if (name.IsEmpty())
        return 0;
    for (SInt32 i = 1; i <= GetMediaCount(); ++i) {
        FSSpec file;
        GetMedia(i)->GetFile(file);
        if (file.name.CompareIgnoringCase(name) == 0)
            return i;
    }
    // A long name is stored shortened with its file's inode, which a copy or a new save of the
    // file changes (and a set stored before gave it another form): the file of that long name.
    if (!IsShortenedName(name.Bytes()))
        return 0;
    for (SInt32 i = 1; i <= GetMediaCount(); ++i) {
        FSSpec file;
        GetMedia(i)->GetFile(file);
        if (IsShortenedName(file.name.Bytes()) && IsStoredNameOf(name.Bytes(), FSpGetLongName(file)))
            return i;
    }
    return 0;
}

// Drawn in XOR mode, so a second call for the same link restores the pixels. That works only while
// mPictScale and mPictRect stay the same between the two calls.
void CImageTrack::DrawLinkHilight(const ImageLinkRec& link, Boolean)
{
    if (mShowWindow == nullptr)
        return;
    GrafPtr port = mShowWindow->GetMacPort();
    SetPort(port);
    {
        StColorPenState pen;
        StColorPenState::Normalize();
        PenMode(patXor);
        PenSize(kHilightPen, kHilightPen);
        PenPat(&GetQDGlobalsGray());
        // The area is stored in unscaled picture coordinates, so it is scaled first and moved
        // afterwards: a left of 200 at scale 0.5, with the picture at 40, lands on 140.
        Rect r{Scaled(link.area.top, mPictScale), Scaled(link.area.left, mPictScale),
               Scaled(link.area.bottom, mPictScale), Scaled(link.area.right, mPictScale)};
        OffsetRect(r, mPictRect.left, mPictRect.top);
        if (link.shape == kLinkShapeRect)
            FrameRect(r);
        else if (link.shape == kLinkShapeOval)
            FrameOval(r);
    }
    QDFlushPortBuffer(port, nullptr);
}
