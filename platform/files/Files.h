// The File Manager: file specifications over Linux paths, Finder information, forks, the
// catalogue and folder listing. Folders are named by (volume, directory ID) through the
// per-user directory catalogue; a file's type, creator, flags and resource fork live in its
// AppleDouble sidecar ("._" + name) when its name does not imply them.
#pragma once

#include "files/FSSpec.h"
#include "files/FileBytes.h"
#include "files/FinderInfo.h"
#include "toolbox/CoreFoundation.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Access permissions for opening a fork.
enum : SInt8 {
    fsCurPerm = 0,
    fsRdPerm = 1,
    fsWrPerm = 2,
    fsRdWrPerm = 3,
    fsRdWrShPerm = 4,
};

using ScriptCode = SInt16;
constexpr ScriptCode smSystemScript = -1;
constexpr ScriptCode smRoman = 0;

// The parent ID of the root folder ("/"), whose own name is empty.
constexpr SInt32 fsRtParID = 1;

// Catalogue record: ioFlAttrib bit that marks a folder.
constexpr UInt8 kioFlAttribDirMask = 0x10;

// Catalogue information of one item (PBGetCatInfoSync). In: ioVRefNum and ioDirID name the
// folder; ioFDirIndex > 0 picks the item at that index (ioName returns its name), 0 the item
// called ioName (the folder itself when ioName is empty), < 0 the folder ioDirID itself
// (ioName returns its name). Out: the rest; for a folder ioDirID becomes its own directory
// ID (a file leaves it unchanged). The index is as wide as a folder's item count: stepping
// through a folder from index 1 lists it once, however many items it holds.
struct CInfoPBRec {
    SInt16 ioVRefNum = 0;
    SInt32 ioDirID = 0;
    SInt32 ioFDirIndex = 0;
    Str63 ioName;

    UInt8 ioFlAttrib = 0;
    FInfo ioFlFndrInfo;      // files only
    SInt32 ioFlParID = 0;    // the item's parent folder
    SInt64 ioFlLgLen = 0;    // data fork length
    SInt64 ioFlRLgLen = 0;   // resource fork length
    UInt32 ioFlCrDat = 0;    // creation date, seconds since 1904
    UInt32 ioFlMdDat = 0;    // modification date, seconds since 1904
    SInt32 ioDrNmFls = 0;    // folders: number of visible items
    // Files whose name does not tell their type: the first bytes read to tell it (empty for
    // the others), so that a caller deciding what the file holds need not open it again.
    std::vector<UInt8> ioFlHead;

    bool IsDirectory() const { return (ioFlAttrib & kioFlAttribDirMask) != 0; }
};

OSErr PBGetCatInfoSync(CInfoPBRec& pb);
// Sets the Finder information (files) and, when not 0, the modification date of the item
// that ioDirID and ioName name (ioFDirIndex is ignored). Linux keeps the creation date.
OSErr PBSetCatInfoSync(const CInfoPBRec& pb);
// Catalogue information of the item a specification names.
OSErr FSpGetCatInfo(const FSSpec& spec, CInfoPBRec& pb);

// Fills spec for name in folder (vRefNum, dirID). An empty name names the folder itself.
// Directory IDs are unique over all volumes, so vRefNum is not needed to find the folder.
// fnfErr when the item does not exist but its folder does (spec is filled then); dirNFErr when
// the folder is not known; bdNamErr for a name holding '/' or NUL; fnfErr for "." and "..".
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, const Str255& name, FSSpec& spec);
// FSMakeFSSpec for a file, looking at the disk once: notAFileErr when the item is a folder
// (the FSSpec is filled then).
OSErr FSMakeFileSpec(SInt16 vRefNum, SInt32 dirID, const Str255& name, FSSpec& spec);
bool FSpExists(const FSSpec& spec);

// While one lives, a folder that the catalogue found where it recorded it, and the volume of a
// path, are not looked at on the disk again: for one operation over many files in a few
// folders (reading a set's slides), during which the program moves no folder.
class StFolderChecksHeld {
public:
    StFolderChecksHeld();
    ~StFolderChecksHeld();
    StFolderChecksHeld(const StFolderChecksHeld&) = delete;
    StFolderChecksHeld& operator=(const StFolderChecksHeld&) = delete;
};

// While one lives, a folder that was renamed or moved is looked for in the tree of this folder
// too (the folder of the document whose files are being found), after the places near its
// last one.
class StMovedFoldersSearchIn {
public:
    explicit StMovedFoldersSearchIn(SInt32 dirID);
    ~StMovedFoldersSearchIn();
    StMovedFoldersSearchIn(const StMovedFoldersSearchIn&) = delete;
    StMovedFoldersSearchIn& operator=(const StMovedFoldersSearchIn&) = delete;

private:
    bool mAdded = false;
};

