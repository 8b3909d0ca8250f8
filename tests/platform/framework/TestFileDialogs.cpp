// The file dialogs under scripted answers: a choice, a cancel, the replace question's result.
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

} // namespace
