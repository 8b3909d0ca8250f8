// Reads arbitrary bytes as a set file. Whatever the bytes, reading must end (an error or the
// readable part of the set), and a set that was read must write out bytes that read back and
// write out the same.
#include "app/CSlidaraApp.h"
#include "files/Files.h"
#include "streams/LDataStream.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of our own that the XDG folders point into, removed at exit; the set lives in it.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "slidara-fuzz-set-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            fs::create_directories(fs::path(pattern) / var);
            setenv(var, (fs::path(pattern) / var).c_str(), 1);
        }
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return fs::path(pattern);
    }();
    return folder;
}

const FSSpec& SetSpec()
{
    static const FSSpec spec = [] {
        fs::create_directories(Folder() / "set");
        FSSpec s;
        FSpFromPath(Folder() / "set" / "fuzz.pset", s);
        return s;
    }();
    return spec;
}

// Reads the bytes into a new application object; the written set, or nothing when the bytes
// are not a set.
bool ReadAndWrite(std::span<const UInt8> bytes, std::vector<UInt8>& written)
{
    CSlidaraApp app;
    LDataStream in(bytes);
    if (app.ReadSet(in, SetSpec()) != 0)
        return false;
    LDataStream out;
    app.WriteSet(out);
    written = out.TakeData();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<UInt8> first;
    if (!ReadAndWrite(std::span<const UInt8>(data, size), first))
        return 0;
    std::vector<UInt8> second;
    if (!ReadAndWrite(first, second) || second != first)
        std::abort();
    return 0;
}
