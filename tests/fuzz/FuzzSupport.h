// What the fuzz targets share: a folder of their own that the XDG folders point into, so that
// nothing a target does reaches the user's files, removed when the target ends. Its folder
// "files" is known to the directory catalogue as kFilesFolderID, so that stored file
// specifications in the corpus (set files, preferences) can name the files kept there.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

constexpr SInt32 kFilesFolderID = 1000;

// A broken promise aborts, naming its line, so that a finding says which check it broke.
inline void Require(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz: check failed at %s:%d\n", file, line);
    std::abort();
}

// Made on first use, before any file call of the target; never destroyed, so that the exit
// handler can still use it.
inline const std::filesystem::path& Sandbox()
{
    namespace fs = std::filesystem;
    static const fs::path* const folder = [] {
        std::string pattern = (fs::temp_directory_path() / "slidara-fuzz-XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr);
        const fs::path root(pattern);
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            fs::create_directories(root / var);
            setenv(var, (root / var).c_str(), 1);
        }
        fs::create_directories(root / "files");
        fs::create_directories(root / "XDG_DATA_HOME/slidaralive");
        std::ofstream(root / "XDG_DATA_HOME/slidaralive/directories")
            << "D " << kFilesFolderID << " 0 0 0 " << (root / "files").string() << "\n";
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Sandbox(), ec);
        });
        return new fs::path(root);
    }();
    return *folder;
}

inline std::filesystem::path FilesFolder()
{
    return Sandbox() / "files";
}

} // namespace fuzz
