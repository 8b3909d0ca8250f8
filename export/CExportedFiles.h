// The files an export wrote into the folder the user chose, listed in a small hidden file there
// (".slidaralive-export": one line per file, its size, its modification time and its path in
// the folder). The next export into that folder replaces the files of the list that are still
// as they were written, and removes those it does not write again; any other file, the user's,
// is never replaced or removed. A list that names anything but a plain file of the folder or of
// the export's own sub-folders is not believed for that entry.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CExportedFiles {
public:
    static constexpr const char* kListName = ".slidaralive-export";

    // Reads the list of the earlier export in folder, whose files may lie in the folder itself
    // and in the sub-folders named.
    CExportedFiles(const FSSpec& folder, std::vector<std::string> subFolders);

    // The earlier export wrote the file and it is as it was written.
    Boolean IsEarlier(const FSSpec& file) const;
    // Writing the file touches nothing of the user's: nothing is there, or the earlier
    // export's file.
    Boolean IsFree(const FSSpec& file) const;
    // A file this export wrote, or kept of the earlier export's.
    void Add(const FSSpec& file);

    // The export is over. After a complete one the earlier files it did not write again are
    // removed; after one that stopped or failed they stay listed. The list is written anew.
    void Finish(Boolean complete);

private:
    struct Stamp {
        std::uintmax_t size = 0;
        SInt64 modified = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    // The file's path in the folder ("name" or "sub-folder/name"); none for any other place.
    std::optional<std::string> Relative(const FSSpec& file) const;
    std::optional<std::string> Relative(const std::filesystem::path& path) const;
    // Size and time of a plain file (not a link); none for anything else.
    static std::optional<Stamp> StampOf(const std::filesystem::path& path);
    Boolean StillAsWritten(const std::string& relative, const Stamp& stamp) const;
    void Read();
    void Write(const std::map<std::string, Stamp>& files) const;

    std::optional<std::filesystem::path> mFolder;
    std::vector<std::string> mSubFolders;
    std::map<std::string, Stamp> mEarlier;
    std::map<std::string, Stamp> mWritten;
};
