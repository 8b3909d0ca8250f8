// Special folders (FindFolder), mapped to the XDG folders of the desktop.
#pragma once

#include "toolbox/MacTypes.h"

#include <filesystem>
#include <optional>

constexpr SInt16 kOnSystemDisk = -32768;
constexpr Boolean kCreateFolder = true;
constexpr Boolean kDontCreateFolder = false;

enum : OSType {
    kPreferencesFolderType = 'pref',      // $XDG_CONFIG_HOME, default ~/.config
    kTemporaryFolderType = 'temp',        // $TMPDIR, default /tmp
    kSystemSoundsFolderType = 'ssnd',     // $SLIDARA_SOUNDS, default the freedesktop sound theme
    kApplicationSupportFolderType = 'asup', // $XDG_DATA_HOME, default ~/.local/share
};

// The path of that special folder by the rules above; none for an unknown folder type, or when
// the variables it depends on are not set.
std::optional<std::filesystem::path> FolderPathForType(OSType folderType);

// fnfErr for an unknown folder type or a folder that is missing (and not created).
OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16& foundVRefNum,
                 SInt32& foundDirID);
