// The background-music files of the open set, 1-based in play order, and their block of the
// set file. The option palette's music list view shows and edits them.
#pragma once

#include "engine/StoredFileRefs.h"
#include "files/FSSpec.h"
#include "toolbox/PString.h"

#include <array>
#include <optional>
#include <vector>

class CEngineHost;
class LStream;

class CBGMList {
public:
    explicit CBGMList(CEngineHost* app);

    // The files found, 1-based in play order: the files kept while not found are not counted.
    SInt32 GetCount() const;
    // The file at a 1-based index; false when the index is outside the list.
    Boolean GetFile(SInt32 index, FSSpec& file) const;
    void Append(const FSSpec& file);
    // Puts the file at a 1-based index (1 to count + 1); the files from there move down.
    void Insert(SInt32 index, const FSSpec& file);
    // Removes the file at a 1-based index; nothing happens outside the list.
    void Remove(SInt32 index);
    void Clear() { mEntries.clear(); }

    // The files not found when the set was read, kept in their places for the set file until
    // the user removes them, and their stored names in list order.
    SInt32 GetNotFoundCount() const;
    std::vector<Str63> GetNotFoundNames() const;
    // Gives them up; true when there were any.
    Boolean RemoveNotFound();

    // The count, then the file specifications of 70 bytes each, in list order: a file kept
    // while not found as it was read. A set written for another place (with refs) has the
    // files found alone.
    void Save(LStream& stream, const StoredFileRefs& refs = {}) const;
    // Appends the files of the block, where the application finds them; a file that cannot be
    // found is kept. A count beyond the bytes left reads what is there.
    void Read(LStream& stream);

private:
    struct Entry {
        FSSpec file;                                  // where it is (as stored when not found)
        std::optional<std::array<UInt8, kFSSpecStoredSize>> stored;   // as read, when not found
    };
    // The entry of the 1-based index among the files found; end() when there is none.
    std::vector<Entry>::iterator Found(SInt32 index);
    std::vector<Entry>::const_iterator Found(SInt32 index) const;

    CEngineHost* mApp;
    std::vector<Entry> mEntries;
};
