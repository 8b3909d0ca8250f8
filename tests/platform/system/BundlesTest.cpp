// Items of the bundle folder found by name, as URLs.
#include "system/Bundles.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

struct Found {
    std::string path;
    bool directory = false;
};

// Looks an item up in the main bundle; a null type or subDir means that none is given. The result
// is empty when there is no such item.
std::optional<Found> Lookup(const char* name, const char* type = nullptr, const char* subDir = nullptr)
{
    const auto make = [](const char* text) {
        return text != nullptr ? CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8) : nullptr;
    };
    const CFStringRef nameRef = make(name);
    const CFStringRef typeRef = make(type);
    const CFStringRef subDirRef = make(subDir);
    const CFURLRef url = CFBundleCopyResourceURL(CFBundleGetMainBundle(), nameRef, typeRef, subDirRef);
    // These strings were created here and must be released whether or not the lookup succeeded.
    // CFRelease does not accept null, hence the test for the parts left out.
    for (CFTypeRef ref : {CFTypeRef(nameRef), CFTypeRef(typeRef), CFTypeRef(subDirRef)})
        if (ref != nullptr)
            CFRelease(ref);
    if (url == nullptr)
        return std::nullopt;
    Found found;
    const CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
    found.path = CFStringGetUTF8(path);
    found.directory = CFURLHasDirectoryPath(url);
    // Both come from Copy functions, so they belong to the caller; found keeps its own copy of the
    // path.
    CFRelease(path);
    CFRelease(url);
    return found;
}

} // namespace

TEST(Bundles, ResourcesAreItemsOfTheBundleFolder)
{
    TempFolder bundle;
    bundle.Write("Modules/Player", "x");
    bundle.Write("Read Me.txt", "x");
    // The setting names the folder that stands as the bundle, so it has to be in place before the
    // first lookup.
    const ScopedEnv setting("SLIDARA_BUNDLE", bundle.Path().string());

    // Normalised, because the paths are compared below as plain text.
    const std::string root = bundle.Path().lexically_normal().string();
    const auto modules = Lookup("Modules");
    ASSERT_TRUE(modules);
    EXPECT_EQ(modules->path, root + "/Modules");
    EXPECT_TRUE(modules->directory);
    const auto readMe = Lookup("Read Me", "txt");
    ASSERT_TRUE(readMe);
    EXPECT_FALSE(readMe->directory);
    EXPECT_TRUE(Lookup("Player", nullptr, "Modules"));
    // A name must be a single item of the folder. "Modules/Player" does exist, but it is found
    // only with Modules given as the subfolder, as above.
    for (const char* name : {"PlugIns", "Modules/Player", "..", "."})
        EXPECT_FALSE(Lookup(name)) << name;
    EXPECT_FALSE(Lookup("Player", nullptr, ".."));
}
