/*
 * Checks that a replacement is built under a temporary name and takes the target's name only at
 * Commit. The folder test runs the same steps twice, first letting the item go out of scope
 * uncommitted, then committing. The file test follows the type and creator codes, which must come
 * from the new file and not from the one replaced.
 */
#include "FileTestSupport.h"
#include "TempFolder.h"

#include "files/ReplacingItem.h"
#include "files/Sidecar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fs = std::filesystem;

TEST(ReplacingItem, AFolderTakesTheTargetsPlaceOnlyWhenCommitted)
{
    TempFolder tmp;
    tmp.Write("w/Pkg/old.txt", "old");
    {
        ReplacingItem item(SpecFor(tmp / "w/Pkg"), ReplacingItem::EKind::Folder);
        ASSERT_EQ(item.Error(), noErr);
        EXPECT_EQ(FolderID(*FSpGetPath(item.GetTemp())), item.GetTempDirID());
        tmp.Write("w/" + FSpGetPath(item.GetTemp())->filename().string() + "/new.txt", "new");
        // Not committed: the old folder is as it was and the new one is gone.
    }
    EXPECT_EQ(Names(tmp / "w"), std::set<std::string>{"Pkg"});
    EXPECT_EQ(Names(tmp / "w/Pkg"), std::set<std::string>{"old.txt"});
    {
        // The temporary folder lies beside the target in "w", so its file name alone is enough to
        // write into it.
        ReplacingItem item(SpecFor(tmp / "w/Pkg"), ReplacingItem::EKind::Folder);
        tmp.Write("w/" + FSpGetPath(item.GetTemp())->filename().string() + "/new.txt", "new");
        ASSERT_EQ(item.Commit(), noErr);
    }
    EXPECT_EQ(Names(tmp / "w"), std::set<std::string>{"Pkg"});
    EXPECT_EQ(Names(tmp / "w/Pkg"), std::set<std::string>{"new.txt"});
}

TEST(ReplacingItem, AFileReplacesAnOlderOneWithItsSidecar)
{
    TempFolder tmp;
    tmp.Write("w/Copy", "old");
    // The old file gets codes that differ from the new one's, so a stale sidecar would show up
    // below as 'TEXT' and 'ttxt'.
    FInfo oldInfo;
    oldInfo.fdType = 'TEXT';
    oldInfo.fdCreator = 'ttxt';
    ASSERT_EQ(FSpSetFInfo(SpecFor(tmp / "w/Copy"), oldInfo), noErr);
    ReplacingItem item(SpecFor(tmp / "w/Copy"), ReplacingItem::EKind::File);
    ASSERT_EQ(item.Error(), noErr);
    EXPECT_FALSE(FSpExists(item.GetTemp())) << "only the name is reserved";
    ASSERT_EQ(FSpCreate(item.GetTemp(), 'CoSl', 'APPL', smSystemScript), noErr);
    ASSERT_EQ(item.Commit(), noErr);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(SpecFor(tmp / "w/Copy"), info), noErr);
    EXPECT_EQ(info.fdType, OSType('APPL'));
    EXPECT_EQ(info.fdCreator, OSType('CoSl'));
    // Exactly these two names may remain: a leftover temporary file or a sidecar under the
    // temporary name would fail here.
    EXPECT_EQ(Names(tmp / "w"), (std::set<std::string>{"Copy", "._Copy"}));
}
