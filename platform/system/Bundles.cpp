/*
 * Finds an item of the bundle folder by name and hands it out as a URL. The lookup joins checked
 * names into one path, asks the file system what is there, and passes the answer on as the URL's
 * directory flag.
 */
#include "system/Bundles.h"

#include "resources/ApplicationResFile.h"

#include <filesystem>
#include <string>
#include <system_error>

class OpaqueCFBundle {};

namespace {

// A name that stays within its folder: no separator, not "." or "..".
bool IsItemName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

CFBundleRef CFBundleGetMainBundle()
{
    // The object has no members: only its address matters, the same non-null one at each call.
    static const OpaqueCFBundle mainBundle;
    return &mainBundle;
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName)
{
    if (bundle == nullptr || resourceName == nullptr)
        return nullptr;
    std::string name = CFStringGetUTF8(resourceName);
    // The type is joined before the check, so both are judged as one item name: "a" with type
    // "b/c" becomes "a.b/c" and is refused.
    if (resourceType != nullptr)
        name += "." + CFStringGetUTF8(resourceType);
    std::filesystem::path item = GetBundleFolder();
    if (subDirName != nullptr) {
        const std::string subDir = CFStringGetUTF8(subDirName);
        if (!IsItemName(subDir))
            return nullptr;
        item /= subDir;
    }
    if (!IsItemName(name))
        return nullptr;
    item /= name;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(item, ec);
    if (ec || !std::filesystem::exists(status))
        return nullptr;
    const CFStringRef path = CFStringCreateWithCString(kCFAllocatorDefault, item.c_str(), kCFStringEncodingUTF8);
    const CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle,
                                                       std::filesystem::is_directory(status));
    // The path string was created here, so it is released here once the URL has been made from it.
    if (path != nullptr)
        CFRelease(path);
    return url;
}
