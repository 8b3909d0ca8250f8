/*
 * Drives one movie and the bar below it. DoAction, UserAction, Idle and IsPlayerEvent each open a
 * Dispatch and go through Perform, where the action filter may take the action before it reaches
 * the movie; SyncBar then shows the movie's new state. Changes of movie or bounds pass through
 * LayoutMovie, and the bar's place follows from the bounds and the host's origin. The bar exists
 * only after SetHost has been given a host, so the bar code copes without one.
 */
#include "framework/MovieControllerObject.h"

#include "framework/LMovieControllerBar.h"

#include <QWidget>

#include <cstdint>

// Nested dispatches only count down; the outermost one finds the depth at 0 and deletes. The
// controller may be gone after this, so code that opened a Dispatch must not touch members once it
// ends.
MovieControllerObject::Dispatch::~Dispatch()
{
    if (--mController->mDepth == 0 && mController->mDisposed)
        delete mController;
}

MovieControllerObject::MovieControllerObject(Movie movie, const Rect& bounds) : mMovie(movie), mBounds(bounds)
{
    LayoutMovie();
}

MovieControllerObject::~MovieControllerObject()
{
    // The bar may be the widget whose event is being handled: it goes once Qt is done with it.
    if (mBar) {
        mBar->Detach();
        mBar->hide();
        mBar->deleteLater();
    }
}

// During a dispatch the object stays alive for the callers still on the stack, but its bar leaves
// the host at once and mDisposed makes Perform do nothing more.
void MovieControllerObject::Dispose(MovieControllerObject* controller)
{
    if (controller == nullptr)
        return;
    if (controller->mDepth == 0) {
        delete controller;
        return;
    }
    controller->mDisposed = true;
    controller->SetHost(nullptr, {});
}

void MovieControllerObject::SetMovie(Movie movie)
{
    mMovie = movie;
    LayoutMovie();
    SyncBar();
}

void MovieControllerObject::SetBounds(const Rect& bounds)
{
    mBounds = bounds;
    LayoutMovie();
    PlaceBar();
}

void MovieControllerObject::MovieChanged()
{
    LayoutMovie();
    SyncBar();
}

void MovieControllerObject::SetVisible(bool visible)
{
    mVisible = visible;
    PlaceBar();
}

void MovieControllerObject::SetHost(QWidget* host, Point hostOrigin)
{
    mHostOrigin = hostOrigin;
    if (host == nullptr) {
        // Out of a host that may be deleted at once, into Qt's care until it is deleted.
        if (mBar) {
            mBar->hide();
            mBar->setParent(nullptr);
        }
        return;
    }
    // The QPointer empties itself when Qt deletes the bar along with its host, so a new host then
    // gets a new bar; otherwise the old one moves over.
    if (!mBar)
        mBar = new LMovieControllerBar(this, host);
    else if (mBar->parentWidget() != host)
        mBar->setParent(host);
    PlaceBar();
    SyncBar();
}

void MovieControllerObject::SetClip(const std::optional<Rect>& clip)
{
    if (clip == mClip)
        return;
    mClip = clip;
    if (clip)
        RectRgn(mClipRgn, *clip);
    if (mMovie != nullptr)
        SetMovieDisplayClipRgn(mMovie, clip ? mClipRgn.Get() : nullptr);
}

void MovieControllerObject::SetActionFilter(MCActionFilterWithRefConUPP filter, SInt32 refCon)
{
    mFilter = filter;
    mRefCon = refCon;
}

// Gives the movie the bounds less the bar's height. Bounds from top 10 to bottom 210 leave a box
// ending at 194; from 10 to 20 the result, 4, is raised to 10, so the box is empty rather than
// upside down.
void MovieControllerObject::LayoutMovie()
{
    if (mMovie == nullptr)
        return;
    Rect box = mBounds;
    box.bottom = SInt16(std::max<SInt32>(box.top, box.bottom - kMovieControllerBarHeight));
    SetMovieBox(mMovie, &box);
}

// Turns port coordinates into the host's by taking off its origin: bounds with left 20 and bottom
// 210 in a host at h 5, v 10 put the bar at x 15, y 184. Bounds too low for the whole bar hide it.
void MovieControllerObject::PlaceBar()
{
    if (!mBar || mBar->parentWidget() == nullptr)
        return;
    const int width = mBounds.Width();
    mBar->setGeometry(mBounds.left - mHostOrigin.h, mBounds.bottom - kMovieControllerBarHeight - mHostOrigin.v,
                      width, kMovieControllerBarHeight);
    mBar->setVisible(mVisible && width > 0 && mBounds.Height() >= kMovieControllerBarHeight);
}

