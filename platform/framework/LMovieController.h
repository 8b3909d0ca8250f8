// A pane that shows a movie with its controller: the movie drawn into the window's port above,
// the controller's bar below (MovieControllers.h). It repeats, so that the program's event loop
// gives the movie time; loops of the program's own hand it their events (SpendTime). Deleting
// the pane while its controller is at work (an action filter's doing) is safe: the controller
// goes when its work is done. The movie stays its owner's.
#pragma once

#include "framework/LPane.h"
#include "framework/LPeriodical.h"
#include "framework/MovieControllers.h"
#include "framework/SPaneInfo.h"

class LMovieController : public LPane, public LPeriodical {
public:
    LMovieController(const SPaneInfo& info, Movie movie, SInt32 controllerFlags = 0);
    ~LMovieController() override;

    MovieController GetMovieController() const { return mController; }
    Movie GetMovie() const { return mMovie; }

    // Hands the event to the controller (MCIsPlayerEvent); null events give the movie time.
    void SpendTime(const EventRecord& event) override;
    void DrawSelf() override;

protected:
    void FrameChanged() override;
    void ShowSelf() override;
    void HideSelf() override;
    // Frames go only where the pane shows.
    void ClipToRevealed();

private:
    Movie mMovie;
    MovieController mController = nullptr;
};
