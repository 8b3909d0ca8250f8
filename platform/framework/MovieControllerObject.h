// A movie controller: the movie it plays, its bounds (movie above, bar below), its bar (a Qt
// widget in the host that an LMovieController pane gives it) and its action filter. Work
// that user code can interrupt (an action through the filter, an event) runs inside a
// dispatch; a controller disposed of during one is deleted when the outermost one ends.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "framework/MovieControllers.h"
#include "quickdraw/Regions.h"

#include <QPointer>

#include <optional>

class LMovieControllerBar;
class QWidget;

class MovieControllerObject {
public:
    MovieControllerObject(Movie movie, const Rect& bounds);
    ~MovieControllerObject();
    MovieControllerObject(const MovieControllerObject&) = delete;
    MovieControllerObject& operator=(const MovieControllerObject&) = delete;

    // Deletes it now, or at the end of the dispatch it is in.
    static void Dispose(MovieControllerObject* controller);

    Movie GetMovie() const { return mMovie; }
    void SetMovie(Movie movie);
    const Rect& Bounds() const { return mBounds; }
    void SetBounds(const Rect& bounds);
    void MovieChanged();
    bool Visible() const { return mVisible; }
    void SetVisible(bool visible);
    // Where the bar lives: the host widget and the port point of its top-left corner.
    void SetHost(QWidget* host, Point hostOrigin);
    // Frames are drawn only inside this rectangle of the port (what of the pane shows).
    void SetClip(const std::optional<Rect>& clip);
    void SetActionFilter(MCActionFilterWithRefConUPP filter, SInt32 refCon);

    ComponentResult IsPlayerEvent(const EventRecord& event);
    void Idle();
    void Draw();
    ComponentResult DoAction(SInt16 action, void* params);
    // An action the user started on the bar.
    void UserAction(SInt16 action, void* params);

    // What the bar shows.
    bool IsPlaying() const;

private:
    // Counts the dispatches in progress; the last one to end carries out a pending disposal.
    class Dispatch {
    public:
        explicit Dispatch(MovieControllerObject* controller) : mController(controller) { ++controller->mDepth; }
        ~Dispatch();
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

    private:
        MovieControllerObject* mController;
    };

    ComponentResult Perform(SInt16 action, void* params);
    void LayoutMovie();
    void PlaceBar();
    void SyncBar();

    Movie mMovie;
    Rect mBounds;
    bool mVisible = true;
    QPointer<LMovieControllerBar> mBar;
    Point mHostOrigin{};
    StRegion mClipRgn;
    std::optional<Rect> mClip;
    MCActionFilterWithRefConUPP mFilter = nullptr;
    SInt32 mRefCon = 0;
    int mDepth = 0;
    bool mDisposed = false;
};
