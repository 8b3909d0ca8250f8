// What the slide set's tests share: small picture files written by the tests (the test host
// records the calls the slide set makes on the application).
#pragma once

#include "tests/engine/TestHost.h"
#include "engine/CImageTrack.h"
#include "files/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A 24-bit BMP of that size, all one colour.
inline std::vector<unsigned char> MakeBMP(int width, int height, const RGBColor& color = {0x8080, 0x8080, 0x8080})
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const int imageBytes = rowBytes * height;
    std::vector<unsigned char> b(std::size_t(54 + imageBytes), 0);
    auto put32 = [&b](std::size_t at, UInt32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, UInt32(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, UInt32(width));
    put32(22, UInt32(height));
    b[26] = 1;
    b[28] = 24;
    put32(34, UInt32(imageBytes));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(54 + y * rowBytes + x * 3);
            b[at] = UInt8(color.blue >> 8);
            b[at + 1] = UInt8(color.green >> 8);
            b[at + 2] = UInt8(color.red >> 8);
        }
    return b;
}

inline FSSpec WritePicture(const TempFolder& folder, const std::string& relative, int width = 8, int height = 6)
{
    FSSpec spec;
    EXPECT_EQ(FSpFromPath(folder.Write(relative, MakeBMP(width, height)), spec), noErr);
    return spec;
}

// File names of the slides in list order ("" for a text-only slide).
inline std::vector<std::string> SlideNames(const CImageTrack& track)
{
    std::vector<std::string> names;
    for (SInt32 i = 1; i <= track.GetMediaCount(); ++i) {
        FSSpec file;
        track.GetMedia(i)->GetFile(file);
        names.push_back(file.name.ToString());
    }
    return names;
}
