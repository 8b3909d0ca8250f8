// The movie-controller pane of a movie slide, in the slide canvas and in the show: the movie
// laid out at its size above the bar, or scaled down to the room its superview leaves, and
// laid out again when that view changes size. Loops of the show hand it their events
// (SpendTime). Closing it while it handles one deletes it once that is done.
#pragma once

#include "framework/LMovieController.h"
#include "framework/SPaneInfo.h"

class CImageMedia;

class CMyMovieController : public LMovieController {
public:
    CMyMovieController(const SPaneInfo& info, Movie movie, SDimension16 movieSize);
    ~CMyMovieController() override;

    // Lays the pane out for the superview's new size (its bindings are not used).
    void AdaptToSuperFrameSize(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh) override;
    // Hands the event to the controller; the result is kept (GetEventResult).
    void SpendTime(const EventRecord& event) override;

    // Where a movie of that size goes in a frame of that size, with the 16-pixel bar below it:
    // at its size, centred above the bar, or, when it is larger than the room, scaled down
    // until it fits the room both ways and placed at the top-left corner. Returns the scale.
    static double CalcMovieControllerRect(SDimension16 frame, SDimension16 movie, Rect& r);

    // Deletes the controller, then disposes of the movie when one is given: now, or, when the
    // controller is handling an event, as soon as it is done with it.
    static void Close(CMyMovieController* controller, Movie movieToDispose = nullptr);

    void SetCurMedia(CImageMedia* slide) { mCurMedia = slide; }
    CImageMedia* GetCurMedia() const { return mCurMedia; }
    void SetViewScale(double scale) { mViewScale = scale; }
    double GetViewScale() const { return mViewScale; }
    // What the controller said of the last event: 1 when it was its own.
    SInt32 GetEventResult() const { return mEventResult; }
    SDimension16 GetMovieSize() const { return mMovieSize; }

private:
    CImageMedia* mCurMedia = nullptr;
    SDimension16 mMovieSize;
    double mViewScale = 0.0;
    SInt32 mEventResult = 0;
    int mDispatchDepth = 0;
    bool mClosing = false;
    Movie mMovieToDispose = nullptr;
};
