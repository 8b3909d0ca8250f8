/*
 * Points SLIDARA_SOUNDS at a temporary folder and checks which names are listed and found there.
 * The variable belongs to the whole process, so the test unsets it at the end.
 */
#include "TempFolder.h"

#include "files/Files.h"
#include "files/SystemSounds.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(SystemSounds, ANameIsFoundOnlyAmongTheFolderFiles)
{
    TempFolder tmp;
    tmp.Write("Sounds/bell.oga", std::string("bell"));
    tmp.Write("Sounds/Glass", std::string("glass"));
    tmp.Write("Sounds/inner/deep.oga", std::string("deep"));
    tmp.Write("secret.oga", std::string("outside"));
    setenv("SLIDARA_SOUNDS", (tmp / "Sounds").c_str(), 1);

    // Capitals sort before small letters here, and neither the subfolder "inner" nor the file in
    // it is listed.
    EXPECT_EQ(ListSystemSounds(), (std::vector<std::string>{"Glass", "bell.oga"}));
    FSSpec spec;
    ASSERT_EQ(FindSystemSound("bell.oga", spec), noErr);
    EXPECT_EQ(FSpGetPath(spec), tmp / "Sounds" / "bell.oga");
    ASSERT_EQ(FindSystemSound("Glass", spec), noErr);
    // A lookup takes an exact file name: other case, folders, paths and dot names are all refused.
    for (const char* name : {"", "BELL.OGA", "inner", "inner/deep.oga", "../secret.oga", "..", ".",
                             "/usr/share/sounds/freedesktop/stereo/bell.oga", "missing.oga"})
        EXPECT_EQ(FindSystemSound(name, spec), fnfErr) << name;

    setenv("SLIDARA_SOUNDS", (tmp / "none").c_str(), 1);
    EXPECT_TRUE(ListSystemSounds().empty());
    EXPECT_EQ(FindSystemSound("bell.oga", spec), fnfErr);
    unsetenv("SLIDARA_SOUNDS");
}
