/*
 * Runs ExecuteSelf for the messages an attachment is set to, then answers with mExecuteHost; a
 * dying attachment takes itself off its host's list.
 */
#include "framework/LAttachment.h"

#include "framework/LAttachable.h"
#include "framework/LLayoutData.h"

LAttachment::LAttachment(MessageT message, bool executeHost)
    : mMessage(message), mExecuteHost(executeHost)
{
}

LAttachment::LAttachment(const LLayoutData& data)
    : mMessage(data.GetInt("message", msg_AnyMessage, -0x7FFFFFFF)),
      mExecuteHost(data.GetBool("executeHost", true))
{
}

LAttachment::~LAttachment()
{
    if (mOwnerHost != nullptr)
        mOwnerHost->RemoveAttachment(this);
}

Boolean LAttachment::Execute(MessageT message, void* param)
{
    // A message it is not set to returns true, so mExecuteHost cannot block it.
    if (mMessage != msg_AnyMessage && mMessage != message)
        return true;
    ExecuteSelf(message, param);
    return mExecuteHost;
}

void LAttachment::ExecuteSelf(MessageT, void*) {}
