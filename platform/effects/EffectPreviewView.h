// The parameter dialog's preview: the effect played over and over on the two sample pictures
// (a pause on the meadow, the effect, a pause on the sunset), rendered by the effect's own
// kernel at the view's size.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "effects/EffectRenderer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

class EffectPreviewView : public QWidget {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    explicit EffectPreviewView(QWidget* parent = nullptr);

    // Shows the effect with these parameters, from its start.
    void SetParameters(const EffectParameters& params);
    // The picture at time t (0..1) of the effect, drawn now; what the view shows until the
    // animation moves on.
    const QImage& RenderAt(double t);
    const QImage& GetPicture() const { return mPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Tick();

    QImage mA;
    QImage mB;
    QImage mPicture;
    EffectRenderer mRenderer;
    QTimer mTimer;
    QElapsedTimer mClock;
};
