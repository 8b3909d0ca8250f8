// Reads arbitrary bytes as the list an earlier web export left in its folder, which decides
// what the next export into that folder replaces and removes. The folder ("site", with its
// sub-folder "pictures") holds the earlier export's files, a file of the user's in a folder of
// the site that is not the export's, a link to a file outside and the list; beside the site
// lie the user's other files. Each file has a known size and modification time, which the
// corpus's lists give (see make-seeds). Whatever the list says: only the export's own places
// count as earlier files, an export that writes nothing removes those and nothing else, and
// the list it leaves names nothing.
#include "FuzzSupport.h"

#include "export/CExportedFiles.h"
#include "files/Files.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fuzz::Require;

// The modification time of every file: 2001-09-09 01:46:40.123456789 UTC.
constexpr std::int64_t kModifiedNanoseconds = 1'000'000'000'123'456'789;

struct File {
    const char* path;   // in the sandbox's "files" folder
    bool exportsOwn;    // a place of the export's own
};

// Each file's bytes are its path, so its size is the path's length.
const File kFiles[] = {
    {"site/index.html", true},
    {"site/pictures/a.jpg", true},
    {"site/._pictures", false},
    {"site/notes/keep.txt", false},
    {"site/pictures/notes/keep.txt", false},
    {"outside.txt", false},
    {"other/page.html", false},
};

fs::path Place(const char* path)
{
    return fuzz::FilesFolder() / path;
}

// The files as the earlier export and the user left them: those the last input removed are
// made again.
void MakeFiles()
{
    const auto modified = std::chrono::file_clock::from_sys(
        std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::nanoseconds(kModifiedNanoseconds)));
    for (const File& file : kFiles) {
        const fs::path place = Place(file.path);
        if (fs::exists(place))
            continue;
        fs::create_directories(place.parent_path());
        std::ofstream(place, std::ios::binary) << file.path;
        fs::last_write_time(place, modified);
    }
    std::error_code ec;
    fs::create_symlink(Place("outside.txt"), Place("site/link.txt"), ec);
}

FSSpec Spec(const fs::path& path)
{
    FSSpec spec;
    Require(FSpFromPath(path, spec) == noErr);
    return spec;
}

CExportedFiles ReadList()
{
    return CExportedFiles(Spec(Place("site")), {"pictures"});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MakeFiles();
    std::ofstream(Place("site") / CExportedFiles::kListName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    CExportedFiles list = ReadList();
    std::vector<bool> earlier;
    for (const File& file : kFiles) {
        earlier.push_back(list.IsEarlier(Spec(Place(file.path))));
        Require(!earlier.back() || file.exportsOwn);
    }
    Require(!list.IsEarlier(Spec(Place("site/link.txt"))));

    list.Finish(true);
    for (std::size_t i = 0; i < std::size(kFiles); ++i)
        Require(fs::exists(Place(kFiles[i].path)) != earlier[i]);
    Require(fs::is_symlink(Place("site/link.txt")));
    Require(!fs::exists(Place("site") / CExportedFiles::kListName));
    return 0;
}
