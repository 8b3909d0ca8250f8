/*
 * The C-style calls on a movie controller, each a check of its arguments followed by a call on the
 * MovieControllerObject that the MovieController points to. NewMovieController allocates that
 * object and DisposeMovieController ends it, so the caller owns the controller in between. Most
 * calls answer a null controller with paramErr; those whose result is a movie or a yes or no give
 * nullptr or 0 instead.
 */
#include "framework/MovieControllers.h"

#include "framework/MovieControllerObject.h"

MovieController NewMovieController(Movie movie, const Rect* bounds, SInt32 /*someFlags*/)
{
    if (movie == nullptr || bounds == nullptr)
        return nullptr;
    return new MovieControllerObject(movie, *bounds);
}

void DisposeMovieController(MovieController mc)
{
    MovieControllerObject::Dispose(mc);
}

ComponentResult MCSetMovie(MovieController mc, Movie movie, WindowPtr movieWindow, Point /*where*/)
{
    if (mc == nullptr)
        return paramErr;
    // The movie gets its port before SetMovie lays it out, as its box is in that port's
    // coordinates.
    if (movie != nullptr && movieWindow != nullptr)
        SetMovieGWorld(movie, movieWindow, nullptr);
    mc->SetMovie(movie);
    return noErr;
}

Movie MCGetMovie(MovieController mc)
{
    return mc ? mc->GetMovie() : nullptr;
}

ComponentResult MCSetControllerBoundsRect(MovieController mc, const Rect* bounds)
{
    if (mc == nullptr || bounds == nullptr)
        return paramErr;
    mc->SetBounds(*bounds);
    return noErr;
}

ComponentResult MCGetControllerBoundsRect(MovieController mc, Rect* bounds)
{
    if (mc == nullptr || bounds == nullptr)
        return paramErr;
    *bounds = mc->Bounds();
    return noErr;
}

ComponentResult MCMovieChanged(MovieController mc, Movie /*movie*/)
{
    if (mc == nullptr)
        return paramErr;
    mc->MovieChanged();
    return noErr;
}

ComponentResult MCIsPlayerEvent(MovieController mc, const EventRecord* event)
{
    // Zero rather than paramErr, which is not zero and would read as an event handled.
    if (mc == nullptr || event == nullptr)
        return 0;
    return mc->IsPlayerEvent(*event);
}

ComponentResult MCIdle(MovieController mc)
{
    if (mc == nullptr)
        return paramErr;
    mc->Idle();
    return noErr;
}

ComponentResult MCDraw(MovieController mc, WindowPtr /*window*/)
{
    if (mc == nullptr)
        return paramErr;
    // Goes through DoAction rather than Draw, so the action filter sees the drawing too.
    return mc->DoAction(mcActionDraw, nullptr);
}

ComponentResult MCDoAction(MovieController mc, SInt16 action, void* params)
{
    // The cast gives both branches of the conditional the same type.
    return mc ? mc->DoAction(action, params) : ComponentResult(paramErr);
}

ComponentResult MCSetVisible(MovieController mc, Boolean visible)
{
    if (mc == nullptr)
        return paramErr;
    mc->SetVisible(visible);
    return noErr;
}

ComponentResult MCGetVisible(MovieController mc)
{
    return mc && mc->Visible() ? 1 : 0;
}

ComponentResult MCSetActionFilterWithRefCon(MovieController mc, MCActionFilterWithRefConUPP filter, SInt32 refCon)
{
    if (mc == nullptr)
        return paramErr;
    mc->SetActionFilter(filter, refCon);
    return noErr;
}
