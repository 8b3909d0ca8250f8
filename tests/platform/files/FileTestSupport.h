// Shortcuts for the File Manager tests.
#pragma once

#include "files/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

inline FSSpec SpecFor(const std::filesystem::path& path)
{
    FSSpec spec;
    const OSErr err = FSpFromPath(path, spec);
    EXPECT_TRUE(err == noErr || err == fnfErr) << err;
    return spec;
}

inline SInt32 FolderID(const std::filesystem::path& folder)
{
    SInt32 dirID = 0;
    Boolean isDirectory = false;
    EXPECT_EQ(FSpGetDirectoryID(SpecFor(folder), dirID, isDirectory), noErr);
    EXPECT_TRUE(isDirectory);
    return dirID;
}
