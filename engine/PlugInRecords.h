// The plug-in host's records: one loaded plug-in of the manager's table (PlugInRec) and the part
// of it that an instance keeps (PlugInFragRec: the code connection, the open resource fork and
// the ten entry points). The parameter block every entry point receives is the plug-in
// interface's PlugInData, at the machine's own width.
#pragma once

#define SLIDARA_PLUGIN_HOST
#include "SlidaraPlugIn.h"

#include "files/FSSpec.h"
#include "quickdraw/Picture.h"
#include "system/CodeFragments.h"
#include "system/PlugInHeader.h"

#include <array>

// The entry points, 1 to 10, in the order of the program's entry-point name list (203).
enum PlugInEntryPoint : SInt16 {
    kPlugInInit = 1,
    kPlugInDeinit,
    kPlugInBeginEffect,
    kPlugInEndEffect,
    kPlugInRunEffect,
    kPlugInDoOption,
    kPlugInGetDataSize,
    kPlugInGetDefData,
    kPlugInGetData,
    kPlugInSetData,
};
constexpr SInt16 kPlugInEntryCount = 10;

struct PlugInFragRec {
    CFragConnectionID connection = nullptr;
    SInt16 resRefNum = 0;
    // Entry k at index k - 1; nullptr when the library lacks it.
    std::array<void*, kPlugInEntryCount> entries{};

    void* Entry(PlugInEntryPoint k) const { return entries[std::size_t(k - 1)]; }
    template <typename Proc>
    Proc EntryAs(PlugInEntryPoint k) const { return reinterpret_cast<Proc>(Entry(k)); }
};

struct PlugInRec {
    PlugInHeader header;
    PlugInFragRec frag;
    UniquePicture icon;   // the list icon, detached from the file
    FSSpec file;
};
