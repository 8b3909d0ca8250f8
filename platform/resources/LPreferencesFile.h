// A file in the user's preferences folder whose resources a program keeps its settings in.
// The base only names the file and opens its resource fork; what is stored is the subclass's.
#pragma once

#include "files/FSSpec.h"
#include "files/Files.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

class LPreferencesFile {
public:
    // Looks the preferences folder up (making it when createFolder is set). When it is not
    // found only the name is kept, with a parent directory of 0.
    LPreferencesFile(const Str255& fileName, Boolean createFolder);
    virtual ~LPreferencesFile();
    LPreferencesFile(const LPreferencesFile&) = delete;
    LPreferencesFile& operator=(const LPreferencesFile&) = delete;

    const FSSpec& GetSpecifier() const { return mMacFileSpec; }
    // The open resource fork, -1 while it is closed.
    SInt16 GetResourceForkRefNum() const { return mResourceForkRefNum; }

    // Opens the resource fork (the resources live in the file's data fork), making the file
    // when it does not exist or holds no resources. Throws LException with the Resource
    // Manager's error; a file that exists but cannot be opened is left alone.
    virtual SInt16 OpenOrCreateResourceFork(SInt16 privileges, OSType creator, OSType fileType,
                                            ScriptCode script);
    // Closes the resource fork; changes made to it are written then. Resource Manager error.
    OSErr CloseResourceFork();

protected:
    // Makes the specification again from the preferences folder (created when allowed) and
    // the kept name. Throws LException when the folder cannot be found or made.
    void LocateFile(Boolean createFolder);

    FSSpec mMacFileSpec;
    SInt16 mResourceForkRefNum = -1;
};
