// Small picture and movie files that the media tests write for themselves.
#pragma once

#include "FFmpegTool.h"
#include "files/FSSpec.h"
#include "media/Movies.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace MediaTestFiles {

// Saves the image in Qt's format for the name's extension; fails the test when it cannot.
std::filesystem::path SaveImage(const QImage& image, const std::filesystem::path& path, int quality = 95);
// A JPEG of the image with an EXIF orientation tag (1..8) right after its start marker.
std::filesystem::path SaveJpegWithOrientation(const QImage& image, const std::filesystem::path& path,
                                              int orientation);
FSSpec SpecFor(const std::filesystem::path& path);
std::vector<unsigned char> Head(const std::filesystem::path& path, std::size_t count);

// A movie opened the way the program opens one: file, movie, file closed again; disposed with
// the object.
struct OwnedMovie {
    Movie movie = nullptr;
    OSErr err = noErr;
    explicit OwnedMovie(const std::filesystem::path& path, SInt16 flags = 0);
    ~OwnedMovie();
    OwnedMovie(const OwnedMovie&) = delete;
    OwnedMovie& operator=(const OwnedMovie&) = delete;
};

} // namespace MediaTestFiles
