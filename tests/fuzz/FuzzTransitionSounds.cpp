// A set's transition-sound file, beside a set from a package or a player copy: a resource file
// whose 'snd ' resources hold the sound files' bytes under the sounds' names. Any bytes as that
// file (opened from memory where the program opens it from beside the set), read as a package
// reads it: the set's sound is looked up by name in the open files (here: the name of the
// file's first sound), else in the Sounds folder, and written into the new package's own
// transition-sound file (CSlidaraApp::CollectTransSnd). Whatever the bytes, a sound that was
// found is in the new file under its name with the bytes it was found with, and no sound found
// leaves no file.
#include "FuzzQt.h"

#include "app/CSlidaraApp.h"
#include "files/Files.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace {

using fuzz::Require;

constexpr ResType kSoundType = CSlidaraApp::kSoundResType;

// The application without windows, on its resource file, with a Sounds folder of one sound;
// the package's folder that the sounds are written into.
struct Package {
    SInt16 appResFile = 0;
    CSlidaraApp* app = nullptr;
    FSSpec folder;
    FSSpec soundsFile;

    Package()
    {
        fuzz::MakeQtApplication();
        const std::filesystem::path sounds = fuzz::Sandbox() / "sounds";
        std::filesystem::create_directories(sounds);
        std::ofstream(sounds / "chime.oga", std::ios::binary) << "OggS a chime";
        setenv("SLIDARA_SOUNDS", sounds.c_str(), 1);
        Require(OpenApplicationResFile(appResFile) == noErr);
        UseResFile(appResFile);
        app = new CSlidaraApp;
        const std::filesystem::path package = fuzz::FilesFolder() / "package";
        std::filesystem::create_directories(package);
        Require(FSpFromPath(package, folder) == noErr);
        const Str255 fileName = app->GetAppIndString(CSlidaraApp::kStringListMisc, CSlidaraApp::kTransSndFileItem);
        Require(!fileName.IsEmpty());
        FSpFromPath(package / fileName.ToString(), soundsFile);
    }
};

// The name of the file's first sound resource; empty when it has none.
Str63 FirstSoundName()
{
    Str255 name;
    if (Handle h = Get1IndResource(kSoundType, 1)) {
        ResIDT id = 0;
        ResType type = 0;
        GetResInfo(h, id, type, name);
        ReleaseResource(h);
    }
    return Str63(name);
}

// The bytes of the sound of that name in the written file; nothing when there is no file.
std::optional<std::vector<UInt8>> WrittenSound(const FSSpec& file, const Str255& name)
{
    const SInt16 saved = CurResFile();
    const SInt16 refNum = FSpOpenResFile(file, fsRdPerm);
    if (refNum == -1)
        return std::nullopt;
    std::vector<UInt8> bytes;
    if (Handle h = Get1NamedResource(kSoundType, name))
        bytes = h->bytes;
    CloseResFile(refNum);
    UseResFile(saved);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Package package;
    CSlidaraApp& app = *package.app;
    std::vector<UInt8> block(data, data + size);
    UseResFile(package.appResFile);
    const SInt16 refNum = OpenResFileInMemory(block, fsRdPerm);
    if (refNum == -1)
        return 0;
    const Str63 name = FirstSoundName();
    std::optional<std::vector<UInt8>> found;
    if (Handle h = name.IsEmpty() ? nullptr : GetNamedResource(kSoundType, Str255(name)))
        found = h->bytes;
    ShowOptions& options = *app.GetShowOptions();
    options.oneTransSound = 1;
    options.transSoundName = name;
    app.CollectTransSnd(package.folder);
    CloseResFile(refNum);
    UseResFile(package.appResFile);

    const auto written = WrittenSound(package.soundsFile, Str255(name));
    if (found)
        Require(written && *written == *found);
    // The next input's package has no transition-sound file yet.
    if (written)
        Require(FSpDelete(package.soundsFile) == noErr);
    return 0;
}
