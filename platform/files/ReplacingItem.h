// A file or a folder built beside its target under a temporary name, that takes the target's
// place only when committed: an older item of the target's name stays whole until the new one
// is complete, and goes only once the new one is in its place. Without a commit the new item
// is removed with everything built in it.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

class ReplacingItem {
public:
    enum class EKind { File, Folder };

    // A folder is made at once under the temporary name; a file's temporary name is only
    // reserved (nothing of that name exists), for the caller to create or copy into.
    ReplacingItem(const FSSpec& target, EKind kind);
    ~ReplacingItem();
    ReplacingItem(const ReplacingItem&) = delete;
    ReplacingItem& operator=(const ReplacingItem&) = delete;

    // noErr when the temporary item could be set up.
    OSErr Error() const { return mError; }
    // The temporary item: the place to build in.
    const FSSpec& GetTemp() const { return mTemp; }
    // The folder ID of a temporary folder.
    SInt32 GetTempDirID() const { return mTempDirID; }

    // Puts the new item in the target's place; the older item goes only after that. On an
    // error the older item is as it was and the new one is removed.
    OSErr Commit();

private:
    void Discard();

    FSSpec mTarget;
    FSSpec mTemp;
    SInt32 mTempDirID = 0;
    EKind mKind;
    OSErr mError = noErr;
    bool mCommitted = false;
};

// Deletes a file with its sidecar, or a folder with everything in it.
OSErr FSpDeleteTree(const FSSpec& spec);
