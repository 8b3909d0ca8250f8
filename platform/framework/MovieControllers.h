// Movie controllers: a bar of our own under a movie (play and pause, a position slider, the
// time, the volume) that plays the movie as the user asks, and gives it time to play
// (MCIsPlayerEvent, MCIdle). The bar is shown by an LMovieController pane; a controller made
// without one plays and follows its movie but shows nothing.
//
// The bounds of a controller hold the movie and, below it, the 16-pixel bar; the movie is
// scaled into what is left. Every user action passes the action filter first; a filter that
// disposes of the controller (or deletes its pane) while the controller is at work is safe:
// the controller goes when its work is done.
#pragma once

#include "events/Events.h"
#include "media/Movies.h"
#include "quickdraw/GrafPort.h"
#include "toolbox/MacTypes.h"

class MovieControllerObject;
using MovieController = MovieControllerObject*;

// The height of the bar below the movie.
constexpr SInt16 kMovieControllerBarHeight = 16;

// Actions (MCDoAction and the action filter). Parameters: mcActionPlay the rate as a Fixed
// cast to a pointer; mcActionGoToTime a TimeValue*; mcActionSetVolume and mcActionGetVolume
// an SInt16* (8.8 fixed point, kFullVolume as recorded).
enum : SInt16 {
    mcActionIdle = 1,
    mcActionDraw = 2,
    mcActionActivate = 3,
    mcActionDeactivate = 4,
    mcActionMouseDown = 5,
    mcActionKey = 6,
    mcActionPlay = 8,
    mcActionGoToTime = 12,
    mcActionSetVolume = 14,
    mcActionGetVolume = 15,
};

// True when the filter has handled the action itself (the controller then leaves it).
using MCActionFilterWithRefConProcPtr = Boolean (*)(MovieController mc, SInt16 action, void* params, SInt32 refCon);
using MCActionFilterWithRefConUPP = MCActionFilterWithRefConProcPtr;

// A controller for the movie within bounds (port coordinates of the movie's port).
MovieController NewMovieController(Movie movie, const Rect* bounds, SInt32 someFlags);
void DisposeMovieController(MovieController mc);

ComponentResult MCSetMovie(MovieController mc, Movie movie, WindowPtr movieWindow, Point where);
Movie MCGetMovie(MovieController mc);
ComponentResult MCSetControllerBoundsRect(MovieController mc, const Rect* bounds);
ComponentResult MCGetControllerBoundsRect(MovieController mc, Rect* bounds);
// The movie's duration, box or volume changed: the bar and the layout follow.
ComponentResult MCMovieChanged(MovieController mc, Movie movie);
// Gives the movie time and looks at the event: 1 when it was the controller's (a click in its
// bounds), 0 otherwise.
ComponentResult MCIsPlayerEvent(MovieController mc, const EventRecord* event);
ComponentResult MCIdle(MovieController mc);
// Draws the movie's current frame again.
ComponentResult MCDraw(MovieController mc, WindowPtr window);
ComponentResult MCDoAction(MovieController mc, SInt16 action, void* params);
ComponentResult MCSetVisible(MovieController mc, Boolean visible);
ComponentResult MCGetVisible(MovieController mc);
ComponentResult MCSetActionFilterWithRefCon(MovieController mc, MCActionFilterWithRefConUPP filter, SInt32 refCon);
