/*
 * Lays a transparent child widget over the window's content and paints it from a port of its own.
 * Drawing into the port changes nothing on screen until a flush runs the hook, which repaints the
 * widget. The window may delete the widget first, so it is held through a QPointer and tested
 * before use.
 */
#include "framework/LOverlayWindow.h"

#include "framework/LWindow.h"
#include "quickdraw/QtBridge.h"

#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

class OverlayWidget : public QWidget {
public:
    OverlayWidget(QWidget* parent, const GrafPort& port, const double& alpha)
        : QWidget(parent), mPort(port), mAlpha(alpha)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setOpacity(mAlpha);
        p.drawImage(event->rect().topLeft(), GrafPortImage(mPort), event->rect());
    }

private:
    // References, not copies: the widget reads the overlay's current pixels and opacity at each
    // paint, so it must not outlive the overlay.
    const GrafPort& mPort;
    const double& mAlpha;
};

} // namespace

// The widget goes with the window when the window goes first.
struct LOverlayWindow::Layer {
    QPointer<QWidget> widget;
};

// The port has its own origin: bounds from 100 to 300 across become 0 to 200 in the port.
LOverlayWindow::LOverlayWindow(LWindow& window, const Rect& bounds)
    : mPort(std::make_unique<GrafPort>(Rect{0, 0, SInt16(bounds.Height()), SInt16(bounds.Width())})),
      mLayer(std::make_unique<Layer>())
{
    mLayer->widget = new OverlayWidget(window.GetWidget(), *mPort, mAlpha);
    GrafPortImage(*mPort).fill(Qt::transparent);
    mLayer->widget->setGeometry(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    mLayer->widget->hide();
    QPointer<QWidget> widget = mLayer->widget;
    mPort->SetFlushHook([widget](const Rect*, GrafPort::FlushPace) {
        if (widget != nullptr) {
            widget->update();
            // Paints at once, without waiting for the event loop; SetAlpha only asks for a later
            // paint.
            widget->repaint();
        }
    });
}

LOverlayWindow::~LOverlayWindow()
{
    // The hook and the widget go in the body, while the port and opacity they use still exist.
    mPort->SetFlushHook(nullptr);
    delete mLayer->widget.data();
}

QWidget* LOverlayWindow::GetWidget() const
{
    return mLayer->widget.data();
}

void LOverlayWindow::SetAlpha(double alpha)
{
    mAlpha = std::clamp(alpha, 0.0, 1.0);
    if (mLayer->widget != nullptr)
        mLayer->widget->update();
}

void LOverlayWindow::Show()
{
    if (mLayer->widget == nullptr)
        return;
    mLayer->widget->raise();
    mLayer->widget->show();
    mLayer->widget->repaint();
}

void LOverlayWindow::Hide()
{
    if (mLayer->widget != nullptr)
        mLayer->widget->hide();
}

bool LOverlayWindow::IsVisible() const
{
    return mLayer->widget != nullptr && mLayer->widget->isVisible();
}
