/*
 * Locates the system sounds folder afresh on each call and offers its regular files as sounds; a
 * lookup by name searches that same listing, so it finds just what the listing shows.
 */
#include "files/SystemSounds.h"

#include "files/Files.h"
#include "files/FolderListing.h"
#include "files/Folders.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

std::optional<std::filesystem::path> SoundsFolder()
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    FSSpec folder;
    // A missing folder is not created here: the lookup fails and the callers see no sounds.
    if (FindFolder(kOnSystemDisk, kSystemSoundsFolderType, kDontCreateFolder, vRefNum, dirID) != noErr
        || FSMakeFSSpec(vRefNum, dirID, Str255(), folder) != noErr)
        return std::nullopt;
    return FSpGetPath(folder);
}

} // namespace

std::vector<std::string> ListSystemSounds()
{
    std::vector<std::string> sounds;
    const auto folder = SoundsFolder();
    if (!folder)
        return sounds;
    const FolderItems items = ListFolder(*folder);
    for (const std::string& name : items->names) {
        std::error_code ec;
        // Follows links, so a link to a regular file counts; with ec, an entry that cannot be
        // examined is skipped instead of throwing.
        if (std::filesystem::is_regular_file(*folder / name, ec))
            sounds.push_back(name);
    }
    // Byte order, so "Zap" comes before "alert".
    std::sort(sounds.begin(), sounds.end());
    return sounds;
}

OSErr FindSystemSound(std::string_view name, FSSpec& spec)
{
    const auto folder = SoundsFolder();
    if (!folder || name.empty())
        return fnfErr;
    const std::vector<std::string> sounds = ListSystemSounds();
    // The match is exact, case included: "beep" does not find "Beep".
    const auto found = std::find(sounds.begin(), sounds.end(), name);
    if (found == sounds.end())
        return fnfErr;
    return FSpFromPath(*folder / *found, spec);
}
