// A host of attachments; it owns them.
#pragma once

#include "toolbox/MacTypes.h"

#include <vector>

class LAttachment;

class LAttachable {
public:
    LAttachable() = default;
    LAttachable(const LAttachable&) = delete;
    LAttachable& operator=(const LAttachable&) = delete;
    virtual ~LAttachable();

    void AddAttachment(LAttachment* attachment);
    void RemoveAttachment(LAttachment* attachment);
    const std::vector<LAttachment*>& GetAttachments() const { return mAttachments; }

    // Lets every attachment see the message; true when the host's own handling is to run.
    Boolean ExecuteAttachments(MessageT message, void* param);

private:
    std::vector<LAttachment*> mAttachments;
};
