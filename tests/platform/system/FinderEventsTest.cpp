/*
 * Sends Apple events to the Finder's address and checks which requests come out for the desktop.
 * The fixture puts its own handler into UFinderDesktop, which notes each action and path in calls
 * and opens nothing, so no file manager or program is started. Reveal and Open build the two kinds
 * of event, and AESend returns the outcome directly. A test therefore compares both the error and
 * the recorded calls, and clears calls between its steps.
 */
#include "system/FinderEvents.h"

#include "files/Aliases.h"
#include "files/Files.h"
#include "system/Processes.h"
#include "tests/support/TempFolder.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

using EAction = UFinderDesktop::EAction;
using Call = std::pair<EAction, std::filesystem::path>;

class FinderEventsTest : public ::testing::Test {
protected:
    FinderEventsTest()
    {
        // The handler keeps a pointer to this fixture, so the destructor has to remove it before
        // the next test gets a fixture of its own. Only ShowItem can be made to fail, through
        // fileManagerAnswers.
        UFinderDesktop::SetHandler([this](EAction action, const std::filesystem::path& path) {
            calls.emplace_back(action, path);
            return action != EAction::ShowItem || fileManagerAnswers;
        });
    }
    ~FinderEventsTest() override { UFinderDesktop::SetHandler(nullptr); }

    static AEAddressDesc Finder()
    {
        UInt8 signature[4];
        StoreU32(signature, kFinderSignature);
        AEAddressDesc address;
        AECreateDesc(typeApplSignature, signature, sizeof signature, address);
        return address;
    }
    static FSSpec Spec(const std::filesystem::path& path)
    {
        FSSpec spec;
        // The error is not looked at: a test may ask for a missing file, and the failure is then
        // expected from the event.
        FSpFromPath(path, spec);
        return spec;
    }
    // Reveal: one file specification as the direct object.
    OSErr Reveal(const std::filesystem::path& path, const AEAddressDesc& to = Finder()) const
    {
        AppleEvent event;
        AECreateAppleEvent(kAEMiscStandards, kAEMakeObjectsVisible, to, -1, 0, event);
        UInt8 stored[kFSSpecStoredSize];
        StoreFSSpec(Spec(path), stored);
        AEPutParamPtr(event, keyDirectObject, typeFSS, stored, sizeof stored);
        AppleEvent reply;
        // No reply is asked for, yet errors such as fnfErr come back as the result of AESend.
        return AESend(event, reply, kAENoReply | kAECanInteract, kAENormalPriority, kAEDefaultTimeout);
    }
    // Open: a list of aliases as the direct object.
    OSErr Open(const std::vector<std::filesystem::path>& paths) const
    {
        AEDescList list;
        AECreateList(list);
        for (const auto& path : paths) {
            AliasHandle alias = nullptr;
            EXPECT_EQ(NewAlias(nullptr, Spec(path), alias), noErr);
            // Index 0 appends to the list, which keeps the order of paths. The list copies the
            // alias's bytes, so the handle can be disposed of at once.
            AEPutPtr(list, 0, typeAlias, alias->bytes.data(), Size(alias->bytes.size()));
            DisposeHandle(alias);
        }
        AppleEvent event;
        AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, Finder(), -1, 0, event);
        AEPutParamDesc(event, keyDirectObject, list);
        AppleEvent reply;
        return AESend(event, reply, kAENoReply, kAENormalPriority, kAEDefaultTimeout);
    }

    TempFolder folder;
    std::vector<Call> calls;
    // What the handler answers to ShowItem; false plays a desktop without a file manager that can
    // show an item.
    bool fileManagerAnswers = true;
};

} // namespace

TEST_F(FinderEventsTest, RevealAsksTheFileManagerThenOpensTheFolder)
{
    const auto photo = folder.Write("trip/photo.jpg", "jpeg");
    EXPECT_EQ(Reveal(photo), noErr);
    EXPECT_EQ(calls, (std::vector<Call>{{EAction::ShowItem, photo}}));

    calls.clear();
    // With ShowItem refused, the folder holding the photo is opened instead, and the event still
    // succeeds.
    fileManagerAnswers = false;
    EXPECT_EQ(Reveal(photo), noErr);
    EXPECT_EQ(calls, (std::vector<Call>{{EAction::ShowItem, photo}, {EAction::OpenFolder, photo.parent_path()}}));

    calls.clear();
    EXPECT_EQ(Reveal(folder.Path() / "missing.jpg"), fnfErr);
    // An address that names this process and not the Finder. The event fails with
    // connectionInvalid although the photo exists, and nothing reaches the desktop.
    AEAddressDesc elsewhere;
    const ProcessSerialNumber self{0, kCurrentProcess};
    AECreateDesc(typeProcessSerialNumber, &self, sizeof self, elsewhere);
    EXPECT_EQ(Reveal(photo, elsewhere), connectionInvalid);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FinderEventsTest, OpenHandsDocumentsToTheDesktopButRunsNoProgram)
{
    const auto photo = folder.Write("photo.jpg", "jpeg");
    const auto song = folder.Write("song.mp3", "mp3");
    EXPECT_EQ(Open({photo, song}), noErr);
    EXPECT_EQ(calls, (std::vector<Call>{{EAction::OpenFile, photo}, {EAction::OpenFile, song}}));

    // A program or a launcher named as a slide's file would run: it is refused.
    calls.clear();
    const auto script = folder.Write("photo.sh", "#!/bin/sh\n");
    // The script gets the owner's execute permission. The launcher below is not given it here and
    // has its extension in capitals, so it must be known by its name, whatever the case.
    std::filesystem::permissions(script, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    const auto launcher = folder.Write("Viewer.DESKTOP", "[Desktop Entry]\nExec=xterm\n");
    EXPECT_EQ(Open({script}), paramErr);
    EXPECT_EQ(Open({launcher}), paramErr);
    EXPECT_EQ(Open({folder.Path()}), paramErr) << "a folder is no document";
    // Each refusal came before the handler was asked, so not even a first request got through.
    EXPECT_TRUE(calls.empty());
}
