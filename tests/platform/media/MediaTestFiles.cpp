#include "MediaTestFiles.h"

#include "files/Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>


namespace MediaTestFiles {

std::filesystem::path SaveImage(const QImage& image, const std::filesystem::path& path, int quality)
{
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), nullptr, quality)) << path;
    return path;
}

std::filesystem::path SaveJpegWithOrientation(const QImage& image, const std::filesystem::path& path,
                                              int orientation)
{
    SaveImage(image, path);
    QFile file(QString::fromStdString(path.string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray jpeg = file.readAll();
    file.close();
    // APP1 "Exif": a big-endian TIFF header and one IFD holding the orientation (SHORT).
    const char tiff[] = {'M', 'M', 0, 42, 0, 0, 0, 8,           // header, IFD at 8
                         0, 1,                                   // one entry
                         0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, char(orientation), 0, 0,
                         0, 0, 0, 0};                            // no next IFD
    QByteArray app1("Exif\0\0", 6);
    app1.append(tiff, sizeof tiff);
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(app1.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(app1);
    jpeg.insert(2, segment);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(jpeg);
    return path;
}

FSSpec SpecFor(const std::filesystem::path& path)
{
    FSSpec spec;
    EXPECT_EQ(FSpFromPath(path, spec), noErr) << path;
    return spec;
}

std::vector<unsigned char> Head(const std::filesystem::path& path, std::size_t count)
{
    std::vector<unsigned char> bytes = ReadAllBytes(path);
    bytes.resize(std::min(bytes.size(), count));
    return bytes;
}

OwnedMovie::OwnedMovie(const std::filesystem::path& path, SInt16 flags)
{
    SInt16 ref = 0;
    err = OpenMovieFile(SpecFor(path), &ref, fsRdPerm);
    if (err != noErr)
        return;
    err = NewMovieFromFile(&movie, ref, flags);
    CloseMovieFile(ref);
}

OwnedMovie::~OwnedMovie()
{
    DisposeMovie(movie);
}

} // namespace MediaTestFiles
