// The application object: the top of the command chain and the owner of the event loop,
// which is Qt's. It makes sure a QApplication exists, installs the toolbox event filter,
// gives time to periodicals on every pass of the loop, and keeps running when a command,
// a control message or a drawing throws (the exception is reported).
#pragma once

#include "events/Events.h"
#include "framework/AppleEvents.h"
#include "framework/LCommander.h"

#include <functional>
#include <memory>

class LMenuBar;
class QObject;
class QTimer;

class LApplication : public LCommander {
public:
    LApplication();
    ~LApplication() override;

    static LApplication* GetApplication() { return sApplication; }

    // Builds the menu bar, calls StartUp and runs the loop until DoQuit.
    virtual void Run();
    virtual void StartUp() {}
    // Ends the loop (the save question is the subclass' affair).
    virtual void DoQuit(SInt32 saveOption);
    bool IsRunning() const { return mRunning; }
    virtual void ShowAboutBox() {}

    Boolean ObeyCommand(CommandT command, void* param) override;
    void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                           UInt16& outMark, Str255& outName) override;

    // Apple events arrive by the framework's event numbers (the open-documents event: 1002).
    static constexpr SInt32 ae_OpenDoc = 1002;
    // Delivers the event now; an event of no known number throws errAEEventNotHandled.
    void ReceiveAppleEvent(const AppleEvent& event);
    // Delivers the event from the event loop (PostToEventLoop).
    void PostAppleEvent(AppleEvent event);
    // Makes the call from the event loop once it runs and no modal loop of the program (a
    // dialog, a show, a tracking) is under way: what those work on must not change under them.
    // Exceptions are reported there.
    void PostToEventLoop(std::function<void()> call);
    // The base handles no event: it throws errAEEventNotHandled.
    virtual void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& outResult,
                                  SInt32 eventNumber);

    // Every mouse-down in a window of the framework comes here first; the base lets it go on.
    // An override that does not call the base drops the click.
    virtual void EventMouseDown(const EventRecord& event);

    // One pass of the loop's idle work: repeaters, idlers, the menus' state.
    void ProcessIdle();

protected:
    virtual void MakeMenuBar();

private:
    friend class LApplicationFilter;
    bool FilterMouseDown(QObject* watched, const EventRecord& event);
    void RunFromEventLoop(std::function<void()> call);

    static LApplication* sApplication;
    std::unique_ptr<QObject> mToolboxFilter;
    std::unique_ptr<QObject> mMouseFilter;
    std::unique_ptr<QTimer> mIdleTimer;
    std::unique_ptr<LMenuBar> mMenuBar;
    bool mRunning = false;
    bool mMouseDownPassed = false;
};
