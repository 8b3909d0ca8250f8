// The canvas's movie slides: the movie plays in a controller pane laid out in the canvas.
#include "app/CPreviewView.h"

#include "engine/CImageMedia.h"
#include "engine/CMyMovieController.h"

namespace {

constexpr PaneIDT kMoviePaneID = 'moov';

} // namespace

Boolean CPreviewView::ShowMovie()
{
    Movie movie = mCurMedia->GetMovie();
    if (movie == nullptr)
        return false;
    mMovie = movie;
    // The image is the frame: zoom does not apply to movies.
    AdjustViewSizeForMedia();
    ScrollImageTo(0, 0, false);
    Rect size;
    mCurMedia->GetPosterRect(size);
    if (size.Width() <= 0 || size.Height() <= 0)
        GetMovieBox(movie, &size);
    const SDimension16 movieSize{SInt16(size.Width()), SInt16(size.Height())};
    Rect r;
    CMyMovieController::CalcMovieControllerRect(SDimension16{GetFrameWidth(), GetFrameHeight()}, movieSize, r);
    SPaneInfo info;
    info.paneID = kMoviePaneID;
    info.width = SInt16(r.Width());
    info.height = SInt16(r.Height());
    info.left = r.left;
    info.top = r.top;
    info.superView = this;
    mMovieController = new CMyMovieController(info, movie, movieSize);
    mMovieController->SetCurMedia(mCurMedia);
    return true;
}

void CPreviewView::DisposeMovie()
{
    CMyMovieController::Close(mMovieController, mMovie);
    mMovieController = nullptr;
    mMovie = nullptr;
}
