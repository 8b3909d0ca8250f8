// Code fragments on the example plug-in built with the tree: loading it, finding its ten entry
// points, running a transition and its option dialog through them, its header and icon in
// its sidecar; and the clean errors for files that are no library.
#include "QtTestApplication.h"
#include "TempFolder.h"

#include "SlidaraPlugIn.h"

#include "files/Files.h"
#include "files/Sidecar.h"
#include "quickdraw/PICTFormat.h"
#include "resources/ResourceFileFormat.h"
#include "system/CodeFragments.h"
#include "system/PlugInHeader.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <memory>

#ifdef SLIDARA_SAMPLE_PLUGIN

namespace {

// The plug-in's option dialog is a Qt dialog.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new QtTestApplication("test_platform_system"));

// The names under which the host looks the entry points up, 1 to 10.
constexpr std::array<const char*, 10> kEntryPoints = {
    "PlugInInit", "PlugInDeinit", "PlugInBeginEffect", "PlugInEndEffect", "PlugInRunEffect",
    "PlugInDoOption", "PlugInGetDataSize", "PlugInGetDefData", "PlugInGetData", "PlugInSetData"};

// Accepts fnfErr as well, since a specification can be made for a file that does not exist; the
// test with the missing file needs one.
FSSpec SpecOf(const std::filesystem::path& path)
{
    FSSpec spec;
    const OSErr err = FSpFromPath(path, spec);
    EXPECT_TRUE(err == noErr || err == fnfErr) << path;
    return spec;
}

// The loaded example, its entry points looked up.
class SamplePlugIn : public ::testing::Test {
protected:
    // Calls entry point k, counted from 1 as in kEntryPoints, while mEntry counts from 0: k = 7
    // uses mEntry[6]. Proc must be the function type that belongs to k, because the cast hides a
    // wrong pairing from the compiler.
    template <typename Proc, typename... Args>
    auto Call(int k, Args... args)
    {
        return reinterpret_cast<Proc>(mEntry[std::size_t(k - 1)])(args...);
    }

    // Loads the library, looks up the ten addresses and then initialises the plug-in, in that
    // order, as each step uses the result of the one before. A fatal failure here makes gtest skip
    // the test's body.
    void SetUp() override
    {
        Str255 message;
        ASSERT_EQ(GetDiskFragment(SpecOf(SLIDARA_SAMPLE_PLUGIN), 0, kCFragGoesToEOF, "Blinds", kPrivateCFragCopy,
                                  &mConnection, nullptr, &message), noErr) << message.ToString();
        for (std::size_t k = 0; k < kEntryPoints.size(); ++k) {
            // Starts with a value other than the expected one, so that a FindSymbol that leaves
            // kind alone is noticed.
            CFragSymbolClass kind = 0xFF;
            ASSERT_EQ(FindSymbol(mConnection, kEntryPoints[k], &mEntry[k], &kind), noErr) << kEntryPoints[k];
            EXPECT_EQ(kind, kCodeCFragSymbol);
        }
        ASSERT_EQ(Call<PlugInInitProc>(1, &mData, SInt16(7)), 1);
    }
    // Runs even when SetUp failed, so a null mConnection means that there is nothing to close. The
    // plug-in has to be shut down first, while its code is still loaded.
    void TearDown() override
    {
        if (mConnection) {
            Call<PlugInDeinitProc>(2, &mData);
            EXPECT_EQ(CloseConnection(&mConnection), noErr);
            EXPECT_EQ(mConnection, nullptr);
        }
    }

