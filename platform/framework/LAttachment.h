// A behaviour attached to a pane, window or application: it sees the host's messages first
// and decides whether the host's own handling runs.
#pragma once

#include "toolbox/MacTypes.h"

class LAttachable;
class LLayoutData;

// Messages the framework sends to attachments.
enum : MessageT {
    msg_AnyMessage = 0,
    msg_Event = 810,         // param: EventRecord*
    msg_DrawOrPrint = 811,   // param: Rect* (the frame)
    msg_Click = 812,         // param: SMouseDownEvent*
    msg_AdjustCursor = 813,  // param: EventRecord*
    msg_KeyPress = 814,      // param: EventRecord*
    msg_CommandStatus = 815, // param: SCommandStatus*
    msg_PostAction = 816,
    msg_FinishCreate = 817,  // param: the host
};

class LAttachment {
public:
    explicit LAttachment(MessageT message = msg_AnyMessage, bool executeHost = true);
    // From a layout: "message" (number) and "executeHost" (true/false).
    explicit LAttachment(const LLayoutData& data);
    LAttachment(const LAttachment&) = delete;
    LAttachment& operator=(const LAttachment&) = delete;
    virtual ~LAttachment();

    // True when the host's own handling is to run.
    virtual Boolean Execute(MessageT message, void* param);

    LAttachable* GetOwnerHost() const { return mOwnerHost; }
    void SetOwnerHost(LAttachable* host) { mOwnerHost = host; }
    MessageT GetMessage() const { return mMessage; }
    bool GetExecuteHost() const { return mExecuteHost; }
    void SetExecuteHost(bool execute) { mExecuteHost = execute; }

protected:
    virtual void ExecuteSelf(MessageT message, void* param);

    LAttachable* mOwnerHost = nullptr;
    MessageT mMessage;
    bool mExecuteHost;
};
