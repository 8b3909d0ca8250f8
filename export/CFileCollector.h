// The files of a set copied into the folders of a package or a player copy, with both forks
// and their Finder information. Each file is copied once however many slides use it; a
// different file whose name is already taken in the folder gets a name of its own ("name
// 2.jpg"), so that no copy overwrites another. The set written into the package points at the
// copies through GetRefs.
#pragma once

#include "engine/StoredFileRefs.h"
#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

#include <map>
#include <string>

class CFileCollector {
public:
    // Copies the file into the folder: true when a copy was made. A file that is not there
    // (or is not a file) and a file copied before give false. Throws CExportWriteError when
    // the copy cannot be written (a full disk, a folder that cannot be written to).
    Boolean Collect(const FSSpec& source, const FSSpec& folder);

    // The copy of a file collected before; the file itself for any other.
    StoredFileRefs GetRefs() const;
    // The copy of a collected file; false for a file not collected.
    Boolean FindCopy(const FSSpec& source, FSSpec& copy) const;

    // The name a copy gets in a folder that holds an item of its name already: "name 2.ext",
    // "name 3.ext", ... (the number before the extension, the whole kept within a stored
    // name's 63 bytes).
    static std::string NumberedName(const std::string& name, SInt32 number);

private:
    // Files by their path on the disk, to the copies made of them.
    std::map<std::string, FSSpec> mCopies;
};
