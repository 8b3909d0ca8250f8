/*
 * Converts in both directions between a directory ID with a stored name and a Linux path. ItemPath
 * asks the catalogue for the folder and resolves the name in it; SpecForPath cleans the path, then
 * has the catalogue give its parent folder an ID. Both treat the root as an empty name in
 * fsRtParID, so it survives the round trip.
 */
#include "files/ItemPaths.h"

#include "files/CDirectoryCatalogue.h"
#include "files/FileNames.h"
#include "files/Files.h"
#include "toolbox/MacErrors.h"

#include <sys/stat.h>

OSErr ItemPath(SInt32 dirID, std::string_view storedName, std::filesystem::path& path)
{
    if (const OSErr err = CheckStoredName(storedName); err != noErr)
        return err;
    if (dirID == fsRtParID) {
        // Only the root folder lies in the root's parent; its name is empty.
        if (!storedName.empty())
            return fnfErr;
        path = "/";
        return noErr;
    }
    std::filesystem::path folder;
    if (const OSErr err = CDirectoryCatalogue::Instance().FolderForID(dirID, folder); err != noErr)
        return err;
    path = storedName.empty() ? folder : ResolveStoredName(folder, storedName);
    return noErr;
}

std::filesystem::path CleanPath(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path clean = std::filesystem::absolute(path, ec).lexically_normal();
    // Normalizing keeps a trailing slash: "/a/b/" has no filename, and its parent path is "/a/b".
    // The root has no filename either, but must stay "/".
    if (!clean.has_filename() && clean.has_parent_path() && clean != clean.root_path())
        clean = clean.parent_path();
    return clean;
}

OSErr SpecForPath(const std::filesystem::path& path, FSSpec& spec)
{
    CDirectoryCatalogue& catalogue = CDirectoryCatalogue::Instance();
    const std::filesystem::path clean = CleanPath(path);
    if (clean == clean.root_path()) {
        spec = FSSpec{catalogue.VolumeFor(clean), fsRtParID, Str63()};
        return noErr;
    }
    const std::filesystem::path folder = clean.parent_path();
    const SInt32 parID = catalogue.IDForFolder(folder);
    if (parID == 0)
        return dirNFErr;
    const std::string name = clean.filename().string();
    struct stat st {};
    const bool exists = ::stat(clean.c_str(), &st) == 0;
    // An existing item's stored name is made with its inode number; a missing item has none, so
    // its name comes from the text alone.
    spec = FSSpec{catalogue.VolumeFor(folder), parID, exists ? StoredNameFor(name, st.st_ino) : StoredNameForNew(name)};
    return exists ? noErr : fnfErr;
}
