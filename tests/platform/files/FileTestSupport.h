// Shortcuts for the File Manager tests.
#pragma once

#include "files/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

inline FSSpec SpecFor(const std::filesystem::path& path)
{
    FSSpec spec;
    const OSErr err = FSpFromPath(path, spec);
    // A missing file is fine, since tests use such specs to create files. Any other error, such as
    // a missing folder, fails the test, though the spec is still returned.
    EXPECT_TRUE(err == noErr || err == fnfErr) << err;
    return spec;
}

inline SInt32 FolderID(const std::filesystem::path& folder)
{
    SInt32 dirID = 0;
    Boolean isDirectory = false;
    // The folder must exist. These checks don't stop the test, so after a failure the caller may
    // go on with the ID 0.
    EXPECT_EQ(FSpGetDirectoryID(SpecFor(folder), dirID, isDirectory), noErr);
    EXPECT_TRUE(isDirectory);
    return dirID;
}

// The names of the items in a folder.
inline std::set<std::string> Names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    // The set sorts the names, as a directory is read in no fixed order; sidecars are included.
    return names;
}
