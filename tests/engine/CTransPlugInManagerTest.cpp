// The plug-in host on the example plug-in built with the tree: loaded from an application
// plug-ins folder, listed, applied to a slide, run, its options edited, saved in a set and read
// back; files it must turn away; a set's own plug-ins loaded only when the user agrees, and
// kept loaded while transitions still use them.
#include "tests/engine/TestHost.h"

#include "TempFolder.h"

#include "engine/CImageTrack.h"
#include "engine/CShowLog.h"
#include "engine/CTransPlugInManager.h"
#include "files/FinderInfo.h"
#include "files/Files.h"
#include "resources/Resources.h"
#include "files/Sidecar.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QtBridge.h"
#include "resources/ResourceFileFormat.h"
#include "streams/LDataStream.h"
#include "toolbox/ByteOrder.h"

#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#ifdef SLIDARA_SAMPLE_PLUGIN

namespace {

namespace fs = std::filesystem;

constexpr UInt32 kBlindsID = 'BLND';
constexpr Rect kBounds{0, 0, 30, 40};

// A plug-in file as the tests install it: the example's library (or another file) with the
// example's resource fork, its header changed as told.
struct PlugInFile {
    std::string fileName;
    std::string name = "Blinds";
    UInt32 id = kBlindsID;
    SInt16 version = 0;
    std::size_t headerSize = 76;
    bool header = true;
    enum class Icon { Good, Missing, Damaged } icon = Icon::Good;
    fs::path library = SLIDARA_SAMPLE_PLUGIN;
};

fs::path Install(const fs::path& folder, const PlugInFile& f)
{
    fs::create_directories(folder);
    const fs::path file = folder / f.fileName;
    fs::copy_file(f.library, file, fs::copy_options::overwrite_existing);
    std::vector<UInt8> fork;
    EXPECT_EQ(ReadResourceFork(SLIDARA_SAMPLE_PLUGIN, fork), noErr);
    ResourceFileContents original;
    EXPECT_EQ(ResourceFileFormat::Parse(fork, original), noErr);
    ResourceFileContents changed;
    std::vector<UInt8> header;
    for (const ResourceRecord& r : original.resources) {
        if (r.type == 'trPG') {
            if (!f.header)
                continue;
            header.assign(r.data.begin(), r.data.end());
            StoreS16(header.data(), f.version);
            StoreU32(header.data() + 4, f.id);
            std::fill(header.begin() + 8, header.begin() + 40, 0);
            header[8] = UInt8(f.name.size());
            std::copy(f.name.begin(), f.name.end(), header.begin() + 9);
            header.resize(f.headerSize);
            ResourceRecord h = r;
            h.data = header;
            changed.resources.push_back(h);
        } else if (r.type != 'PICT' || f.icon == PlugInFile::Icon::Good) {
            changed.resources.push_back(r);
        } else if (f.icon == PlugInFile::Icon::Damaged) {
            // A picture header that ends before its picture.
            static const std::vector<UInt8> kCutPicture{0, 10, 0, 0, 0, 0, 0, 32, 0, 32, 0x11, 0x02, 0xFF};
            ResourceRecord damaged = r;
            damaged.data = kCutPicture;
            changed.resources.push_back(damaged);
        }
    }
    std::vector<UInt8> out;
    EXPECT_EQ(ResourceFileFormat::Write(changed, out), noErr);
    EXPECT_EQ(WriteResourceFork(file, out), noErr);
    FInfo info;
    info.fdType = 'trPG';
    info.fdCreator = 'COSL';
    EXPECT_EQ(WriteFinderInfo(file, info), noErr);
    return file;
}

FSSpec SpecOf(const fs::path& path)
{
    FSSpec spec;
    EXPECT_EQ(FSpFromPath(path, spec), noErr) << path;
    return spec;
}

QImage Filled(QRgb colour)
{
    QImage image(kBounds.right, kBounds.bottom, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The two pictures of a show and its window, and the slide set that runs the transition.
struct Stage {
    explicit Stage(TestHost& host) : track(*host.GetTrack())
    {
        GrafPortImage(*a.GetMacGWorld()) = Filled(qRgb(0, 0, 255));
        GrafPortImage(*b.GetMacGWorld()) = Filled(qRgb(255, 128, 0));
        window.SetFlushHook([this](const Rect*, GrafPort::FlushPace) { ++flushes; });
    }
    void Set(CImageTrans* trans) { track.SetEffectStage({trans, &window, kBounds, &a, &b}); }
    const QImage& Shown() const { return GrafPortImage(window); }
    const QImage& B() const { return GrafPortImage(*b.GetMacGWorld()); }

    CImageTrack& track;
    LGWorld a{kBounds};
    LGWorld b{kBounds};
    GrafPort window{kBounds};
    int flushes = 0;
};

// The user sets the Blinds dialog's slats and accepts (or cancels).
void AnswerBlindsDialog(int slats, bool accept, const CTransPlugInManager& manager)
{
    QTimer::singleShot(0, [=, &manager] {
        auto* dialog = static_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog runs outside any effect: no pictures are lent meanwhile.
        EXPECT_EQ(const_cast<CTransPlugInManager&>(manager).GetPlugInData()->Dest, nullptr);
        dialog->findChild<QSpinBox*>("slats")->setValue(slats);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

// A resource file of its own stands for the application's: it is current when the host is
// made, and must be current again after every call into a plug-in.
struct AppResFile {
    explicit AppResFile(const TempFolder& temp)
    {
        FSSpec spec;
        FSpFromPath(temp / "Application Resources", spec);
        FSpCreateResFile(spec, 'COSL', 'rsrc', 0);
        refNum = FSpOpenResFile(spec, fsRdPerm);
        EXPECT_GT(refNum, 0);
    }
    ~AppResFile() { CloseResFile(refNum); }
    AppResFile(const AppResFile&) = delete;
    AppResFile& operator=(const AppResFile&) = delete;
    SInt16 refNum = 0;
};

class PlugInHost : public ::testing::Test {
protected:
    fs::path AppFolder() const { return mTemp / "PlugIns"; }
    fs::path SetFolder() const { return mTemp / "My Set" / "PlugIns"; }
    void Load(const fs::path& appFolder)
    {
        fs::create_directories(appFolder);
        mManager = std::make_unique<CTransPlugInManager>(&mHost, SpecOf(appFolder));
        mHost.SetTransPlugInManager(mManager.get());
    }
    ImageTransData OnlyEntry()
    {
        std::vector<ImageTransData> list;
        mManager->AddPlugInsToList(list);
        EXPECT_EQ(list.size(), 1u);
        return list.empty() ? ImageTransData() : std::move(list.front());
    }

    // The lines the host wrote into the show's log about files it skipped.
    static std::vector<std::string> Skipped()
    {
        std::vector<std::string> skipped;
        for (const std::string& line : CShowLog::GetLines())
            if (line.starts_with("Skipped the transition plug-in "))
                skipped.push_back(line);
        return skipped;
    }

    TempFolder mTemp;
    AppResFile mAppResFile{mTemp};
    struct ClearedLog {
        ClearedLog() { CShowLog::Clear(); }
    } mClearedLog;
    TestHost mHost;
    std::unique_ptr<CTransPlugInManager> mManager;
};

TEST_F(PlugInHost, TheSampleIsLoadedListedAppliedRunEditedSavedAndReadBack)
{
    Install(AppFolder(), {.fileName = "Blinds"});
    mTemp.Write("PlugIns/Read Me.txt", std::string("not a plug-in\n"));
    Load(AppFolder());
    EXPECT_TRUE(Skipped().empty());
    EXPECT_EQ(mManager->GetCount(), 1);
    EXPECT_EQ(mManager->GetAppCount(), 1);
    EXPECT_EQ(mManager->FindPlugIn(kBlindsID), 1);
    EXPECT_EQ(mManager->FindPlugIn('none'), 0);
    EXPECT_EQ(mManager->CreatePlugIn('none', nullptr), nullptr);

    // Listed with its name, ID, icon and default options (12 slats across).
    const ImageTransData entry = OnlyEntry();
    EXPECT_EQ(entry.type, kEffectPlugIn);
    EXPECT_EQ(entry.name.ToString(), "Blinds");
    EXPECT_EQ(entry.Word(40), SInt32(kBlindsID));
    ASSERT_NE(entry.plugInIcon, nullptr);
    EXPECT_EQ(entry.plugInIcon->picFrame.Width(), 32);
    ASSERT_NE(entry.defaultOptionData, nullptr);
    EXPECT_EQ(entry.defaultOptionData->bytes, (std::vector<UInt8>{0, 0, 0, 12, 0, 0, 0, 0}));

    // Applied to a slide.
    CImageTrack& track = *mHost.GetTrack();
    track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    CImageMedia& slide = *track.GetMedia(1);
    ASSERT_TRUE(slide.TransApply(entry));
    CImageTrans* trans = slide.GetTrans();
    ASSERT_NE(trans, nullptr);
    ASSERT_NE(trans->GetPlugIn(), nullptr);
    EXPECT_EQ(trans->GetParamsRec().p3, 8);

    // Run for 30 steps into the show's window; the last one shows the new slide whole.
    Stage stage(mHost);
    stage.Set(trans);
    ASSERT_EQ(track.BeginEffect(nullptr, &slide), 0);
    const PlugInData& block = *mManager->GetPlugInData();
    EXPECT_EQ(block.ShowType, 1);
    EXPECT_EQ(block.Steps, 30);
    EXPECT_EQ(block.SrcAType, 0); // the first slide of a show has none before it
    EXPECT_EQ(block.SrcASpec.name[0], 0);
    EXPECT_EQ(block.SrcBType, 1);
    EXPECT_EQ(block.DestType, 1);
    ASSERT_NE(block.Dest, nullptr);
    EXPECT_EQ(block.Dest->baseAddr, stage.window.GetPixBaseAddr()); // the window's own pixels
    EXPECT_EQ(track.RunEffect(), noErr);
    EXPECT_EQ(stage.flushes, 30);
    EXPECT_EQ(stage.Shown(), stage.B());
    track.EndEffect();
    EXPECT_EQ(block.SrcA, nullptr);
    EXPECT_EQ(block.SrcB, nullptr);
    EXPECT_EQ(block.Dest, nullptr);
    EXPECT_EQ(CurResFile(), mHost.GetAppResRef());

    // Its options edited: cancelled nothing changes; accepted the data and p3 follow.
    AnswerBlindsDialog(30, false, *mManager);
    EXPECT_FALSE(slide.TransOption());
    EXPECT_EQ(trans->GetOptionData()->bytes[3], 12);
    AnswerBlindsDialog(20, true, *mManager);
    EXPECT_TRUE(slide.TransOption());
    ASSERT_NE(trans->GetOptionData(), nullptr);
    EXPECT_EQ(trans->GetOptionData()->bytes, (std::vector<UInt8>{0, 0, 0, 20, 0, 0, 0, 0}));
    EXPECT_EQ(trans->GetParamsRec().p3, 8);

    // Saved in a set and read back: the transition finds its plug-in with its options.
    LDataStream block2;
    track.Save(block2);
    CImageTrack readBack(&mHost);
    LDataStream in(block2.GetData());
    readBack.Read(in, kSetVersion);
    ASSERT_EQ(readBack.GetMediaCount(), 1);
    const CImageTrans* read = readBack.GetMedia(1)->GetTrans();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetPlugIn(), nullptr);
    EXPECT_EQ(read->GetParamsRec().p1, SInt32(kBlindsID));
    EXPECT_EQ(read->GetParamsRec().p3, 8);
    EXPECT_EQ(read->GetOptionData()->bytes, trans->GetOptionData()->bytes);
}

// Each is left out without an alert: one line in the show's log (and on the standard error
// stream) names the file and why.
TEST_F(PlugInHost, FilesThatCannotBeLoadedAreSkippedWithTheirReason)
{
    const fs::path partial = SLIDARA_PARTIAL_PLUGINS;
    const struct {
        PlugInFile file;
        std::string reason;
    } kCases[] = {
        {{.fileName = "Version One", .id = 'v1v1', .version = 1}, "version 1"},
        {{.fileName = "Short Header", .id = 'shrt', .headerSize = 60}, "60 bytes"},
        {{.fileName = "No Header", .header = false}, "no plug-in header"},
        {{.fileName = "No Library", .id = 'nlib', .library = SLIDARA_PARTIAL_PLUGINS "/../../CMakeCache.txt"},
         "No Library"},
        {{.fileName = "Without Init", .id = 'wini', .library = partial / "WithoutInit"}, "lacks the entry point PlugInInit"},
        {{.fileName = "Without Set Data", .id = 'wsda', .library = partial / "WithoutSetData"},
         "lacks the entry point PlugInSetData"},
        {{.fileName = "Refuses", .id = 'refu', .library = partial / "InitAnswers2"}, "refused to start"},
    };
    for (const auto& c : kCases)
        Install(AppFolder(), c.file);
    Install(AppFolder(), {.fileName = "Blinds"});
    Load(AppFolder());

    EXPECT_EQ(mManager->GetCount(), 1); // the good one is loaded all the same
    EXPECT_EQ(OnlyEntry().name.ToString(), "Blinds");
    const std::vector<std::string> skipped = Skipped();
    ASSERT_EQ(skipped.size(), std::size(kCases));
    for (const auto& c : kCases) {
        const std::string path = (AppFolder() / c.file.fileName).string() + ": ";
        const auto line = std::find_if(skipped.begin(), skipped.end(),
                                       [&](const std::string& l) { return l.find(path) != std::string::npos; });
        ASSERT_NE(line, skipped.end()) << c.file.fileName;
        EXPECT_NE(line->find(c.reason, line->find(path)), std::string::npos) << *line;
    }
    EXPECT_EQ(CurResFile(), mHost.GetAppResRef());
}

// A list icon is no condition for loading: the plug-in is listed with its name alone.
TEST_F(PlugInHost, APlugInWithoutAUsableListIconIsLoadedAndListedWithoutOne)
{
    for (const PlugInFile::Icon icon : {PlugInFile::Icon::Missing, PlugInFile::Icon::Damaged}) {
        SCOPED_TRACE(int(icon));
        mManager.reset();
        fs::remove_all(AppFolder());
        Install(AppFolder(), {.fileName = "Blinds", .icon = icon});
        Load(AppFolder());
        EXPECT_TRUE(Skipped().empty());
        ASSERT_EQ(mManager->GetCount(), 1);
        const ImageTransData entry = OnlyEntry();
        EXPECT_EQ(entry.name.ToString(), "Blinds");
        EXPECT_EQ(entry.Word(40), SInt32(kBlindsID));
        EXPECT_EQ(entry.plugInIcon, nullptr);
        ASSERT_NE(entry.defaultOptionData, nullptr);
    }
}

TEST_F(PlugInHost, ASecondFileWithALoadedIDIsNotLoaded)
{
    Install(AppFolder(), {.fileName = "Blinds"});
    Install(AppFolder(), {.fileName = "Blinds Again", .name = "Blinds Again"});
    Load(AppFolder());
    EXPECT_EQ(mManager->GetCount(), 1);
    EXPECT_TRUE(Skipped().empty()); // nothing is wrong with it
}

TEST_F(PlugInHost, ASetsPlugInsRefusedByTheUserAreNotLoadedAndItsTransitionsKeepTheirData)
{
    Load(AppFolder()); // no application plug-ins
    Install(SetFolder(), {.fileName = "Stripes", .name = "Stripes", .id = 'STRP'});
    mHost.agreeToSetPlugIns = false;
    mManager->InitSetPlugIns(SpecOf(SetFolder()));
    ASSERT_EQ(mHost.setPlugInQuestions.size(), 1u);
    EXPECT_EQ(mHost.setPlugInQuestions[0].folder, SpecOf(SetFolder()));
    ASSERT_EQ(mHost.setPlugInQuestions[0].names.size(), 1u);
    EXPECT_EQ(mHost.setPlugInQuestions[0].names[0].ToString(), "Stripes");
    EXPECT_EQ(mManager->GetCount(), 0);

    // The set's transitions keep their option data and write it back unchanged.
    MyEffectParamsRec rec;
    rec.type = kEffectPlugIn;
    rec.p1 = SInt32('STRP');
    rec.p3 = 8;
    std::vector<UInt8> bytes(40);
    rec.Store(bytes.data());
    const std::vector<UInt8> options{0, 0, 0, 7, 0, 0, 0, 1};
    bytes.insert(bytes.end(), options.begin(), options.end());
    CImageTrans trans;
    LDataStream in(bytes);
    trans.Read(in, 48);
    EXPECT_EQ(trans.GetPlugIn(), nullptr);
    LDataStream out;
    trans.Save(out);
    EXPECT_EQ(out.GetData(), bytes);

    // Asked once per folder.
    mManager->InitSetPlugIns(SpecOf(SetFolder()));
    EXPECT_EQ(mHost.setPlugInQuestions.size(), 1u);
    EXPECT_EQ(mManager->GetCount(), 0);
}

// Consent belongs to each file of a set's plug-ins folder as the user saw it: a library added
// to a folder the user agreed to, or one changed since, is asked about again; one changed while
// the question was open is not loaded.
TEST_F(PlugInHost, ConsentBelongsToEachSetPlugInFileAsItWasShown)
{
    Load(AppFolder());
    const auto change = [this](const std::string& fileName) {
        std::ofstream(SetFolder() / fileName, std::ios::binary | std::ios::app) << '\0';
    };
    struct Step {
        const char* name;
        std::function<void()> before;
        Boolean agree;
        std::vector<std::string> asked;
        std::vector<UInt32> loaded;
    };
    const Step steps[] = {
        {"the first question", [&] { Install(SetFolder(), {.fileName = "Stripes", .name = "Stripes", .id = 'STRP'}); },
         true, {"Stripes"}, {'STRP'}},
        {"nothing changed", [] {}, true, {}, {'STRP'}},
        {"a library added", [&] { Install(SetFolder(), {.fileName = "Dots", .name = "Dots", .id = 'DOTS'}); }, false,
         {"Dots"}, {'STRP'}},
        {"a refused library as it was", [] {}, true, {}, {'STRP'}},
        {"an agreed library changed", [&] { change("Stripes"); }, false, {"Stripes"}, {}},
        {"a refused library changed", [&] { change("Dots"); change("Stripes"); }, true, {"Stripes", "Dots"},
         {'STRP', 'DOTS'}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        mManager->ClearSetPlugIns();
        step.before();
        mHost.agreeToSetPlugIns = step.agree;
        mHost.setPlugInQuestions.clear();
        mManager->InitSetPlugIns(SpecOf(SetFolder()));
        std::set<std::string> asked;
        for (const auto& question : mHost.setPlugInQuestions)
            for (const Str31& name : question.names)
                asked.insert(name.ToString());
        EXPECT_LE(mHost.setPlugInQuestions.size(), 1u);
        EXPECT_EQ(asked, std::set<std::string>(step.asked.begin(), step.asked.end()));
        EXPECT_EQ(mManager->GetCount(), SInt32(step.loaded.size()));
        for (const UInt32 id : step.loaded)
            EXPECT_GT(mManager->FindPlugIn(id), 0) << id;
    }

    // Changed while the user was asked: what was agreed to is not what is there.
    mManager->ClearSetPlugIns();
    Install(SetFolder(), {.fileName = "Waves", .name = "Waves", .id = 'WAVE'});
    mHost.setPlugInQuestions.clear();
    mHost.whileAskedAboutSetPlugIns = [&] { change("Waves"); };
    mManager->InitSetPlugIns(SpecOf(SetFolder()));
    ASSERT_EQ(mHost.setPlugInQuestions.size(), 1u);
    EXPECT_EQ(mManager->FindPlugIn('WAVE'), 0);
    EXPECT_GT(mManager->FindPlugIn('STRP'), 0);
}

TEST_F(PlugInHost, ASetsPlugInsStayLoadedUntilTheLastTransitionUsingThemIsGone)
{
    Install(AppFolder(), {.fileName = "Blinds"});
    Load(AppFolder());
    // The set's copy of the application's plug-in is not new: the question names the other.
    Install(SetFolder(), {.fileName = "Blinds"});
    Install(SetFolder(), {.fileName = "Stripes", .name = "Stripes", .id = 'STRP'});
    mHost.agreeToSetPlugIns = true;
    mManager->InitSetPlugIns(SpecOf(SetFolder()));
    ASSERT_EQ(mHost.setPlugInQuestions.size(), 1u);
    ASSERT_EQ(mHost.setPlugInQuestions[0].names.size(), 1u);
    EXPECT_EQ(mHost.setPlugInQuestions[0].names[0].ToString(), "Stripes");
    EXPECT_EQ(mManager->GetCount(), 2);
    EXPECT_EQ(mManager->GetAppCount(), 1);
    FSSpec file;
    ASSERT_TRUE(mManager->GetPlugInFile(2, file));
    EXPECT_EQ(file, SpecOf(SetFolder() / "Stripes"));

    // A slide of the set uses it; then another set is opened.
    auto trans = std::make_unique<CImageTrans>();
    trans->GetParamsRec().type = kEffectPlugIn;
    trans->SetPlugIn(mManager->CreatePlugIn('STRP', nullptr));
    ASSERT_NE(trans->GetPlugIn(), nullptr);
    mManager->ClearSetPlugIns();
    EXPECT_EQ(mManager->GetCount(), 1);
    EXPECT_EQ(mManager->FindPlugIn('STRP'), 0);
    EXPECT_EQ(OnlyEntry().name.ToString(), "Blinds");

    // Its code is still there for it.
    Stage stage(mHost);
    stage.Set(trans.get());
    ASSERT_EQ(stage.track.BeginEffect(nullptr, nullptr), 0);
    EXPECT_EQ(stage.track.RunEffect(), noErr);
    stage.track.EndEffect();
    EXPECT_EQ(stage.Shown(), stage.B());
    trans.reset(); // the last user: now it is unloaded

    // The answer for that folder stands.
    mManager->InitSetPlugIns(SpecOf(SetFolder()));
    EXPECT_EQ(mHost.setPlugInQuestions.size(), 1u);
    EXPECT_EQ(mManager->GetCount(), 2);
}

TEST_F(PlugInHost, TheSameSetOpenedAgainKeepsItsPlugInsFilesOpen)
{
    Load(AppFolder());
    Install(SetFolder(), {.fileName = "Stripes", .name = "Stripes", .id = 'STRP'});
    const FSSpec stripes = SpecOf(SetFolder() / "Stripes");
    mHost.agreeToSetPlugIns = true;
    mManager->InitSetPlugIns(SpecOf(SetFolder()));
    ASSERT_EQ(mManager->GetCount(), 1);
    // The fork the plug-in keeps open (opening it again gives the same one).
    const SInt16 fork = FSpOpenResFile(stripes, fsRdPerm);
    ASSERT_GT(fork, 0);
    UseResFile(mHost.GetAppResRef());

    // The set is opened again while its slides still hold the plug-in's transitions.
    std::unique_ptr<CTransPlugIn> old = mManager->CreatePlugIn('STRP', nullptr);
    mManager->ClearSetPlugIns();
    mManager->InitSetPlugIns(SpecOf(SetFolder()));
    EXPECT_EQ(mManager->GetCount(), 1);
    old.reset(); // the earlier load goes; the new one still has its file's fork
    UseResFile(fork);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(CurResFile(), fork);
    UseResFile(mHost.GetAppResRef());
    EXPECT_EQ(mManager->CreatePlugIn('STRP', nullptr)->GetDataSize(), 8);
}

TEST_F(PlugInHost, APlugInWithoutItsOptionalEntriesKeepsItsDataAndDoesNotBegin)
{
    Install(AppFolder(), {.fileName = "Plain", .name = "Plain", .id = 'PLAN',
                          .library = fs::path(SLIDARA_PARTIAL_PLUGINS) / "OptionsWithoutData"});
    Load(AppFolder());
    ASSERT_EQ(mManager->GetCount(), 1);
    const ImageTransData entry = OnlyEntry();
    EXPECT_EQ(entry.defaultOptionData, nullptr); // no entry 8: no default data

    // Option data from a set file stays when the accepted dialog gives none back.
    CImageTrans trans;
    trans.GetParamsRec().type = kEffectPlugIn;
    UniqueHandle data = NewUniqueHandle(5);
    data->bytes = {1, 2, 3, 4, 5};
    trans.SetPlugIn(mManager->CreatePlugIn('PLAN', data.get()));
    ASSERT_NE(trans.GetPlugIn(), nullptr);
    EXPECT_EQ(trans.GetPlugIn()->GetDataSize(), 0); // no entry 7
    EXPECT_TRUE(trans.DoPlugInOption());
    ASSERT_NE(trans.GetOptionData(), nullptr);
    EXPECT_EQ(trans.GetOptionData()->bytes, data->bytes);
    EXPECT_EQ(trans.GetParamsRec().p3, 5);

    // No entry 3: the transition does not begin.
    Stage stage(mHost);
    stage.Set(&trans);
    EXPECT_EQ(stage.track.BeginEffect(nullptr, nullptr), 1);
    EXPECT_EQ(mManager->GetPlugInData()->Dest, nullptr);
}

// The movie export runs the same plug-in into an offscreen image, one step a movie frame.
TEST_F(PlugInHost, ForAMovieThePlugInDrawsIntoAnImageInTheMoviesSteps)
{
    Install(AppFolder(), {.fileName = "Blinds"});
    Load(AppFolder());
    CImageTrack& track = *mHost.GetTrack();
    track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    CImageMedia& slide = *track.GetMedia(1);
    ASSERT_TRUE(slide.TransApply(OnlyEntry()));
    Stage stage(mHost);
    LGWorld work{kBounds};
    CImageTrack::EffectStage movie{slide.GetTrans(), work.GetMacGWorld(), kBounds, &stage.a, &stage.b};
    movie.steps = 12;
    movie.showType = CImageTrack::kShowTypeMovie;
    movie.destType = CImageTrack::kDestTypeOffscreen;
    track.SetEffectStage(movie);
    ASSERT_EQ(track.BeginEffect(&slide, nullptr), 0);
    const PlugInData& block = *mManager->GetPlugInData();
    EXPECT_EQ(block.ShowType, 2);
    EXPECT_EQ(block.Steps, 12);
    EXPECT_EQ(block.DestType, 2);
    EXPECT_EQ(block.SrcBType, 0); // the closing black frame
    ASSERT_NE(block.Dest, nullptr);
    EXPECT_EQ(block.Dest->baseAddr, work.GetMacGWorld()->GetPixBaseAddr());
    EXPECT_EQ(track.Run1Effect(6), noErr);
    EXPECT_NE(GrafPortImage(*work.GetMacGWorld()), stage.B());
    EXPECT_EQ(track.Run1Effect(12), noErr);
    EXPECT_EQ(GrafPortImage(*work.GetMacGWorld()), stage.B());
    EXPECT_EQ(stage.flushes, 0);
    track.EndEffect();
    track.SetEffectStage({});
}

TEST_F(PlugInHost, TransitionsOutlivingTheHostCallNothing)
{
    Install(AppFolder(), {.fileName = "Blinds"});
    Load(AppFolder());
    std::unique_ptr<CTransPlugIn> instance = mManager->CreatePlugIn(kBlindsID, nullptr);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetDataSize(), 8);
    mHost.SetTransPlugInManager(nullptr);
    mManager.reset();
    EXPECT_EQ(instance->GetDataSize(), 0);
    EXPECT_FALSE(instance->BeginEffect());
    EXPECT_FALSE(instance->DoOption());
}

TEST_F(PlugInHost, APlugInTransitionWithoutItsPlugInDoesNotBegin)
{
    Load(AppFolder());
    CImageTrans trans;
    trans.GetParamsRec().type = kEffectPlugIn;
    trans.GetParamsRec().p1 = SInt32(kBlindsID);
    Stage stage(mHost);
    stage.Set(&trans);
    EXPECT_EQ(stage.track.BeginEffect(nullptr, nullptr), 1);
    EXPECT_EQ(stage.track.Run1Effect(1), noErr);
    EXPECT_EQ(stage.Shown(), Filled(qRgb(255, 255, 255))); // untouched
}

} // namespace

#endif
