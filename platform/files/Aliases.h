// Aliases: a stored record that finds a file again after it moved. Ours keeps the absolute
// path and the file's device and inode, so a file moved within its file system is found.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"

using AliasHandle = Handle;

// A new alias of target (fromFile, a file that the alias is kept with, is not used for lookups
// here and may be null). The caller owns the handle (DisposeHandle).
OSErr NewAlias(const FSSpec* fromFile, const FSSpec& target, AliasHandle& alias);
// Finds the target again: by its path, else by its inode in the file system it was on (its
// old folder first). wasChanged is set when the record was updated to the new place.
// fnfErr when the target is gone; paramErr for a damaged record.
OSErr ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec& target, Boolean& wasChanged);
