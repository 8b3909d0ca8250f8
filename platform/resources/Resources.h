// The Resource Manager: resource files, the resource chain and resources as handles.
//
// Where a file keeps its resources: a file made by FSpCreateResFile without content keeps them
// in its data fork (the preferences file, the transition-sound file); a file with content keeps
// them in its resource fork, which lives in the file's AppleDouble sidecar. FSpOpenResFile
// takes the resource fork when the file has one, else a data fork that holds a resource file.
//
// Files opened later are searched first. Get1... calls look in the current file alone; the
// others search from the current file towards the files opened before it. A resource's handle
// belongs to its file until DetachResource or RemoveResource hands it to the caller (who then
// disposes of it); closing the file or ReleaseResource disposes of it. Changes reach the disk
// at UpdateResFile or CloseResFile, which write the whole file atomically. A file opened
// read-only refuses every change (wrPermErr). Every call but CurResFile sets ResError.
#pragma once

#include "files/FSSpec.h"
#include "files/Files.h"
#include "resources/ResourceFileFormat.h"
#include "toolbox/Handles.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <vector>

// Opening and closing. The open calls return the file's reference number (> 0) and make the
// file current; -1 on failure: fnfErr (no file), eofErr (the file has no resources), mapReadErr
// (damaged), permErr (a write permission for a file that cannot be written).
SInt16 FSpOpenResFile(const FSSpec& spec, SInt8 permission);
// Opens the resources kept in the file's data fork, whatever its resource fork holds.
SInt16 FSpOpenResFileDF(const FSSpec& spec, SInt8 permission);
// Resources kept in a block of memory instead of a file (a resource file's bytes that were
// read elsewhere, or that the caller writes itself): the block is read as a resource file (an
// empty block holds no resources yet), and UpdateResFile and CloseResFile write the file back
// into it; the block must outlive the open file. Same results as FSpOpenResFile.
SInt16 OpenResFileInMemory(std::vector<UInt8>& block, SInt8 permission);
// Makes an empty resource file: a new file (with this Finder information) or an empty resource
// fork for an existing file. dupFNErr when the file has resources already.
void FSpCreateResFile(const FSSpec& spec, OSType creator, OSType fileType, ScriptCode script);
void UpdateResFile(SInt16 refNum);
void CloseResFile(SInt16 refNum);

// The current file: 0 when no file is open.
SInt16 CurResFile();
void UseResFile(SInt16 refNum);
// The file that owns a resource's handle, -1 when none.
SInt16 HomeResFile(Handle resource);
OSErr ResError();

// Looking resources up: nullptr when not found (resNotFound).
Handle GetResource(ResType type, ResIDT id);
Handle Get1Resource(ResType type, ResIDT id);
// Names compare ignoring case.
Handle GetNamedResource(ResType type, const Str255& name);
Handle Get1NamedResource(ResType type, const Str255& name);
SInt16 Count1Resources(ResType type);
Handle Get1IndResource(ResType type, SInt16 index); // 1-based, in stored order
SInt16 Count1Types();
void Get1IndType(ResType& type, SInt16 index); // 0 when out of range

// Changing the current file. AddResource takes over the handle (on failure the caller keeps
// it); a resource of the same type and ID in that file is replaced.
void AddResource(Handle data, ResType type, ResIDT id, const Str255& name);
void RemoveResource(Handle resource);
// The handle's bytes are to be written at the next update.
void ChangedResource(Handle resource);
// Takes the handle's bytes now; later changes to the handle need ChangedResource again.
void WriteResource(Handle resource);
// Disposes of the handle (refused with resAttrErr while it has unwritten changes).
void ReleaseResource(Handle resource);
// The caller owns the handle afterwards.
void DetachResource(Handle resource);

void GetResInfo(Handle resource, ResIDT& id, ResType& type, Str255& name);
// A null name keeps the resource's name.
void SetResInfo(Handle resource, ResIDT id, const Str255* name);

// A free ID (128 and up first) in every file of the search chain, or in the current file alone.
ResIDT UniqueID(ResType type);
ResIDT Unique1ID(ResType type);
