#include "events/CarbonEvents.h"

#include "toolbox/MacErrors.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

class OpaqueEventRef {
public:
    OpaqueEventRef(UInt32 eventClass, UInt32 kind) : mClass(eventClass), mKind(kind) {}

    struct Parameter {
        EventParamType type = 0;
        std::vector<UInt8> bytes;
    };

    UInt32 mClass;
    UInt32 mKind;
    std::map<EventParamName, Parameter> mParameters;
};

class OpaqueEventHandlerRef {
public:
    OpaqueEventHandlerRef(OpaqueEventTargetRef* target, EventHandlerUPP proc, std::vector<EventTypeSpec> types,
                          void* userData)
        : mTarget(target), mProc(proc), mTypes(std::move(types)), mUserData(userData)
    {
    }

    bool Takes(const OpaqueEventRef& event) const
    {
        return std::any_of(mTypes.begin(), mTypes.end(), [&](const EventTypeSpec& type) {
            return type.eventClass == event.mClass && type.eventKind == event.mKind;
        });
    }

    OpaqueEventTargetRef* mTarget; // nullptr once removed
    EventHandlerUPP mProc;
    std::vector<EventTypeSpec> mTypes;
    void* mUserData;
};

class OpaqueEventTargetRef {
public:
    // Last installed first.
    std::vector<std::shared_ptr<OpaqueEventHandlerRef>> mHandlers;
};

// One sending: the handlers that took the event when it was sent, and the one running now.
class OpaqueEventHandlerCallRef {
public:
    std::vector<std::shared_ptr<OpaqueEventHandlerRef>> mChain;
    std::size_t mCurrent = 0;
};

namespace {

// Calls the handlers of the chain from index on, skipping those removed meanwhile, until one
// handles the event.
OSStatus CallFrom(OpaqueEventHandlerCallRef& call, std::size_t index, EventRef event)
{
    for (; index < call.mChain.size(); ++index) {
        const OpaqueEventHandlerRef& handler = *call.mChain[index];
        if (handler.mTarget == nullptr)
            continue;
        call.mCurrent = index;
        const OSStatus result = handler.mProc(&call, event, handler.mUserData);
        if (result != eventNotHandledErr)
            return result;
    }
    return eventNotHandledErr;
}

} // namespace

OSStatus CreateEvent(CFAllocatorRef, UInt32 eventClass, UInt32 kind, EventTime, EventAttributes, EventRef* outEvent)
{
    if (outEvent == nullptr)
        return paramErr;
    *outEvent = new OpaqueEventRef(eventClass, kind);
    return noErr;
}

void ReleaseEvent(EventRef event) { delete event; }

UInt32 GetEventClass(EventRef event) { return event != nullptr ? event->mClass : 0; }

UInt32 GetEventKind(EventRef event) { return event != nullptr ? event->mKind : 0; }

OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, UInt32 size, const void* data)
{
    if (event == nullptr || (data == nullptr && size > 0))
        return paramErr;
    OpaqueEventRef::Parameter& parameter = event->mParameters[name];
    parameter.type = type;
    const auto* bytes = static_cast<const UInt8*>(data);
    parameter.bytes.assign(bytes, bytes + size);
    return noErr;
}

OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* outActualType, UInt32 bufferSize, UInt32* outActualSize, void* outData)
{
    if (event == nullptr)
        return paramErr;
    const auto found = event->mParameters.find(name);
    if (found == event->mParameters.end() || found->second.type != desiredType)
        return eventParameterNotFoundErr;
    const std::vector<UInt8>& bytes = found->second.bytes;
    if (outActualType != nullptr)
        *outActualType = found->second.type;
    if (outActualSize != nullptr)
        *outActualSize = UInt32(bytes.size());
    if (outData != nullptr)
        std::memcpy(outData, bytes.data(), std::min<std::size_t>(bufferSize, bytes.size()));
    return noErr;
}

EventTargetRef CreateEventTarget() { return new OpaqueEventTargetRef; }

void DisposeEventTarget(EventTargetRef target)
{
    if (target == nullptr)
        return;
    for (const auto& handler : target->mHandlers)
        handler->mTarget = nullptr;
    delete target;
}

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, UInt32 numTypes,
                             const EventTypeSpec* list, void* userData, EventHandlerRef* outRef)
{
    if (target == nullptr || handler == nullptr || (list == nullptr && numTypes > 0))
        return paramErr;
    auto installed = std::make_shared<OpaqueEventHandlerRef>(
        target, handler, std::vector<EventTypeSpec>(list, list + numTypes), userData);
    target->mHandlers.insert(target->mHandlers.begin(), installed);
    if (outRef != nullptr)
        *outRef = installed.get();
    return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef handler)
{
    if (handler == nullptr || handler->mTarget == nullptr)
        return paramErr;
    std::vector<std::shared_ptr<OpaqueEventHandlerRef>>& handlers = handler->mTarget->mHandlers;
    handler->mTarget = nullptr;
    // A sending that is under way keeps the record alive until it ends.
    std::erase_if(handlers, [&](const auto& h) { return h.get() == handler; });
    return noErr;
}

OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event)
{
    if (callRef == nullptr)
        return paramErr;
    return CallFrom(*callRef, callRef->mCurrent + 1, event);
}

OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target)
{
    if (event == nullptr || target == nullptr)
        return paramErr;
    OpaqueEventHandlerCallRef call;
    for (const auto& handler : target->mHandlers)
        if (handler->Takes(*event))
            call.mChain.push_back(handler);
    return CallFrom(call, 0, event);
}
