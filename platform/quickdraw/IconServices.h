// Icon Services: a registry of icons by creator and type. A program registers an icon from an
// icon file under its own creator and a type, and panes that name that creator and type (a
// bevel button's icon in a layout) show it for as long as it stays registered. An icon file
// holds the same picture at several sizes; the icon draws with the size that suits.
//
// Counting as the toolbox counts: registering gives a reference (a second registration of the
// same creator and type adds one to the icon already there and reads no file); GetIconRef adds
// a reference; ReleaseIconRef gives one back; UnregisterIconRef undoes one registration, and
// the last one takes the icon out of the registry. An icon lives until both are done.
#pragma once

#include "files/FSSpec.h"
#include "files/Folders.h"
#include "toolbox/MacTypes.h"

struct OpaqueIconRef;
using IconRef = OpaqueIconRef*;

constexpr OSErr noSuchIconErr = -2582;
constexpr OSErr invalidIconRefErr = -2580;

// noErr with the icon; fnfErr for a file that is not there, noSuchIconErr for a file that
// holds no icon the program can read.
OSErr RegisterIconRefFromIconFile(OSType creator, OSType iconType, const FSSpec& iconFile, IconRef* outIconRef);
// The registered icon of that creator and type (the volume is not looked at); noSuchIconErr
// when none is registered.
OSErr GetIconRef(SInt16 vRefNum, OSType creator, OSType iconType, IconRef* outIconRef);
OSErr ReleaseIconRef(IconRef iconRef);
OSErr UnregisterIconRef(OSType creator, OSType iconType);
// True while an icon of that creator and type is registered.
Boolean IsIconRegistered(OSType creator, OSType iconType);
