/*
 * Turns a special folder type into a path, taken from an environment variable or a default, and
 * then into the volume and directory ID that File Manager calls use. FindFolder gets its path from
 * FolderPathForType, so both agree on where a folder lies. FolderPathForType only works out the
 * path and does not check that it exists.
 */
#include "files/Folders.h"

#include "files/CDirectoryCatalogue.h"
#include "files/ItemPaths.h"
#include "toolbox/MacErrors.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

// An environment folder when it is set to an absolute path.
std::optional<std::filesystem::path> EnvFolder(const char* name)
{
    const char* value = std::getenv(name);
    // A relative or empty value counts as not set, so the caller falls back to its default.
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> HomeFolder(const char* relative)
{
    const auto home = EnvFolder("HOME");
    return home ? std::optional(*home / relative) : std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> FolderPathForType(OSType folderType)
{
    switch (folderType) {
    case kPreferencesFolderType:
        if (auto folder = EnvFolder("XDG_CONFIG_HOME"))
            return folder;
        return HomeFolder(".config");
    case kApplicationSupportFolderType:
        if (auto folder = EnvFolder("XDG_DATA_HOME"))
            return folder;
        return HomeFolder(".local/share");
    case kTemporaryFolderType:
        if (auto folder = EnvFolder("TMPDIR"))
            return folder;
        return std::filesystem::path("/tmp");
    case kSystemSoundsFolderType:
        if (auto folder = EnvFolder("SLIDARA_SOUNDS"))
            return folder;
        return std::filesystem::path("/usr/share/sounds/freedesktop/stereo");
    default:
        return std::nullopt;
    }
}

OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16& foundVRefNum, SInt32& foundDirID)
{
    (void)vRefNum; // every folder type has one place
    const auto folder = FolderPathForType(folderType);
    if (!folder)
        return fnfErr;
    const std::filesystem::path clean = CleanPath(*folder);
    std::error_code ec;
    // The sounds folder is not created even when the caller asks. The error code keeps
    // create_directories from throwing; a folder that could not be made shows below as directory
    // ID 0.
    if (createFolder && folderType != kSystemSoundsFolderType)
        std::filesystem::create_directories(clean, ec);
    CDirectoryCatalogue& catalogue = CDirectoryCatalogue::Instance();
    const SInt32 dirID = catalogue.IDForFolder(clean);
    if (dirID == 0)
        return fnfErr;
    // The results are written only on success, so after fnfErr the caller's variables are
    // unchanged.
    foundVRefNum = catalogue.VolumeFor(clean);
    foundDirID = dirID;
    return noErr;
}
