// A file system specification: volume, parent folder ID and name, as the File Manager and
// stored records keep it. An all-zero specification means "no file".
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <cstddef>

struct FSSpec {
    SInt16 vRefNum = 0;
    SInt32 parID = 0;
    Str63 name;

    bool IsNone() const { return vRefNum == 0 && parID == 0 && name.IsEmpty(); }
    friend bool operator==(const FSSpec& a, const FSSpec& b)
    {
        return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name == b.name;
    }
};

// For sets and maps of specifications: equal specifications hash alike.
struct FSSpecHash {
    std::size_t operator()(const FSSpec& spec) const;
};

// Size of the stored form: vRefNum (s16), parID (s32), the name in a 64-byte field.
constexpr std::size_t kFSSpecStoredSize = 70;

void StoreFSSpec(const FSSpec& spec, UInt8* out70);
// The name's length byte is clamped to its field.
FSSpec LoadFSSpec(const UInt8* in70);
