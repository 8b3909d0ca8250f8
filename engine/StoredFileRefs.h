// Where a set written for another place (a package folder, a player copy) points for a file
// that its slides, master slide or music use: the copy of the file there, or the file itself.
#pragma once

#include "files/FSSpec.h"

#include <functional>

using StoredFileRefs = std::function<FSSpec(const FSSpec&)>;

// The file a reference names when the set is written with refs (unchanged without them).
inline FSSpec StoredFileRef(const StoredFileRefs& refs, const FSSpec& file)
{
    return refs ? refs(file) : file;
}
