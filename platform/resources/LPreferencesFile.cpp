/*
 * Finds a preferences file by name and keeps one reference number for its resource fork, -1 while
 * closed. The constructor only locates the file; opening creates it if needed, and the destructor
 * closes whatever is still open.
 */
#include "resources/LPreferencesFile.h"

#include "files/Folders.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

LPreferencesFile::LPreferencesFile(const Str255& fileName, Boolean createFolder)
{
    // Must come before LocateFile, which reads the name back from the specification.
    mMacFileSpec.name = Str63(fileName);
    try {
        LocateFile(createFolder);
    } catch (const LException&) {
        mMacFileSpec.vRefNum = 0;
        mMacFileSpec.parID = 0;
    }
}

LPreferencesFile::~LPreferencesFile()
{
    CloseResourceFork();
}

void LPreferencesFile::LocateFile(Boolean createFolder)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ThrowIfOSErr_(FindFolder(kOnSystemDisk, kPreferencesFolderType, createFolder, vRefNum, dirID));
    // A copy, because FSMakeFSSpec fills in the same specification that holds the name.
    const Str255 name(mMacFileSpec.name);
    const OSErr err = FSMakeFSSpec(vRefNum, dirID, name, mMacFileSpec);
    // fnfErr is accepted: the file may not exist until OpenOrCreateResourceFork makes it.
    if (err != noErr && err != fnfErr)
        Throw_(err);
}

SInt16 LPreferencesFile::OpenOrCreateResourceFork(SInt16 privileges, OSType creator, OSType fileType,
                                                  ScriptCode script)
{
    SInt16 refNum = FSpOpenResFileDF(mMacFileSpec, SInt8(privileges));
    if (refNum == -1) {
        // Only a missing file, or one without resources yet, is made anew.
        if (ResError() != fnfErr && ResError() != eofErr)
            Throw_(ResError());
        FSpCreateResFile(mMacFileSpec, creator, fileType, script);
        ThrowIfOSErr_(ResError());
        refNum = FSpOpenResFileDF(mMacFileSpec, SInt8(privileges));
        if (refNum == -1)
            Throw_(ResError());
    }
    // Stored only after a successful open, so a throw above leaves the member as it was.
    mResourceForkRefNum = refNum;
    return refNum;
}

OSErr LPreferencesFile::CloseResourceFork()
{
    if (mResourceForkRefNum == -1)
        return noErr;
    CloseResFile(mResourceForkRefNum);
    // Reset even when closing fails, so a second call, such as the destructor's, returns noErr at
    // once.
    mResourceForkRefNum = -1;
    return ResError();
}
