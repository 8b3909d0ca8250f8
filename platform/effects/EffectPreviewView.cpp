/*
 * Plays an effect in a loop from a timer. Tick turns elapsed time into effect time, RenderAt
 * renders that moment into mPicture, and paintEvent only copies the picture to the screen. Setting
 * parameters and showing the view both restart the clock, so the round begins again with A held.
 */
#include "effects/EffectPreviewView.h"

#include "effects/EffectSamplePictures.h"

#include <QPainter>

namespace {

// One round of the preview, in milliseconds: A held, the effect, B held.
constexpr qint64 kHoldA = 500;
constexpr qint64 kEffect = 1800;
constexpr qint64 kHoldB = 700;

EffectImage View(QImage& image)
{
    return EffectImage{image.bits(), SInt32(image.bytesPerLine()), image.width(), image.height()};
}

} // namespace

EffectPreviewView::EffectPreviewView(QWidget* parent)
    : QWidget(parent),
      mA(EffectSamplePictures::Meadow(QSize(kWidth, kHeight))),
      mB(EffectSamplePictures::Sunset(QSize(kWidth, kHeight))),
      mPicture(mA)
{
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    mTimer.setInterval(33);
    QObject::connect(&mTimer, &QTimer::timeout, this, [this] { Tick(); });
}

void EffectPreviewView::SetParameters(const EffectParameters& params)
{
    if (mRenderer.Prepare(params, kWidth, kHeight) != noErr)
        mPicture = mA;
    mClock.restart();
    RenderAt(0);
}

const QImage& EffectPreviewView::RenderAt(double t)
{
    // mPicture shares its pixels with mA after an assignment, so it gets its own before a kernel
    // writes to it.
    mPicture.detach();
    if (mRenderer.Render(View(mA), View(mB), View(mPicture), t) != noErr)
        mPicture = mA;
    update();
    return mPicture;
}

void EffectPreviewView::Tick()
{
    // A round lasts 3000 ms. At 1400 ms the effect time is 900 / 1800 = 0.5; during the two holds
    // the clamp gives 0 or 1.
    const qint64 ms = mClock.isValid() ? mClock.elapsed() % (kHoldA + kEffect + kHoldB) : 0;
    RenderAt(std::clamp(double(ms - kHoldA) / kEffect, 0.0, 1.0));
}

void EffectPreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, mPicture);
}

void EffectPreviewView::showEvent(QShowEvent* event)
{
    mClock.restart();
    mTimer.start();
    QWidget::showEvent(event);
}

void EffectPreviewView::hideEvent(QHideEvent* event)
{
    mTimer.stop();
    QWidget::hideEvent(event);
}
