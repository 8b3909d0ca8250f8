/*
 * Blocks user input to the windows that were open when the object was made, except the working
 * ones, through an event filter on the application. The constructor records those windows and
 * installs the filter; the destructor removes it. For an event the filter first checks the type,
 * then whether the receiving widget's top-level window is on the list, so paint and timer events
 * pass.
 */
#include "framework/StModalInput.h"

#include "framework/LWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// What a person does to a window: it reaches the window's widgets after the toolbox queue has
// had it from the window itself.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

class StModalInput::Filter : public QObject {
public:
    // The list is taken once, here; a top-level widget made later is not on it and gets its input.
    explicit Filter(std::initializer_list<const LWindow*> working)
    {
        std::vector<const QWidget*> kept;
        for (const LWindow* window : working)
            if (window != nullptr && window->GetFrameWidget() != nullptr)
                kept.push_back(window->GetFrameWidget()->window());
        for (QWidget* top : QApplication::topLevelWidgets())
            if (std::find(kept.begin(), kept.end(), top) == kept.end())
                mKeptOut.emplace_back(top);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsUserInput(event->type()) || !IsKeptOut(*watched))
            return false;
        // Returning true stops delivery; ignoring a close request as well tells Qt that the window
        // stays open.
        event->ignore();
        return true;
    }

private:
    bool IsKeptOut(const QObject& watched) const
    {
        if (!watched.isWidgetType())
            return false; // the window itself: the toolbox queue's
        const QWidget* top = static_cast<const QWidget&>(watched).window();
        return std::any_of(mKeptOut.begin(), mKeptOut.end(), [top](const QPointer<QWidget>& w) { return w == top; });
    }

    // A QPointer turns null when its widget dies, so a new window at the same address is not
    // mistaken for the old one.
    std::vector<QPointer<QWidget>> mKeptOut;
};

StModalInput::StModalInput(std::initializer_list<const LWindow*> working)
{
    // Without an application there is nothing to filter; mFilter stays null and the destructor
    // does nothing.
    if (QCoreApplication::instance() == nullptr)
        return;
    mFilter = std::make_unique<Filter>(working);
    QCoreApplication::instance()->installEventFilter(mFilter.get());
}

StModalInput::~StModalInput()
{
    if (mFilter != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(mFilter.get());
}
