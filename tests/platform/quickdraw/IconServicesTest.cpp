// The icon registry: icons read from icon files at every size they hold, found by creator and
// type, counted as registrations and references, and files that hold no icon refused.
#include "quickdraw/IconServices.h"
#include "quickdraw/QtBridge.h"

#include "files/Files.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr OSType kCreator = 'TEST';
constexpr OSType kType = 'icn1';

FSSpec SpecOf(const std::filesystem::path& path)
{
    // FSpFromPath fills spec through its second parameter. The check is EXPECT because ASSERT
    // macros cannot be used in a function that returns a value, so a failure is reported and the
    // unfilled spec is still returned.
    FSSpec spec;
    EXPECT_EQ(FSpFromPath(path, spec), noErr);
    return spec;
}

// An icon file of the bundle's kind: the same square in the sizes given.
std::filesystem::path WriteIconFile(const TempFolder& temp, const std::string& name, std::initializer_list<int> sizes)
{
    // The body is a row of blocks: four type characters, a four-byte length, then the PNG bytes.
    // The file header has the same shape and goes in front once the total is known.
    std::string body;
    for (const int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(qRgb(200, 10, 10));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "PNG"));
        // Any size other than 16 and 32 gets the 128-pixel type, so a new size needs its own case
        // here.
        const char* type = size == 16 ? "icp4" : size == 32 ? "icp5" : "ic07";
        // The length counts its own 8-byte block header, so a 100-byte PNG is written as 108.
        const std::uint32_t length = std::uint32_t(png.size() + 8);
        body += type;
        // Most significant byte first, whatever the host's order: 108 becomes 00 00 00 6C.
        for (int shift = 24; shift >= 0; shift -= 8)
            body += char((length >> shift) & 0xFF);
        body.append(png.constData(), std::size_t(png.size()));
    }
    std::string file = "icns";
    const std::uint32_t total = std::uint32_t(body.size() + 8);
    for (int shift = 24; shift >= 0; shift -= 8)
        file += char((total >> shift) & 0xFF);
    file += body;
    return temp.Write(name, file);
}

} // namespace

TEST(IconServices, AnIconFileIsRegisteredWithEverySizeAndFoundByCreatorAndType)
{
    TempFolder temp;
    // The sizes go in as 128, 16, 32 and are expected back ascending, so the result cannot simply
    // follow the file's order.
    const FSSpec file = SpecOf(WriteIconFile(temp, "red.icns", {128, 16, 32}));
    IconRef registered = nullptr;
    ASSERT_EQ(RegisterIconRefFromIconFile(kCreator, kType, file, &registered), noErr);
    ASSERT_NE(registered, nullptr);
    std::vector<int> widths;
    for (const QImage& image : IconRefImages(registered))
        widths.push_back(image.width());
    EXPECT_EQ(widths, (std::vector<int>{16, 32, 128}));

    IconRef found = nullptr;
    EXPECT_EQ(GetIconRef(kOnSystemDisk, kCreator, kType, &found), noErr);
    EXPECT_EQ(found, registered);
    // found still holds the icon from the lookup before, so the null check below shows that a
    // failed lookup clears it.
    EXPECT_EQ(GetIconRef(kOnSystemDisk, kCreator, 'none', &found), noSuchIconErr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ReleaseIconRef(registered), noErr);   // the one GetIconRef gave

    // A second registration counts: the icon stays until both are undone.
    IconRef again = nullptr;
    ASSERT_EQ(RegisterIconRefFromIconFile(kCreator, kType, file, &again), noErr);
    EXPECT_EQ(again, registered);
    EXPECT_EQ(ReleaseIconRef(again), noErr);
    // Two registrations stand here, and one undone leaves the icon registered. The second
    // Unregister removes it, and a third has nothing left to undo.
    EXPECT_EQ(UnregisterIconRef(kCreator, kType), noErr);
    EXPECT_TRUE(IsIconRegistered(kCreator, kType));
    EXPECT_EQ(ReleaseIconRef(registered), noErr);
    EXPECT_EQ(UnregisterIconRef(kCreator, kType), noErr);
    EXPECT_FALSE(IsIconRegistered(kCreator, kType));
    EXPECT_EQ(UnregisterIconRef(kCreator, kType), noSuchIconErr);
    EXPECT_EQ(ReleaseIconRef(nullptr), invalidIconRefErr);
}

TEST(IconServices, AFileWithoutAnIconIsRefused)
{
    TempFolder temp;
    // The cut file is 20 bytes, but both of its lengths claim 4096. The explicit 20 keeps the zero
    // bytes that would otherwise end the string.
    const struct {
        std::string name;
        std::string bytes;
        OSErr err;
    } kCases[] = {
        {"empty.icns", "", noSuchIconErr},
        {"text.icns", "not an icon at all", noSuchIconErr},
        {"cut.icns", std::string("icns\0\0\x10\0icp4\0\0\x10\0\x89PNG", 20), noSuchIconErr},
    };
    for (const auto& c : kCases) {
        // Starts as a non-null value, so the null check proves that the refused call cleared it.
        IconRef icon = reinterpret_cast<IconRef>(1);
        EXPECT_EQ(RegisterIconRefFromIconFile(kCreator, kType, SpecOf(temp.Write(c.name, c.bytes)), &icon), c.err) << c.name;
        EXPECT_EQ(icon, nullptr) << c.name;
        EXPECT_FALSE(IsIconRegistered(kCreator, kType)) << c.name;
    }
    // The spec is used although FSpFromPath returned fnfErr; registration has to report the
    // missing file itself.
    FSSpec missing;
    EXPECT_EQ(FSpFromPath(temp / "missing.icns", missing), fnfErr);
    IconRef icon = nullptr;
    EXPECT_EQ(RegisterIconRefFromIconFile(kCreator, kType, missing, &icon), fnfErr);
}