    CFragConnectionID mConnection = nullptr;
    // Addresses inside the loaded library, valid only while mConnection is open.
    std::array<void*, 10> mEntry{};
    // One record handed to the plug-in in each call, from its start to its end, so whatever is set
    // in it stays for the next call.
    PlugInData mData{};
};

// Describes the image's own pixels without copying them: what the plug-in draws through the port
// lands in the image, which must therefore outlive the port and keep its buffer. The rectangle
// takes the height before the width, so an image of 40 by 30 gives 0, 0, 30, 40.
PlugInPort PortOf(QImage& image)
{
    return PlugInPort{image.bits(), SInt32(image.bytesPerLine()),
                      PlugInRect{0, 0, SInt16(image.height()), SInt16(image.width())}, kPlugInPixelFormatARGB32};
}

// The colour is stored as a raw premultiplied pixel. That is right for the opaque colours made by
// qRgb, which premultiplying does not change.
QImage Filled(QRgb colour)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST(CodeFragments, FilesThatAreNoLibraryGiveCleanErrors)
{
    TempFolder folder;
    CFragConnectionID conn = nullptr;
    Str255 message;
    const auto text = folder.Write("Not A Plug-in", std::string("just some words\n"));
    EXPECT_EQ(GetDiskFragment(SpecOf(text), 0, kCFragGoesToEOF, "x", kPrivateCFragCopy, &conn, nullptr, &message),
              cfragNoLibraryErr);
    EXPECT_EQ(conn, nullptr);
    EXPECT_NE(message.ToString().find("Not A Plug-in"), std::string::npos) << message.ToString();

    // A missing file is told apart from one that is there but is no library.
    EXPECT_EQ(GetDiskFragment(SpecOf(folder / "Missing"), 0, kCFragGoesToEOF, "x", kPrivateCFragCopy, &conn, nullptr,
                              &message), fnfErr);
    // The library itself is good; it is the offset of 16 that is refused, so a fragment has to
    // start at the beginning of its file.
    EXPECT_EQ(GetDiskFragment(SpecOf(SLIDARA_SAMPLE_PLUGIN), 16, kCFragGoesToEOF, "x", kPrivateCFragCopy, &conn,
                              nullptr, &message), paramErr);
    EXPECT_EQ(conn, nullptr);
}

TEST_F(SamplePlugIn, MissingSymbolsAreReportedAsSuch)
{
    // Not null at first, so that the check below shows that a failed lookup clears the address.
    void* address = reinterpret_cast<void*>(1);
    EXPECT_EQ(FindSymbol(mConnection, "PlugInFlyAway", &address, nullptr), cfragNoSymbolErr);
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(FindSymbol(mConnection, "", &address, nullptr), cfragNoSymbolErr);
}

TEST_F(SamplePlugIn, RunsATransitionThroughItsEntryPoints)
{
    // Its default option data: 12 slats across, stored big-endian.
    EXPECT_EQ(Call<PlugInGetDataSizeProc>(7, &mData), 8);
    PlugInHandle defaults = Call<PlugInGetDefDataProc>(8, &mData);
    ASSERT_NE(defaults, nullptr);
    ASSERT_EQ(defaults->size, 8);
    EXPECT_EQ(std::vector<unsigned char>(defaults->bytes, defaults->bytes + 8),
              (std::vector<unsigned char>{0, 0, 0, 12, 0, 0, 0, 0}));
    EXPECT_EQ(Call<PlugInSetDataProc>(10, &mData, defaults), 1);
    // The handle is still the caller's after SetData, so it is disposed of here, by the plug-in
    // interface's own function.
    PlugInDisposeHandle(defaults);

    QImage a = Filled(qRgb(0, 0, 255));
    QImage b = Filled(qRgb(255, 128, 0));
    QImage dest = Filled(qRgb(0, 0, 0));
    // mData gets only pointers to these ports, so they must live until the effect has ended.
    PlugInPort portA = PortOf(a), portB = PortOf(b), portDest = PortOf(dest);
    mData.ShowType = 1;
    mData.Steps = 10;
    mData.GWRect = portDest.bounds;
    mData.SrcA = &portA;
    mData.SrcB = &portB;
    mData.Dest = &portDest;
    mData.DestType = 1;
    ASSERT_EQ(Call<PlugInBeginEffectProc>(3, &mData), 1);
    // Step 5 of 10 is half-way, where the picture must be neither A nor B whole.
    Call<PlugInRunEffectProc>(5, &mData, SInt32(5));
    EXPECT_NE(dest, a);
    EXPECT_NE(dest, b);
    Call<PlugInRunEffectProc>(5, &mData, SInt32(10));
    EXPECT_EQ(dest, b); // the last step shows B whole
    EXPECT_EQ(Call<PlugInEndEffectProc>(4, &mData), 1);

    // Without its ports (as between effects) it does not begin.
    mData.Dest = nullptr;
    // Begin answers 0, so no effect is running and no matching end call follows.
    EXPECT_EQ(Call<PlugInBeginEffectProc>(3, &mData), 0);
}

TEST_F(SamplePlugIn, ItsOptionDialogChangesItsOptionData)
{
    // The user sets 20 slats and accepts.
    QTimer::singleShot(0, [] {
        // DoOption does not return until its dialog is closed, so this is queued beforehand and
        // runs inside the dialog's own event loop, where it plays the user.
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->findChild<QSpinBox*>("slats")->setValue(20);
        static_cast<QDialog*>(modal)->accept();
    });
    EXPECT_EQ(Call<PlugInDoOptionProc>(6, &mData), 1);
    PlugInHandle data = Call<PlugInGetDataProc>(9, &mData);
    ASSERT_NE(data, nullptr);
    // The number of slats is big-endian in the first four bytes, so 20 stands in the last of them.
    EXPECT_EQ(data->bytes[3], 20);
    PlugInDisposeHandle(data);
    // Cancelled, nothing changes.
    QTimer::singleShot(0, [] { static_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    // The answer tells the two ways out apart: 1 for an accepted dialog, 0 for a cancelled one.
    EXPECT_EQ(Call<PlugInDoOptionProc>(6, &mData), 0);
}

// Reads only what is stored beside the plug-in and never loads its code, so it does without the
// fixture.
TEST(SamplePlugInFile, ItsSidecarHoldsItsTypeHeaderAndIcon)
{
    const FInfo info = ReadFinderInfo(SLIDARA_SAMPLE_PLUGIN);
    EXPECT_EQ(info.fdType, OSType('trPG'));
    EXPECT_EQ(info.fdCreator, OSType('COSL'));
    std::vector<UInt8> fork;
    ASSERT_EQ(ReadResourceFork(SLIDARA_SAMPLE_PLUGIN, fork), noErr);
    ResourceFileContents contents;
    ASSERT_EQ(ResourceFileFormat::Parse(fork, contents), noErr);
    // Gives a pointer into contents, or null if there is no such resource; contents must stay
    // unchanged while the pointer is in use.
    const auto find = [&](ResType type, ResIDT id) -> const ResourceRecord* {
        for (const ResourceRecord& r : contents.resources) {
            if (r.type == type && r.id == id)
                return &r;
        }
        return nullptr;
    };
    const ResourceRecord* headerResource = find(PlugInHeader::kResourceType, PlugInHeader::kResourceID);
    ASSERT_NE(headerResource, nullptr);
    const auto header = PlugInHeader::Load(headerResource->data);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->name.ToString(), "Blinds");
    EXPECT_EQ(header->plugInID, UInt32('BLND'));
    // The picture is looked up under the ID that the header gives, which checks that the two
    // resources belong together.
    const ResourceRecord* icon = find('PICT', header->iconID);
    ASSERT_NE(icon, nullptr);
    UniquePicture picture(PICTFormat::Read(icon->data.data(), icon->data.size()));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->picFrame.Width(), 32);
    EXPECT_EQ(picture->picFrame.Height(), 23);
}

} // namespace

#endif // SLIDARA_SAMPLE_PLUGIN
