/*
 * Fits a movie and its controller bar into the enclosing view and feeds events to the movie
 * controller. Handling an event can lead to a call of Close on the same object, so SpendTime
 * counts its depth and Close only marks the object while that count is above zero. The outermost
 * SpendTime then finishes the job by calling Close again.
 */
#include "engine/CMyMovieController.h"

#include "framework/LView.h"

#include <cmath>

CMyMovieController::CMyMovieController(const SPaneInfo& info, Movie movie, SDimension16 movieSize)
    : LMovieController(info, movie), mMovieSize(movieSize)
{
}

CMyMovieController::~CMyMovieController() = default;

double CMyMovieController::CalcMovieControllerRect(SDimension16 frame, SDimension16 movie, Rect& r)
{
    // Clamped at zero so that a frame lower than the bar can't give a negative scale.
    const SInt32 roomWidth = std::max<SInt32>(frame.width, 0);
    const SInt32 roomHeight = std::max<SInt32>(frame.height - kMovieControllerBarHeight, 0);
    double scale = 1.0;
    if (movie.width > roomWidth || movie.height > roomHeight) {
        SInt32 width = 0;
        SInt32 height = 0;
        // The side with the less room for its length decides, so that the other fits too and
        // the bar stays inside the frame.
        if (SInt64(roomWidth) * movie.height < SInt64(roomHeight) * movie.width) {
            scale = double(roomWidth) / movie.width;
            width = roomWidth;
            height = SInt32(std::trunc(scale * movie.height));
        } else {
            // A 640 by 480 movie in a room of 320 by 200 comes here, as 320 * 480 is not less than
            // 200 * 640: the scale is 200 / 480 and the width 266.
            scale = double(roomHeight) / movie.height;
            height = roomHeight;
            width = SInt32(std::trunc(scale * movie.width));
        }
        r = Rect{0, 0, SInt16(height), SInt16(width)};
    } else {
        r = Rect{0, 0, movie.height, movie.width};
        OffsetRect(r, SInt16(frame.width / 2 - movie.width / 2), SInt16(roomHeight / 2 - movie.height / 2));
    }
    r.bottom = SInt16(r.bottom + kMovieControllerBarHeight);
    return scale;
}

void CMyMovieController::AdaptToSuperFrameSize(SInt32, SInt32, Boolean refresh)
{
    if (GetSuperView() == nullptr)
        return;
    // The deltas are ignored and the place is worked out afresh from the whole frame and the
    // movie's original size, so rounding doesn't build up over repeated resizing.
    const SDimension16 frame{GetSuperView()->GetFrameWidth(), GetSuperView()->GetFrameHeight()};
    Rect r;
    CalcMovieControllerRect(frame, mMovieSize, r);
    PlaceInSuperFrameAt(r.left, r.top, refresh);
    ResizeFrameTo(SInt16(r.Width()), SInt16(r.Height()), refresh);
    if (GetMovieController() != nullptr) {
        MCSetControllerBoundsRect(GetMovieController(), &mFrame);
        MCMovieChanged(GetMovieController(), GetMovie());
    }
}

void CMyMovieController::SpendTime(const EventRecord& event)
{
    if (GetMovieController() == nullptr || mClosing)
        return;
    ++mDispatchDepth;
    FocusDraw();
    ClipToRevealed();
    const SInt32 result = MCIsPlayerEvent(GetMovieController(), &event);
    --mDispatchDepth;
    // Stored before the Close below, which deletes this object; no member may be touched after
    // that call.
    mEventResult = result;
    if (mClosing && mDispatchDepth == 0)
        Close(this, mMovieToDispose);
}

void CMyMovieController::Close(CMyMovieController* controller, Movie movieToDispose)
{
    if (controller == nullptr) {
        if (movieToDispose != nullptr)
            DisposeMovie(movieToDispose);
        return;
    }
    if (controller->mDispatchDepth > 0) {
        controller->mClosing = true;
        controller->mMovieToDispose = movieToDispose;
        controller->StopRepeating();
        controller->Hide();
        return;
    }
    // The controller goes before the movie it was made for.
    delete controller;
    if (movieToDispose != nullptr)
        DisposeMovie(movieToDispose);
}
