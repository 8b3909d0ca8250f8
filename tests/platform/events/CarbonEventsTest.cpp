// Carbon events: the order of a target's handlers, passing an event on, handlers removed while
// an event is sent, and typed parameters.
#include "events/CarbonEvents.h"
#include "toolbox/MacErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UInt32 kTestClass = 'test';
constexpr UInt32 kTestKind = 1;

enum class Then { Handle, Decline, PassOn, RemoveSelfAndPassOn };

// One handler: writes its name into the log when called, then answers as told.
struct Step {
    std::string* log = nullptr;
    char name = '?';
    Then then = Then::Handle;
    EventHandlerRef self = nullptr;
};

// Writes the name before answering, so the log also shows handlers that decline. The user data is
// the handler's own Step, which must stay at the same address for as long as the handler is
// installed.
OSStatus Act(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto& step = *static_cast<Step*>(userData);
    *step.log += step.name;
    switch (step.then) {
    case Then::Handle: return noErr;
    case Then::Decline: return eventNotHandledErr;
    case Then::PassOn: return CallNextEventHandler(callRef, event);
    case Then::RemoveSelfAndPassOn:
        // Removes itself first and passes on afterwards, so the call reference must still lead to
        // the next handler once the current one is gone.
        RemoveEventHandler(step.self);
        return CallNextEventHandler(callRef, event);
    }
    // Each Then value returns inside the switch; this only gives the function a result on its
    // remaining path.
    return noErr;
}

// A target with handlers 'a', 'b', 'c'... installed in that order, and one test event.
class Handlers {
public:
    // The steps get their full number at once and the vector never grows, because each installed
    // handler keeps a pointer to its element.
    explicit Handlers(const std::vector<Then>& thens) : mSteps(thens.size())
    {
        mTarget = CreateEventTarget();
        CreateEvent(kCFAllocatorDefault, kTestClass, kTestKind, 0, kEventAttributeNone, &mEvent);
        for (std::size_t i = 0; i < thens.size(); ++i) {
            mSteps[i] = Step{&mLog, char('a' + i), thens[i]};
            const EventTypeSpec type{kTestClass, kTestKind};
            // The reference goes into the step itself, where Act finds it when the handler is told
            // to remove itself.
            EXPECT_EQ(InstallEventHandler(mTarget, Act, 1, &type, &mSteps[i], &mSteps[i].self), noErr);
        }
    }
    ~Handlers()
    {
        ReleaseEvent(mEvent);
        DisposeEventTarget(mTarget);
    }
    // A copy would share the target and event and release them twice, and its steps would still
    // write into the first object's log.
    Handlers(const Handlers&) = delete;
    Handlers& operator=(const Handlers&) = delete;

    // The handlers called, in order, and the answer.
    std::pair<std::string, OSStatus> Send()
    {
        // Cleared so that each Send reports only its own calls, which lets a test send the same
        // event twice and compare.
        mLog.clear();
        const OSStatus result = SendEventToEventTarget(mEvent, mTarget);
        return {mLog, result};
    }

    EventTargetRef mTarget = nullptr;
    EventRef mEvent = nullptr;
    std::string mLog;
    std::vector<Step> mSteps;
};

} // namespace

TEST(CarbonEvents, HandlersRunLastInstalledFirstUntilOneHandles)
{
    struct Case {
        std::vector<Then> installed; // 'a' first
        std::string called;
        OSStatus result;
    };
    // In the third case 'c' passes on, 'b' declines and 'a' handles, so the log is "cba" and the
    // answer noErr. Passing on with no handler behind gives the same answer as having no handlers
    // at all.
    const Case cases[] = {
        {{Then::Handle, Then::Handle, Then::Handle}, "c", noErr},
        {{Then::Handle, Then::Handle, Then::Decline}, "cb", noErr},
        {{Then::Handle, Then::Decline, Then::PassOn}, "cba", noErr},
        {{Then::Decline, Then::Decline, Then::Decline}, "cba", eventNotHandledErr},
        {{Then::PassOn}, "a", eventNotHandledErr},
        {{}, "", eventNotHandledErr},
    };
    for (const Case& c : cases) {
        Handlers handlers(c.installed);
        EXPECT_EQ(handlers.Send(), std::make_pair(c.called, c.result)) << c.called;
    }
}

TEST(CarbonEvents, HandlerRemovingItselfPassesOnAndIsGoneAfterwards)
{
    // The handler 'b' is installed last and so runs first: it removes itself and 'a' handles,
    // giving "ba". The second send finds only 'a'.
    Handlers handlers({Then::Handle, Then::RemoveSelfAndPassOn});
    EXPECT_EQ(handlers.Send(), std::make_pair(std::string("ba"), OSStatus(noErr)));
    EXPECT_EQ(handlers.Send(), std::make_pair(std::string("a"), OSStatus(noErr)));
}

TEST(CarbonEvents, HandlersSeeOnlyTheirTypes)
{
    Handlers handlers({Then::Handle});
    EventRef other = nullptr;
    // Same class, next kind: a handler is chosen by both, so this one must not be called.
    CreateEvent(kCFAllocatorDefault, kTestClass, kTestKind + 1, 0, kEventAttributeNone, &other);
    EXPECT_EQ(SendEventToEventTarget(other, handlers.mTarget), eventNotHandledErr);
    EXPECT_TRUE(handlers.mLog.empty());
    ReleaseEvent(other);
}

TEST(CarbonEvents, ParametersAreTyped)
{
    EventRef event = nullptr;
    ASSERT_EQ(CreateEvent(kCFAllocatorDefault, kEventClassWindow, kEventWindowBoundsChanged, 0, kEventAttributeNone,
                          &event),
              noErr);
    EXPECT_EQ(GetEventClass(event), kEventClassWindow);
    EXPECT_EQ(GetEventKind(event), kEventWindowBoundsChanged);
    const UInt32 attributes = kWindowBoundsChangeUserResize;
    ASSERT_EQ(SetEventParameter(event, kEventParamAttributes, typeUInt32, sizeof attributes, &attributes), noErr);

    UInt32 read = 0;
    // Set to values the call must replace, so the checks below show that type and size were really
    // reported.
    EventParamType type = 0;
    UInt32 size = 0;
    EXPECT_EQ(GetEventParameter(event, kEventParamAttributes, typeUInt32, &type, sizeof read, &size, &read), noErr);
    EXPECT_EQ(read, attributes);
    EXPECT_EQ(type, typeUInt32);
    EXPECT_EQ(size, sizeof attributes);

    // A parameter is found by name and type together: the attributes are there, but as a number,
    // and they are not converted to a rectangle. The result is the same error as for a name that
    // was never set. Type and size are optional outputs, passed as null here.
    Rect bounds{};
    EXPECT_EQ(GetEventParameter(event, kEventParamAttributes, typeQDRectangle, nullptr, sizeof bounds, nullptr, &bounds),
              eventParameterNotFoundErr)
        << "another type";
    EXPECT_EQ(GetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, nullptr, sizeof bounds, nullptr,
                                &bounds),
              eventParameterNotFoundErr)
        << "missing";
    ReleaseEvent(event);
}
