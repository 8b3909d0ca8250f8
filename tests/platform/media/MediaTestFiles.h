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
// Every colour type and bit depth a PNG file may have: a picture whose left half is one colour
// and right half another, written byte by byte (Qt's writer picks its own kind).
struct PngKind {
    std::string name;
    int colorType = 0;       // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGB and alpha
    int bitDepth = 8;
    bool transparency = false;   // a tRNS chunk (opaque entries), which gives the reader alpha
    QRgb left = 0;
    QRgb right = 0;
    int alpha = 255;             // of every pixel, for the kinds with alpha
};
// Grey kinds are black and white, the others red and blue; one 1-bit palette picture is solid green.
std::vector<PngKind> AllPngKinds();
std::filesystem::path SavePng(const PngKind& kind, int width, int height, const std::filesystem::path& path);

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
