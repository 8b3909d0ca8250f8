// The background-music files of the open set, 1-based in play order, and their block of the
// set file. The option palette's music list view shows and edits them.
#pragma once

#include "engine/StoredFileRefs.h"
#include "files/FSSpec.h"

#include <vector>

class CEngineHost;
class LStream;

class CBGMList {
public:
    explicit CBGMList(CEngineHost* app);

    SInt32 GetCount() const { return static_cast<SInt32>(mFiles.size()); }
    // The file at a 1-based index; false when the index is outside the list.
    Boolean GetFile(SInt32 index, FSSpec& file) const;
    void Append(const FSSpec& file) { mFiles.push_back(file); }
    // Puts the file at a 1-based index (1 to count + 1); the files from there move down.
    void Insert(SInt32 index, const FSSpec& file);
    // Removes the file at a 1-based index; nothing happens outside the list.
    void Remove(SInt32 index);
    void Clear() { mFiles.clear(); }

    // The count, then the file specifications of 70 bytes each, in list order.
    void Save(LStream& stream, const StoredFileRefs& refs = {}) const;
    // Appends the files of the block that the application finds (where it finds them); a
    // file that cannot be found is left out, a count beyond the bytes left reads what is there.
    void Read(LStream& stream);

private:
    CEngineHost* mApp;
    std::vector<FSSpec> mFiles;
};
