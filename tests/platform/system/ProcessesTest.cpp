/*
 * Walks the process list from its start to its end, and sends addresses to the URL launcher
 * through a function that records them instead of opening them. GetNextProcess moves the same psn
 * on at each call, so the first test's steps depend on their order.
 */
#include "system/Processes.h"
#include "system/UInternetConfig.h"
#include "toolbox/MacErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Processes, TheRunningProgramAndTheFileManagerAreTheProcesses)
{
    ProcessSerialNumber current;
    ASSERT_EQ(GetCurrentProcess(current), noErr);
    ProcessSerialNumber psn{0, kNoProcess};
    ASSERT_EQ(GetNextProcess(psn), noErr);
    EXPECT_EQ(psn, current);
    FSSpec program;
    ProcessInfoRec info;
    info.processAppSpec = &program;
    ASSERT_EQ(GetProcessInformation(psn, info), noErr);
    EXPECT_EQ(info.processType, OSType('APPL'));
    EXPECT_FALSE(program.name.IsEmpty());
    // The desktop's file manager stands for the Finder.
    ASSERT_EQ(GetNextProcess(psn), noErr);
    EXPECT_EQ(psn, FinderProcess());
    ProcessInfoRec finder;
    ASSERT_EQ(GetProcessInformation(psn, finder), noErr);
    EXPECT_EQ(finder.processSignature, kFinderSignature);
    EXPECT_EQ(finder.processType, kFinderType);
    EXPECT_EQ(GetNextProcess(psn), procNotFound);
    EXPECT_EQ(GetProcessInformation(ProcessSerialNumber{5, 5}, info), procNotFound);
}

TEST(InternetConfig, OnlyWebAndMailAddressesAreLaunched)
{
    std::vector<std::string> launched;
    // The launcher keeps a reference to the local list, so it has to be taken out again before the
    // test returns.
    UInternetConfig::SetLauncher([&](std::string_view url) {
        launched.emplace_back(url);
        return true;
    });
    const auto launch = [](const std::string& text, SInt32 from, SInt32 to) {
        return UInternetConfig::PP_ICLaunchURL(Str255(), text.data(), SInt32(text.size()), from, to);
    };
    // An empty selection, from equal to to, means the whole text.
    EXPECT_EQ(launch("https://example.org/a b", 0, 0), noErr);
    // The end is exclusive: the address begins after the 4 characters of "see " and is 18 long, so
    // it ends at 22.
    EXPECT_EQ(launch("see http://example.org now", 4, 22), noErr) << "the selection only";
    EXPECT_EQ(launch("file:///etc/passwd", 0, 0), paramErr);
    EXPECT_EQ(launch("ssh://host", 0, 0), paramErr);
    EXPECT_EQ(launch("", 0, 0), paramErr);
    UInternetConfig::SetLauncher(nullptr);
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/a%20b", "http://example.org"}));
}
