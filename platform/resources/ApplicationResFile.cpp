/*
 * Picks the first candidate folder that is a directory and opens the resource file in it. The
 * choice is made again on each call.
 */
#include "resources/ApplicationResFile.h"

#include "files/Files.h"
#include "resources/Resources.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kResFileName = "SlidaraLive.rsrc";

std::filesystem::path ExecutableFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

} // namespace

std::filesystem::path GetBundleFolder()
{
    std::vector<std::filesystem::path> candidates;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("SLIDARA_BUNDLE"); env && *env)
        candidates.emplace_back(env);
    if (const auto exeFolder = ExecutableFolder(); !exeFolder.empty())
        candidates.push_back(exeFolder / ".." / "share" / "slidaralive");
    candidates.emplace_back(SLIDARA_INSTALLED_BUNDLE);
    for (const auto& folder : candidates) {
        // With an error code, a folder that cannot be examined is passed over instead of throwing.
        std::error_code ec;
        // Works on the text alone: /opt/bin/../share/slidaralive becomes /opt/share/slidaralive.
        if (std::filesystem::is_directory(folder, ec))
            return folder.lexically_normal();
    }
    return candidates.back();
}

OSErr OpenApplicationResFile(SInt16& refNum)
{
    FSSpec spec;
    OSErr err = FSpFromPath(GetBundleFolder() / kResFileName, spec);
    if (err != noErr)
        return err;
    refNum = FSpOpenResFileDF(spec, fsRdPerm);
    return refNum > 0 ? OSErr(noErr) : ResError();
}
