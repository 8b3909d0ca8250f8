// The Carbon Event Manager as the windows use it: an event is a class and a kind with typed
// parameters. An event target keeps its handlers, the last installed first; sending an event
// calls the first handler that takes its type, and the next one whenever a handler answers
// eventNotHandledErr or passes the event on with CallNextEventHandler. A handler may remove
// itself (or another) while it runs. Main thread only.
#pragma once

#include "toolbox/CoreFoundation.h"
#include "toolbox/MacTypes.h"

using EventParamName = OSType;
using EventParamType = OSType;
using EventTime = double;
using EventAttributes = UInt32;

struct EventTypeSpec {
    UInt32 eventClass = 0;
    UInt32 eventKind = 0;
};

constexpr OSStatus eventNotHandledErr = -9874;
constexpr OSStatus eventParameterNotFoundErr = -9870;

constexpr EventAttributes kEventAttributeNone = 0;

// Window events.
constexpr UInt32 kEventClassWindow = 'wind';
constexpr UInt32 kEventWindowBoundsChanged = 27;
constexpr UInt32 kEventWindowClosed = 73;

// Parameters and their types.
constexpr EventParamName kEventParamDirectObject = '----';
constexpr EventParamName kEventParamAttributes = 'attr';
constexpr EventParamName kEventParamCurrentBounds = 'crct';
constexpr EventParamType typeUInt32 = 'magn';
constexpr EventParamType typeQDRectangle = 'qdrt';
constexpr EventParamType typeWindowRef = 'wind';

// The attributes of a window's bounds change.
constexpr UInt32 kWindowBoundsChangeUserDrag = 1U << 0;
constexpr UInt32 kWindowBoundsChangeUserResize = 1U << 1;
constexpr UInt32 kWindowBoundsChangeSizeChanged = 1U << 2;
constexpr UInt32 kWindowBoundsChangeOriginChanged = 1U << 3;

class OpaqueEventRef;
class OpaqueEventTargetRef;
class OpaqueEventHandlerRef;
class OpaqueEventHandlerCallRef;
using EventRef = OpaqueEventRef*;
using EventTargetRef = OpaqueEventTargetRef*;
using EventHandlerRef = OpaqueEventHandlerRef*;
using EventHandlerCallRef = OpaqueEventHandlerCallRef*;

using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef callRef, EventRef event, void* userData);
using EventHandlerUPP = EventHandlerProcPtr;

inline EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr proc) { return proc; }
inline void DisposeEventHandlerUPP(EventHandlerUPP) {}

OSStatus CreateEvent(CFAllocatorRef allocator, UInt32 eventClass, UInt32 kind, EventTime when,
                     EventAttributes flags, EventRef* outEvent);
void ReleaseEvent(EventRef event);
UInt32 GetEventClass(EventRef event);
UInt32 GetEventKind(EventRef event);
// Stores a copy of the bytes.
OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, UInt32 size,
                           const void* data);
// Copies at most bufferSize bytes. A parameter that is missing, or of another type than the
// desired one, gives eventParameterNotFoundErr. outActualType and outActualSize may be nullptr.
OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* outActualType, UInt32 bufferSize, UInt32* outActualSize,
                           void* outData);

// A target of the platform's own (each window has one): disposing of it removes its handlers.
EventTargetRef CreateEventTarget();
void DisposeEventTarget(EventTargetRef target);

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, UInt32 numTypes,
                             const EventTypeSpec* list, void* userData, EventHandlerRef* outRef);
OSStatus RemoveEventHandler(EventHandlerRef handler);
// Calls the handlers after the current one; eventNotHandledErr when none handles the event.
OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event);
OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target);