// Creates an empty file (dupFNErr when the name is taken). The Finder information goes to a
// sidecar only when the name does not imply it.
OSErr FSpCreate(const FSSpec& spec, OSType creator, OSType fileType, ScriptCode script);
OSErr FSpDirCreate(const FSSpec& spec, ScriptCode script, SInt32& createdDirID);
OSErr FSpDirCreate(const FSSpec& spec, ScriptCode script);
// Deletes a file with its sidecar, or an empty folder (fBsyErr when it is not empty).
OSErr FSpDelete(const FSSpec& spec);
// Renames within the folder; the sidecar follows. dupFNErr when the new name is taken.
OSErr FSpRename(const FSSpec& spec, const Str255& newName);

OSErr FSpGetFInfo(const FSSpec& spec, FInfo& info);
OSErr FSpSetFInfo(const FSSpec& spec, const FInfo& info);
OSErr FSpSetModDate(const FSSpec& spec, UInt32 macDate);

// The stamp of a file's data fork (its device and inode, length and the times of its last
// change of contents and of any change): a file written, replaced, copied over or touched gets
// another. fnfErr when there is no file; notAFileErr for a folder or another kind of item.
OSErr FSpGetFileStamp(const FSSpec& spec, FileStamp& stamp);

// Directory ID of the item spec names when it is a folder (isDirectory true); a file gives
// noErr, isDirectory false and dirID 0. fnfErr when the item is not there.
OSErr FSpGetDirectoryID(const FSSpec& spec, SInt32& dirID, Boolean& isDirectory);
OSErr GetDirectoryID(SInt16 vRefNum, SInt32 dirID, const Str255& name, SInt32& foundDirID,
                     Boolean& isDirectory);

// Full path as text ("/home/me/Pictures/a.jpg"), UTF-8.
OSErr FSpGetFullPath(const FSSpec& spec, std::string& fullPath);
// The item's own name as the disk spells it, the name a user reads: a name stored shortened
// (past 63 bytes) comes back whole. A shortened name whose item is not there, or whose folder
// is unknown, shows its start and extension ("A very long na….jpg").
std::string FSpGetLongName(const FSSpec& spec);

// The bridge to Linux paths for platform code. FSpGetPath gives nothing when the FSSpec's
// folder is unknown or its name cannot be a Linux name; the file itself need not exist.
std::optional<std::filesystem::path> FSpGetPath(const FSSpec& spec);
// fnfErr when the path does not exist (spec is still filled when its folder exists).
OSErr FSpFromPath(const std::filesystem::path& path, FSSpec& spec);

// The whole data fork or resource fork (an absent resource fork reads as empty, noErr).
OSErr FSpReadDataFork(const FSSpec& spec, std::vector<UInt8>& bytes);
OSErr FSpReadResourceFork(const FSSpec& spec, std::vector<UInt8>& bytes);
// Replaces the data fork through a temporary file; the old file stays whole on failure.
OSErr FSpWriteDataForkReplacing(const FSSpec& spec, std::span<const UInt8> bytes);
// Replaces the resource fork atomically (the sidecar keeps the Finder information). An empty
// fork is removed, and with it a sidecar that is left holding nothing. fnfErr when the file
// itself does not exist (create it first).
OSErr FSpWriteResourceFork(const FSSpec& spec, std::span<const UInt8> bytes);
SInt64 FSpResourceForkLength(const FSSpec& spec);

// Copies a file with both forks and its Finder information into destFolder, under copyName
// when given (else the source's name). dupFNErr when the target exists; with preflight, dskFulErr
// when the destination's file system lacks the space.
OSErr FSpFileCopy(const FSSpec& source, const FSSpec& destFolder, const Str255* copyName,
                  Boolean preflight = true);

// Data forks opened by reference number, for code that reads and writes a file piecewise.
// Positions and lengths are 32-bit, as the callers keep them.
enum : SInt16 {
    fsAtMark = 0,
    fsFromStart = 1,
    fsFromLEOF = 2,
    fsFromMark = 3,
};
// rfNumErr for an unknown reference number throughout.
OSErr FSpOpenDF(const FSSpec& spec, SInt8 permission, SInt16* refNum);
OSErr FSClose(SInt16 refNum);
// count returns what was done; eofErr when reading reaches the end.
OSErr FSRead(SInt16 refNum, SInt32* count, void* buffer);
OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffer);
// A position past the end gives eofErr and the end; before the start, posErr.
OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOffset);
OSErr GetFPos(SInt16 refNum, SInt32* position);
OSErr SetEOF(SInt16 refNum, SInt32 length);
OSErr GetEOF(SInt16 refNum, SInt32* length);

// A file system reference: here the item's path.
struct FSRef {
    std::filesystem::path path;
};
OSErr FSRefMakeFSSpec(const FSRef& ref, FSSpec& spec);
// The reference of the item a file URL names; false when the item does not exist.
Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref);
