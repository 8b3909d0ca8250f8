// Colour patterns ('ppat'): a small image tiled from the port's first pixel.
#pragma once

#include "quickdraw/QDTypes.h"

#include <cstddef>
#include <memory>

class PixPat {
public:
    PixPat();
    ~PixPat();
    PixPat(const PixPat&) = delete;
    PixPat& operator=(const PixPat&) = delete;

    // The one-bit pattern that stands in on one-bit drawing.
    Pattern pat1Data{};

    struct Impl;
    Impl& GetImpl() { return *mImpl; }
    const Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

// The 'ppat' resource of that ID from the resource chain; nullptr when missing or unreadable.
PixPatHandle GetPixPat(SInt16 id);
// Reads 'ppat' data: the classic record (a pixel map of 1 to 8 bits per pixel with its colour
// table, or an old-style pattern) or a PNG image. nullptr for anything else.
PixPatHandle NewPixPatFromData(const UInt8* data, std::size_t size);
// A pattern of one colour.
PixPatHandle NewSolidPixPat(const RGBColor& color);
