// The directory catalogue's log is a file that several processes append to and that a damaged
// disk may leave in any state: any bytes as the log's text (CDirectoryCatalogue::ReadLog) of
// a catalogue kept in memory. Whatever the log says, the catalogue must then give each folder
// of the sandbox an ID of its own that leads back to that folder, and a volume number that
// stays the same.
#include "FuzzSupport.h"

#include "files/CDirectoryCatalogue.h"
#include "toolbox/MacErrors.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const std::array<fs::path, 3>& Folders()
{
    static const std::array<fs::path, 3> folders = [] {
        const fs::path root = fuzz::Sandbox() / "catalogue";
        fs::create_directories(root / "a/b");
        return std::array<fs::path, 3>{root, root / "a", root / "a/b"};
    }();
    return folders;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDirectoryCatalogue catalogue{fs::path()};
    (void)catalogue.ReadLog(std::string_view(reinterpret_cast<const char*>(data), size));

    std::array<SInt32, 3> ids{};
    for (std::size_t i = 0; i < Folders().size(); ++i) {
        ids[i] = catalogue.IDForFolder(Folders()[i]);
        fuzz::Require(ids[i] != 0);
        for (std::size_t j = 0; j < i; ++j)
            fuzz::Require(ids[j] != ids[i]);
    }
    for (std::size_t i = 0; i < Folders().size(); ++i) {
        fs::path folder;
        fuzz::Require(catalogue.FolderForID(ids[i], folder) == noErr && folder == Folders()[i]);
        fuzz::Require(catalogue.IDForFolder(Folders()[i]) == ids[i]);
    }
    const SInt16 volume = catalogue.VolumeFor(Folders()[0]);
    fuzz::Require(volume == catalogue.VolumeFor(Folders()[2]));
    return 0;
}
