// The file dialogs under scripted answers: a choice, a cancel, the replace question's result,
// and the folder each kind of dialog starts in.
#include "FrameworkTestEnvironment.h"

#include "TempFolder.h"
#include "files/Files.h"
#include "framework/UModalScript.h"
#include "framework/UNavServicesDialogs.h"

#include <gtest/gtest.h>

namespace {

using UNavServicesDialogs::LFileChooser;
using UNavServicesDialogs::LFileDesignator;

TEST(FileDialogTest, ChoicesCancelsAndReplacing)
{
    TempFolder folder;
    const auto existing = folder.Write("Holiday.slidara", std::string("XCSL"));
    FSSpec chosen;
    ASSERT_EQ(FSpFromPath(existing, chosen), noErr);
    FSSpec fresh;
    ASSERT_EQ(FSpFromPath(folder / "New Set.slidara", fresh), fnfErr);

    LFileChooser chooser;
    chooser.SetMessage("Choose a picture");
    UModalScript::ChooseFile(chosen);
    FSSpec out;
    EXPECT_TRUE(chooser.AskChooseOneFile(LFileTypeList(std::vector<OSType>{'JPEG'}), out));
    EXPECT_EQ(out, chosen);
    UModalScript::Cancel();
    EXPECT_FALSE(chooser.AskChooseFolder(out));

    LFileDesignator designator;
    designator.SetFileType('pSET');
    UModalScript::ChooseFile(chosen);
    EXPECT_TRUE(designator.AskDesignateFile("Untitled", out));
    EXPECT_TRUE(designator.IsReplacing());
    UModalScript::ChooseFile(fresh);
    EXPECT_TRUE(designator.AskDesignateFile("Untitled", out));
    EXPECT_FALSE(designator.IsReplacing());
    EXPECT_EQ(out.name.ToString(), "New Set.slidara");
}

TEST(FileDialogTest, TypeListsAcceptTheirTypes)
{
    const LFileTypeList any;
    EXPECT_TRUE(any.Accepts('TEXT'));
    const LFileTypeList pictures(std::vector<OSType>{'JPEG', 'PNGf'});
    EXPECT_TRUE(pictures.Accepts('PNGf'));
    EXPECT_FALSE(pictures.Accepts('MooV'));
    EXPECT_TRUE(LFileTypeList(ResIDT(31999)).IsEmpty()); // no such resource: every file
}

// A dialog starts where the last one of its kind chose, while that folder is there; the first
// time, and for a kind never used, in the Pictures folder the desktop names.
TEST(FileDialogTest, EachKindStartsInItsLastFolderElseInPictures)
{
    TempFolder folder;
    const auto photos = folder / "Photos";
    std::filesystem::create_directories(photos);
    folder.Write(".xdg/XDG_CONFIG_HOME/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + photos.string() + "\"\n");
    UNavServicesDialogs::SetLastFolders({});
    constexpr OSType kSets = 'XCSL';
    constexpr OSType kMedia = 'MEDI';
    EXPECT_EQ(UNavServicesDialogs::StartFolder(kSets), photos);

    const auto trip = folder.Write("Trip/beach.jpg", std::string("x")).parent_path();
    const auto sets = folder.Write("Sets/Holiday.slidara", std::string("XCSL")).parent_path();
    FSSpec file;
    ASSERT_EQ(FSpFromPath(trip / "beach.jpg", file), noErr);
    LFileChooser chooser;
    chooser.SetPreferenceKey(kMedia);
    UModalScript::ChooseFile(file);
    FSSpec out;
    ASSERT_TRUE(chooser.AskChooseOneFile(LFileTypeList(), out));
    EXPECT_EQ(UNavServicesDialogs::StartFolder(kMedia), trip);
    EXPECT_EQ(UNavServicesDialogs::StartFolder(kSets), photos); // another kind: its own

    // A folder chooser's choice is the folder itself; a save dialog's, the folder of the file.
    FSSpec setsFolder;
    ASSERT_EQ(FSpFromPath(sets, setsFolder), noErr);
    UModalScript::ChooseFile(setsFolder);
    ASSERT_TRUE(chooser.AskChooseFolder(out));
    EXPECT_EQ(UNavServicesDialogs::StartFolder(kMedia), sets);
    LFileDesignator designator;
    designator.SetPreferenceKey(kSets);
    FSSpec fresh;
    ASSERT_EQ(FSpFromPath(trip / "New Set.slidara", fresh), fnfErr);
    UModalScript::ChooseFile(fresh);
    ASSERT_TRUE(designator.AskDesignateFile("Untitled", out));
    EXPECT_EQ(UNavServicesDialogs::StartFolder(kSets), trip);

    // Cancelling keeps the folder; kept folders come back; a folder that went is not used.
    UModalScript::Cancel();
    EXPECT_FALSE(designator.AskDesignateFile("Untitled", out));
    const UNavServicesDialogs::FolderMap kept = UNavServicesDialogs::GetLastFolders();
    EXPECT_EQ(kept.at(kSets), trip.string());
    UNavServicesDialogs::SetLastFolders({});
    EXPECT_EQ(UNavServicesDialogs::StartFolder(kSets), photos);
    UNavServicesDialogs::SetLastFolders(kept);
    EXPECT_EQ(UNavServicesDialogs::StartFolder(kSets), trip);
    std::filesystem::remove_all(trip);
    EXPECT_EQ(UNavServicesDialogs::StartFolder(kSets), photos);
    UNavServicesDialogs::SetLastFolders({});
}

} // namespace
