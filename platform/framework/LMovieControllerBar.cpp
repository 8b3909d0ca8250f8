/*
 * Turns clicks and slider moves into controller actions and shows the state the controller
 * reports. The bar never flips its own play state: a click sends an action through Act, and the
 * button changes when Show is next called with the new state. Show therefore sets the controls
 * without sending those changes back as actions. After Detach, Act does nothing, so late signals
 * are harmless. Times count 600 units to the second.
 */
#include "framework/LMovieControllerBar.h"

#include "framework/MovieControllerObject.h"
#include "framework/UEventLoopGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <cstdint>

namespace {

// Narrower bars leave out the time, then the volume.
constexpr int kWidthForTime = 220;
constexpr int kWidthForVolume = 140;
constexpr int kIconSize = 12;

// Without hours the minutes run on past 59. 3725 seconds give "1:02:05" with hours and "62:05"
// without.
QString Clock(SInt64 seconds, bool withHours)
{
    const SInt64 h = seconds / 3600;
    const SInt64 m = seconds / 60 % 60;
    const SInt64 s = seconds % 60;
    return withHours ? QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                                         static_cast<long long>(s))
                     : QString::asprintf("%lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(s));
}

} // namespace

LMovieControllerBar::LMovieControllerBar(MovieControllerObject* controller, QWidget* parent)
    : QFrame(parent),
      mController(controller),
      mPlay(new QToolButton),
      mPosition(new QSlider(Qt::Horizontal)),
      mTime(new QLabel),
      mSpeaker(new QLabel),
      mVolume(new QSlider(Qt::Horizontal))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 4, 0);
    row->setSpacing(4);

    mPlay->setAutoRaise(true);
    // None of the bar's controls takes the keyboard focus, so using them leaves it where it was.
    mPlay->setFocusPolicy(Qt::NoFocus);
    mPlay->setIconSize(QSize(kIconSize, kIconSize));
    mPlay->setFixedSize(kMovieControllerBarHeight + 2, kMovieControllerBarHeight);
    mPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    mPlay->setToolTip(QStringLiteral("Play"));

    mPosition->setFocusPolicy(Qt::NoFocus);
    mPosition->setFixedHeight(kMovieControllerBarHeight);
    // The range stays empty until Show brings a duration.
    mPosition->setRange(0, 0);

    QFont small = mTime->font();
    small.setPixelSize(10);
    mTime->setFont(small);
    mTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    mSpeaker->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(kIconSize, kIconSize));
    mVolume->setFocusPolicy(Qt::NoFocus);
    mVolume->setFixedSize(48, kMovieControllerBarHeight);
    mVolume->setRange(0, 0x0100);
    mVolume->setToolTip(QStringLiteral("Volume"));

    // The controls were made without a parent; adding them to the row makes them children of the
    // bar, which then deletes them.
    row->addWidget(mPlay);
    row->addWidget(mPosition, 1);
    row->addWidget(mTime);
    row->addWidget(mSpeaker);
    row->addWidget(mVolume);

    QObject::connect(mPlay, &QToolButton::clicked, this, [this] {
        const Fixed rate = mPlaying ? 0 : kFixed1;
        // The rate travels in the pointer itself, not behind it: kFixed1 plays, and zero (a nil
        // pointer) stops.
        Act(mcActionPlay, reinterpret_cast<void*>(std::intptr_t(rate)));
    });
    QObject::connect(mPosition, &QSlider::sliderPressed, this, [this] {
        // The movie holds still while the user looks for a place, and plays on after.
        mScrubbing = true;
        // Remembered before the stop, because the controller's report of it reaches mPlaying
        // through Show.
        mWasPlaying = mPlaying;
        if (mPlaying)
            Act(mcActionPlay, nullptr);
    });
    QObject::connect(mPosition, &QSlider::sliderMoved, this, [this] { GoToSliderTime(); });
    QObject::connect(mPosition, &QSlider::actionTriggered, this, [this](int action) {
        // Qt sends actionTriggered before the slider's value has changed, so the value is read on
        // a later pass of the event loop. SliderMove is left out because drags have their own
        // signal.
        if (action != QAbstractSlider::SliderMove)
            QMetaObject::invokeMethod(this, [this] { GoToSliderTime(); }, Qt::QueuedConnection);
    });
    QObject::connect(mPosition, &QSlider::sliderReleased, this, [this] {
        mScrubbing = false;
        if (mWasPlaying)
            Act(mcActionPlay, reinterpret_cast<void*>(std::intptr_t(kFixed1)));
    });
    QObject::connect(mVolume, &QSlider::valueChanged, this, [this](int value) {
        // The action takes the address of the volume, and the local lives only until Act returns.
        SInt16 volume = SInt16(value);
        Act(mcActionSetVolume, &volume);
    });
}

