// Code fragments: plug-in code. A fragment is the ELF shared object in a file's data fork,
// loaded with dlopen (all of its references bound at once, its symbols kept to itself);
// its exported functions are found by name with dlsym. Loading a library runs its start-up
// code: only load files the user has agreed to run.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <string_view>

class FragmentConnection;
using CFragConnectionID = FragmentConnection*;
using CFragLoadOptions = UInt32;
using CFragSymbolClass = UInt8;

enum : CFragLoadOptions {
    kReferenceCFrag = 1,
    kFindCFrag = 2,
    // A copy of its own for each connection. Here a file's library is mapped once for the
    // whole program, whichever option is given: load each plug-in file once.
    kPrivateCFragCopy = 5,
};

enum : CFragSymbolClass {
    kCodeCFragSymbol = 0,
    kDataCFragSymbol = 1,
};

constexpr UInt32 kCFragGoesToEOF = 0;

// Loads the library of the file's data fork. Only the whole data fork (offset 0, length 0)
// can hold one. fnfErr when the file does not exist, paramErr for another offset or length,
// cfragNoLibraryErr when it is no loadable library (not ELF, another machine's, a missing
// library it needs): errMessage then names the file and the loader's reason. mainAddr (when
// given) gets nullptr: a shared object has no main entry.
OSErr GetDiskFragment(const FSSpec& file, UInt32 offset, UInt32 length, std::string_view fragName,
                      CFragLoadOptions options, CFragConnectionID* connID, void** mainAddr, Str255* errMessage);
// The address of the exported symbol of that name; cfragNoSymbolErr when there is none.
OSErr FindSymbol(CFragConnectionID connID, std::string_view symName, void** symAddr, CFragSymbolClass* symClass);
// Unloads the library (once its last connection closes) and sets the ID to nullptr.
OSErr CloseConnection(CFragConnectionID* connID);
