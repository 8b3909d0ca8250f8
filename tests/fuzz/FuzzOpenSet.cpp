// Reads arbitrary bytes as a set file opened in the application (CSlidaraApp::ReadSet), the
// way Open reads it: beyond the blocks that FuzzSetFile reads, the master slide is looked up,
// the plug-ins beside the set are loaded for its plug-in transitions, and its transition-sound
// file is opened. The set lies in the sandbox's "files/trip" folder, beside its folder
// "PlugIns" (the example plug-in, when it is built), its "Transition Sounds" file and its
// "Images" folder (b.png); the sandbox's "files" folder holds a.png and s.aiff. Whatever the
// bytes: a read that fails leaves the open set as it was, with the plug-ins it had; a set
// that was read is written out as bytes that read back and write out the same, with its
// transition-sound file open.
#include "FuzzQt.h"

#include "app/CSlidaraApp.h"
#include "engine/CTransPlugInManager.h"
#include "files/Files.h"
#include "framework/UModalScript.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "streams/LDataStream.h"
#include "toolbox/LException.h"

#include <QImage>

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fuzz::Require;

void WritePicture(const fs::path& path)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    fs::create_directories(path.parent_path());
    Require(picture.save(QString::fromStdString(path.string())));
}

FSSpec Spec(const fs::path& path)
{
    FSSpec spec;
    FSpFromPath(path, spec);
    return spec;
}

// A resource file of one sound, "chime", as a package's transition-sound file holds it.
void WriteTransitionSounds(const fs::path& path)
{
    const FSSpec file = Spec(path);
    const SInt16 saved = CurResFile();
    FSpCreateResFile(file, CSlidaraApp::kCreator, CSlidaraApp::kTransSndFileType, smSystemScript);
    const SInt16 refNum = FSpOpenResFile(file, fsRdWrPerm);
    Require(refNum != -1);
    Handle sound = NewHandle(12);
    const std::string bytes = "OggS a chime";
    sound->bytes.assign(bytes.begin(), bytes.end());
    AddResource(sound, CSlidaraApp::kSoundResType, CSlidaraApp::kFirstTransSndID, Str255("chime"));
    CloseResFile(refNum);
    UseResFile(saved);
}

// The application without windows, on its resource file, and the files the sets name.
struct Application {
    SInt16 appResFile = 0;
    CSlidaraApp* app = nullptr;
    FSSpec setFile;

    Application()
    {
        fuzz::MakeQtApplication();
        Require(OpenApplicationResFile(appResFile) == noErr);
        UseResFile(appResFile);
        app = new CSlidaraApp;
        const fs::path files = fuzz::FilesFolder();
        WritePicture(files / "a.png");
        std::ofstream(files / "s.aiff") << "sound";
        const fs::path trip = files / "trip";
        WritePicture(trip / "Images/b.png");
        WriteTransitionSounds(trip / "Transition Sounds");
        std::ofstream(trip / "show.pset");
        setFile = Spec(trip / "show.pset");
#ifdef SLIDARA_SAMPLE_PLUGIN
        const fs::path sample = SLIDARA_SAMPLE_PLUGIN;
        fs::create_directories(trip / "PlugIns");
        fs::copy_file(sample, trip / "PlugIns/Blinds");
        fs::copy_file(sample.parent_path() / ("._" + sample.filename().string()), trip / "PlugIns/._Blinds");
        // The question before the set's plug-ins are first loaded: load them. An empty set
        // read here asks it.
        UModalScript::AnswerAlert(1);
        std::vector<UInt8> empty(ShowOptions::kStoredSize + 12);
        ShowOptions::MakeDefault().Store(empty.data());
        LDataStream in(empty);
        Require(app->ReadSet(in, setFile) == 0);
        Require(app->GetTransPlugInManager()->GetCount() == 1);
#endif
    }
};

std::vector<UInt8> Saved(const CSlidaraApp& app)
{
    LDataStream out;
    app.WriteSet(out);
    return out.TakeData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Application application;
    CSlidaraApp& app = *application.app;
    const std::vector<UInt8> before = Saved(app);
    const SInt32 plugIns = app.GetTransPlugInManager()->GetCount();
    SInt16 result = 0;
    try {
        LDataStream in(std::span<const UInt8>(data, size));
        result = app.ReadSet(in, application.setFile);
    } catch (const LException&) {
        Require(Saved(app) == before);
        Require(app.GetTransPlugInManager()->GetCount() == plugIns);
        return 0;
    }
    if (result != 0) {
        Require(result == CSlidaraApp::kErrNotASetFile && Saved(app) == before);
        return 0;
    }
    Require(app.GetCurSetSndFileResRef() != 0);

    const std::vector<UInt8> read = Saved(app);
    LDataStream again(read);
    Require(app.ReadSet(again, application.setFile) == 0);
    Require(Saved(app) == read);
    return 0;
}