void LMovieControllerBar::Detach()
{
    mController = nullptr;
}

void LMovieControllerBar::Act(SInt16 action, void* params)
{
    if (mController == nullptr)
        return;
    // The closure holds the controller itself and not the bar, so it does not depend on
    // mController, which Detach may clear meanwhile.
    MovieControllerObject* controller = mController;
    UEventLoopGuard::Run([controller, action, params] { controller->UserAction(action, params); });
}

void LMovieControllerBar::GoToSliderTime()
{
    TimeValue time = mPosition->value();
    Act(mcActionGoToTime, &time);
}

void LMovieControllerBar::Show(TimeValue time, TimeValue duration, bool playing, SInt16 volume)
{
    if (playing != mPlaying) {
        mPlaying = playing;
        mPlay->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        mPlay->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    }
    if (duration != mShownDuration) {
        const QSignalBlocker quiet(mPosition);
        mPosition->setRange(0, std::max<TimeValue>(duration, 0));
        // A page is a tenth of the movie, at least 1: a duration of 51000 (85 seconds) pages by
        // 5100, or 8.5 seconds.
        mPosition->setPageStep(std::max<TimeValue>(duration / 10, 1));
        mShownDuration = duration;
        // Forces the position and the text to be set again below, even if the time is the same.
        mShownTime = -1;
    }
    // While the user holds the slider, reports do not pull it away; the time text still follows
    // them.
    if (!mScrubbing && time != mShownTime) {
        const QSignalBlocker quiet(mPosition);
        mPosition->setValue(time);
    }
    // The text is made anew only when the whole second changes: 1199 to 1200 does it, 1200 to 1300
    // does not. The test for a negative value is needed because -1 / 600 is 0, which would look
    // like an unchanged first second.
    if (time / 600 != mShownTime / 600 || mShownTime < 0)
        mTime->setText(TimeText(time, duration));
    mShownTime = time;
    if (!mVolume->isSliderDown()) {
        // Without the blocker, valueChanged would send the reported volume back to the controller
        // as an action of the user.
        const QSignalBlocker quiet(mVolume);
        mVolume->setValue(std::max<SInt16>(volume, 0));
    }
    // Zero and negative volumes both show as muted, with the slider at 0.
    if ((volume <= 0) != mMuted) {
        mMuted = volume <= 0;
        mSpeaker->setPixmap(style()
                                ->standardIcon(mMuted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume)
                                .pixmap(kIconSize, kIconSize));
    }
}

QString LMovieControllerBar::TimeText(TimeValue time, TimeValue duration)
{
    // The duration alone decides, so both halves have the same form: 42000 of 2520000 gives
    // "0:01:10 / 1:10:00".
    const bool hours = duration >= 3600 * 600;
    return Clock(time / 600, hours) + QStringLiteral(" / ") + Clock(duration / 600, hours);
}

// A bar 180 wide keeps the speaker and volume but drops the time; one 120 wide has just the play
// button and the position.
void LMovieControllerBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    mTime->setVisible(width() >= kWidthForTime);
    mSpeaker->setVisible(width() >= kWidthForVolume);
    mVolume->setVisible(width() >= kWidthForVolume);
}