void MovieControllerObject::SyncBar()
{
    if (!mBar || mMovie == nullptr)
        return;
    mBar->Show(GetMovieTime(mMovie), GetMovieDuration(mMovie), IsPlaying(), GetMovieVolume(mMovie));
}

bool MovieControllerObject::IsPlaying() const
{
    // A movie at its end counts as stopped even while its rate is not zero.
    return mMovie != nullptr && GetMovieRate(mMovie) != 0 && !IsMovieDone(mMovie);
}

// Must run inside a Dispatch, because the filter called here may dispose of the controller. An
// action the filter takes returns noErr, even one the switch below would refuse.
ComponentResult MovieControllerObject::Perform(SInt16 action, void* params)
{
    if (mFilter != nullptr && mFilter(this, action, params, mRefCon))
        return noErr;
    // The filter may have disposed of the controller, and of its movie with it.
    if (mDisposed || mMovie == nullptr)
        return noErr;
    switch (action) {
    case mcActionIdle:
        MoviesTask(mMovie, 0);
        SyncBar();
        return noErr;
    case mcActionDraw:
        Draw();
        return noErr;
    case mcActionPlay: {
        const Fixed rate = Fixed(reinterpret_cast<std::intptr_t>(params));
        // The pointer's value is itself the rate, so null is a valid parameter here and means
        // stop.
        if (rate != 0 && IsMovieDone(mMovie))
            GoToBeginningOfMovie(mMovie);
        SetMovieRate(mMovie, rate);
        SyncBar();
        return noErr;
    }
    case mcActionGoToTime:
        if (params == nullptr)
            return paramErr;
        SetMovieTimeValue(mMovie, *static_cast<const TimeValue*>(params));
        MoviesTask(mMovie, 0);
        SyncBar();
        return noErr;
    case mcActionSetVolume:
        if (params == nullptr)
            return paramErr;
        SetMovieVolume(mMovie, *static_cast<const SInt16*>(params));
        SyncBar();
        return noErr;
    case mcActionGetVolume:
        if (params == nullptr)
            return paramErr;
        *static_cast<SInt16*>(params) = GetMovieVolume(mMovie);
        return noErr;
    case mcActionActivate:
    case mcActionDeactivate:
    case mcActionMouseDown: // the bar's own controls take the clicks
    case mcActionKey:
        return noErr;
    default:
        return paramErr;
    }
}

ComponentResult MovieControllerObject::DoAction(SInt16 action, void* params)
{
    const Dispatch dispatch(this);
    return Perform(action, params);
}

void MovieControllerObject::UserAction(SInt16 action, void* params)
{
    const Dispatch dispatch(this);
    Perform(action, params);
}

void MovieControllerObject::Idle()
{
    const Dispatch dispatch(this);
    Perform(mcActionIdle, nullptr);
}

void MovieControllerObject::Draw()
{
    if (mMovie == nullptr)
        return;
    UpdateMovie(mMovie);
    MoviesTask(mMovie, 0);
}

ComponentResult MovieControllerObject::IsPlayerEvent(const EventRecord& event)
{
    ComponentResult handled = 0;
    const Dispatch dispatch(this);
    Perform(mcActionIdle, nullptr);
    // The filter may have disposed of the controller during the idle action; the open Dispatch
    // keeps the members readable for this check.
    if (mDisposed)
        return 0;
    if (event.what == mouseDown && mBar && mBar->parentWidget() != nullptr) {
        const QPoint local = mBar->parentWidget()->mapFromGlobal(QPoint(event.where.h, event.where.v));
        const Point port{ClampCoordinate(local.y() + mHostOrigin.v), ClampCoordinate(local.x() + mHostOrigin.h)};
        if (PtInRect(port, mBounds)) {
            // The filter takes a pointer it may write through, so it gets a copy and the caller's
            // event stays as it was.
            EventRecord copy = event;
            Perform(mcActionMouseDown, &copy);
            handled = 1;
        }
    } else if (event.what == updateEvt) {
        Perform(mcActionDraw, nullptr);
    }
    return handled;
}
