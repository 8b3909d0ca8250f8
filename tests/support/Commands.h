// Programs that tests run as a user would (cp, tar, rsync), without a shell between.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs the program (looked up in PATH) with its arguments; true when it ended with status 0.
bool RunCommand(const std::vector<std::string>& args);

// The ways a person copies a folder: each copies from's contents into a new folder to.
struct FolderCopier {
    const char* name;
    bool (*copy)(const std::filesystem::path& from, const std::filesystem::path& to);
};
// "cp -r", a tar archive written and unpacked, and "rsync -a".
const std::vector<FolderCopier>& FolderCopiers();
