/*
 * Owns a host's attachments and runs messages past them in the order added; RemoveAttachment only
 * detaches, so the caller then owns the object.
 */
#include "framework/LAttachable.h"

#include "framework/LAttachment.h"

#include <algorithm>

LAttachable::~LAttachable()
{
    while (!mAttachments.empty()) {
        LAttachment* a = mAttachments.back();
        mAttachments.pop_back();
        // With its host cleared, the attachment's destructor does not call back into
        // RemoveAttachment.
        a->SetOwnerHost(nullptr);
        delete a;
    }
}

void LAttachable::AddAttachment(LAttachment* attachment)
{
    if (attachment == nullptr
        || std::find(mAttachments.begin(), mAttachments.end(), attachment) != mAttachments.end())
        return;
    mAttachments.push_back(attachment);
    attachment->SetOwnerHost(this);
}

void LAttachable::RemoveAttachment(LAttachment* attachment)
{
    std::erase(mAttachments, attachment);
    if (attachment != nullptr && attachment->GetOwnerHost() == this)
        attachment->SetOwnerHost(nullptr);
}

Boolean LAttachable::ExecuteAttachments(MessageT message, void* param)
{
    bool executeHost = true;
    const auto copy = mAttachments;
    // The copy keeps the loop valid if an attachment changes the list. Execute stands left of the
    // &&, so later attachments still run after one returns false.
    for (LAttachment* a : copy)
        if (std::find(mAttachments.begin(), mAttachments.end(), a) != mAttachments.end())
            executeHost = a->Execute(message, param) && executeHost;
    return executeHost;
}
