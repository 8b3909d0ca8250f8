/*
 * Gives a test its own folder below the system's temporary one and points three XDG variables into
 * it while the object lives. The constructor saves the variables before changing them; the
 * destructor puts them back, then deletes the folder. The variables belong to the whole process,
 * so objects that overlap must be destroyed in reverse order.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
const char* const kXdgVars[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
}

TempFolder::TempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "slidara-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    // mkdtemp has replaced the X's in place, so pattern now holds the folder's real name.
    mPath = pattern;
    for (const char* var : kXdgVars) {
        const char* old = std::getenv(var);
        mSavedEnv.emplace_back(var, old ? old : "");
        const fs::path dir = mPath / ".xdg" / var;
        fs::create_directories(dir);
        setenv(var, dir.c_str(), 1);
    }
}

TempFolder::~TempFolder()
{
    for (const auto& [var, value] : mSavedEnv) {
        // An unset variable was saved as an empty string, so empty means unset here.
        if (value.empty())
            unsetenv(var.c_str());
        else
            setenv(var.c_str(), value.c_str(), 1);
    }
    std::error_code ec;
    // remove_all needs the owner's rights to the folder, which a test may have taken away; errors
    // go to ec so that the destructor does not throw.
    fs::permissions(mPath, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(mPath, ec);
}

fs::path TempFolder::Write(const std::string& relative, const std::vector<unsigned char>& bytes) const
{
    const fs::path path = mPath / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

fs::path TempFolder::Write(const std::string& relative, const std::string& text) const
{
    return Write(relative, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> ReadAllBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
