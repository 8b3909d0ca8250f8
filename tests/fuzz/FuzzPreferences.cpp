// Reads arbitrary bytes as the preferences file. Whatever the bytes, reading must end with
// records that pass their checks, and what is then written must read back the same.
#include "app/CSlidaraPref.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const kName = "Fuzz Preferences";

// A folder of our own that the XDG folders point into, removed at exit. Never destroyed, so
// that the exit handler can still use it.
const fs::path& Folder()
{
    static const fs::path* const folder = [] {
        std::string pattern = (fs::temp_directory_path() / "slidara-fuzz-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            fs::create_directories(fs::path(pattern) / var);
            setenv(var, (fs::path(pattern) / var).c_str(), 1);
        }
        return new fs::path(pattern);
    }();
    static const bool cleanedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return true;
    }();
    (void)cleanedAtExit;
    return *folder;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void RequireSameRecords(const CSlidaraPref& a, const CSlidaraPref& b)
{
    Require(a.mJPEGOptions == b.mJPEGOptions);
    Require(a.mMovieOptions == b.mMovieOptions);
    Require(a.mHTMLOptions == b.mHTMLOptions);
    Require(a.mXMLOptions == b.mXMLOptions);
    Require(a.mEncapOptions == b.mEncapOptions);
    Require(a.mHandoutOptions == b.mHandoutOptions);
    Require(a.mPrefs == b.mPrefs);
    Require(a.mRecentSets.size() == b.mRecentSets.size());
    Require(a.mDialogFolders == b.mDialogFolders);
    WinPosRec pa, pb;
    a.GetWinBound_Option(pa);
    b.GetWinBound_Option(pb);
    Require(pa == pb);
    a.GetWinBound_Score(pa);
    b.GetWinBound_Score(pb);
    Require(pa == pb);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path prefsFolder = Folder() / "XDG_CONFIG_HOME";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(prefsFolder, ec))
        fs::remove_all(entry.path(), ec);
    {
        std::ofstream out(prefsFolder / kName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    CSlidaraPref prefs(Str255(kName), false);
    prefs.TakeReadProblem();
    for (const MyRecentSets& entry : prefs.mRecentSets)
        Require(!entry.spec.name.IsEmpty());
    if (prefs.WriteSelf() == noErr) {
        CSlidaraPref again(Str255(kName), false);
        Require(again.TakeReadProblem() == noErr);
        RequireSameRecords(prefs, again);
    }
    return 0;
}
