// The bar of a movie controller: play and pause, the position slider, the time and the
// volume, in the framework's own controls. What the user does goes to the controller as
// actions; the controller tells the bar what to show. Framework-internal.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "toolbox/MacTypes.h"

#include <QFrame>

class MovieControllerObject;
class QLabel;
class QSlider;
class QToolButton;

using TimeValue = SInt32;

class LMovieControllerBar : public QFrame {
public:
    LMovieControllerBar(MovieControllerObject* controller, QWidget* parent);

    // The controller is gone: the bar does nothing more until Qt deletes it.
    void Detach();
    void Show(TimeValue time, TimeValue duration, bool playing, SInt16 volume);

    // "0:07 / 1:25" (hours when the movie has them).
    static QString TimeText(TimeValue time, TimeValue duration);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Act(SInt16 action, void* params);
    void GoToSliderTime();

    MovieControllerObject* mController;
    QToolButton* mPlay;
    QSlider* mPosition;
    QLabel* mTime;
    QLabel* mSpeaker;
    QSlider* mVolume;
    bool mPlaying = false;
    bool mScrubbing = false;
    bool mWasPlaying = false;
    bool mMuted = false;
    TimeValue mShownTime = -1;
    TimeValue mShownDuration = -1;
};
