#include "framework/LApplication.h"

#include "events/UEventQueue.h"
#include "events/UToolboxEventFilter.h"
#include "framework/LMenuBar.h"
#include "framework/LPeriodical.h"
#include "framework/LPortWidget.h"
#include "framework/LWindowFrame.h"
#include "framework/UEventLoopGuard.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"
#include "toolbox/Ticks.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

LApplication* LApplication::sApplication = nullptr;

namespace {

// The Qt application the framework made, if it made one: it lives while any application
// object does (a test may make the next one before the last one is gone).
std::unique_ptr<QApplication> sOwnedQtApp;
int sLiveApplications = 0;

// How often a call posted during a modal loop looks whether the loop has ended.
constexpr int kModalLoopRecheckMs = 100;

int sArgc = 1;
char sArgv0[] = "SlidaraLive";
char* sArgv[] = {sArgv0, nullptr};

// A dialog of Qt's (an alert, a file, print or colour dialog) runs its own event loop: the
// input it is given is its alone.
bool IsQtDialogWindow(const QWindow& window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == &window)
            return qobject_cast<QDialog*>(top) != nullptr;
    return false;
}

bool IsFrameworkWindow(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return false;
    QWidget* top = widget->window();
    return dynamic_cast<LPortWidget*>(top) != nullptr || dynamic_cast<LWindowFrame*>(top) != nullptr;
}

} // namespace

// Lets the application see each mouse press in its windows before the window does.
class LApplicationFilter : public QObject {
public:
    explicit LApplicationFilter(LApplication* app) : mApp(app) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || UEventLoopGuard::Depth() > 0
            || !IsFrameworkWindow(watched))
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that a child did not take travels on to its parents: judge it once.
        if (event == mLastEvent && mouse->timestamp() == mLastStamp)
            return false;
        mLastEvent = event;
        mLastStamp = mouse->timestamp();
        const QPoint global = mouse->globalPosition().toPoint();
        EventRecord record;
        record.what = mouseDown;
        record.when = TickCount();
        record.where = Point{ClampCoordinate(global.y()), ClampCoordinate(global.x())};
        // From the event itself: letting Qt run here could deliver the release of a short
        // click before its press reaches the button, and the click would be lost.
        record.modifiers = UToolboxEventFilter::ModifiersOf(mouse->modifiers());
        return !mApp->FilterMouseDown(watched, record);
    }

private:
    LApplication* mApp;
    const QEvent* mLastEvent = nullptr;
    quint64 mLastStamp = 0;
};

LApplication::LApplication()
{
    if (QApplication::instance() == nullptr)
        sOwnedQtApp = std::make_unique<QApplication>(sArgc, sArgv);
    ++sLiveApplications;
    QApplication::setQuitOnLastWindowClosed(false);
    mToolboxFilter = std::make_unique<UToolboxEventFilter>(IsQtDialogWindow);
    qApp->installEventFilter(mToolboxFilter.get());
    mMouseFilter = std::make_unique<LApplicationFilter>(this);
    qApp->installEventFilter(mMouseFilter.get());
    mIdleTimer = std::make_unique<QTimer>();
    mIdleTimer->setInterval(16);
    QObject::connect(mIdleTimer.get(), &QTimer::timeout, [this] { ProcessIdle(); });
    sApplication = this;
}

LApplication::~LApplication()
{
    // Windows and other sub-commanders go first, while the Qt application still exists.
    while (!GetSubCommanders().empty())
        delete GetSubCommanders().back();
    mMenuBar.reset();
    qApp->removeEventFilter(mMouseFilter.get());
    qApp->removeEventFilter(mToolboxFilter.get());
    if (sApplication == this)
        sApplication = nullptr;
    if (--sLiveApplications == 0) {
        mIdleTimer.reset();
        mMouseFilter.reset();
        mToolboxFilter.reset();
        sOwnedQtApp.reset();
    }
}

void LApplication::MakeMenuBar()
{
    if (GetResource('MBAR', 128) != nullptr)
        mMenuBar = std::make_unique<LMenuBar>(ResIDT(128));
}

void LApplication::Run()
{
    UEventLoopGuard::Run([this] { MakeMenuBar(); });
    UEventLoopGuard::Run([this] { StartUp(); });
    mRunning = true;
    mIdleTimer->start();
    QApplication::exec();
    mIdleTimer->stop();
    mRunning = false;
}

void LApplication::DoQuit(SInt32)
{
    mRunning = false;
    QApplication::exit(0);
}

Boolean LApplication::ObeyCommand(CommandT command, void*)
{
    switch (command) {
    case cmd_Quit: DoQuit(0); return true;
    case cmd_About: ShowAboutBox(); return true;
    default: return false;
    }
}

void LApplication::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean&, UInt16&,
                                     Str255&)
{
    outEnabled = command == cmd_Quit || command == cmd_About;
}

void LApplication::ReceiveAppleEvent(const AppleEvent& event)
{
    SInt32 eventNumber = 0;
    if (event.eventClass == kCoreEventClass && event.eventID == kAEOpenDocuments)
        eventNumber = ae_OpenDoc;
    else
        Throw_(errAEEventNotHandled);
    AppleEvent reply;
    AEDesc result;
    HandleAppleEvent(event, reply, result, eventNumber);
}

void LApplication::PostAppleEvent(AppleEvent event)
{
    PostToEventLoop([this, event = std::move(event)] { ReceiveAppleEvent(event); });
}

void LApplication::PostToEventLoop(std::function<void()> call)
{
    // The filter object dies with the application, and the pending call with it.
    QTimer::singleShot(0, mToolboxFilter.get(), [this, call = std::move(call)]() mutable {
        RunFromEventLoop(std::move(call));
    });
}

void LApplication::RunFromEventLoop(std::function<void()> call)
{
    if (UEventLoopGuard::Depth() == 0) {
        UEventLoopGuard::Run(call);
        return;
    }
    QTimer::singleShot(kModalLoopRecheckMs, mToolboxFilter.get(), [this, call = std::move(call)]() mutable {
        RunFromEventLoop(std::move(call));
    });
}

void LApplication::HandleAppleEvent(const AppleEvent&, AppleEvent&, AEDesc&, SInt32)
{
    Throw_(errAEEventNotHandled);
}

void LApplication::EventMouseDown(const EventRecord&)
{
    mMouseDownPassed = true;
}

bool LApplication::FilterMouseDown(QObject*, const EventRecord& event)
{
    mMouseDownPassed = false;
    UEventLoopGuard::Run([&] { EventMouseDown(event); });
    return mMouseDownPassed;
}

void LApplication::ProcessIdle()
{
    if (UEventLoopGuard::Depth() > 0)
        return;
    // Qt has handled the input already; what the queue kept of it is stale now.
    UEventQueue::Flush(everyEvent, 0);
    EventRecord idle;
    idle.when = TickCount();
    UEventLoopGuard::Run([&] {
        LPeriodical::DevoteTimeToRepeaters(idle);
        LPeriodical::DevoteTimeToIdlers(idle);
        if (LCommander::GetUpdateCommandStatus() && LMenuBar::GetCurrentMenuBar() != nullptr)
            LMenuBar::GetCurrentMenuBar()->UpdateMenus();
    });
}
