// Pictures: immutable images with a frame. A picture is recorded from a port (OpenPicture /
// ClosePicture: what is drawn meanwhile goes into the picture, not onto the port), loaded
// from a 'PICT' resource, or read from PICT bytes (PICTFormat). PicHandle owns nothing by
// itself: KillPicture deletes, UniquePicture owns.
#pragma once

#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"

#include <memory>

class Picture {
public:
    Picture();
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    Rect picFrame{};

    struct Impl;
    Impl& GetImpl() { return *mImpl; }
    const Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

using PicPtr = Picture*;
using PicHandle = Picture*;

struct PictureDeleter {
    void operator()(Picture* pic) const;
};
using UniquePicture = std::unique_ptr<Picture, PictureDeleter>;

// Starts recording a picture of the given frame on the current port: until ClosePicture, what
// is drawn on the port goes into the picture instead. ClosePicture returns the picture that
// OpenPicture returned (nullptr when none was open); OpenPicture gives nullptr for an empty
// frame or when memory runs out.
PicHandle OpenPicture(const Rect& frame);
PicHandle ClosePicture();
// Draws the picture scaled from its frame into dst on the current port, clipped; parts the
// picture never drew leave the port as it was.
void DrawPicture(const Picture* pic, const Rect& dst);
void KillPicture(PicHandle pic);
Rect* QDGetPictureBounds(PicHandle pic, Rect* frame);
// A new picture with the same frame and pixels.
PicHandle CopyPicture(PicHandle pic);
// Keeps an opaque picture's pixels in 16 bits (5, 6 and 5 bits of red, green and blue) rather
// than 32, for pictures kept by the thousand (the thumbnails of a large set). A picture with
// transparent pixels is left as it is. Drawing and writing it work as before.
void CompactPicture(PicHandle pic);
// A compact picture with the pixels of an opaque picture, at a frame of its size: what drawing
// the picture into an offscreen image of that frame and recording the image would give, made
// without either. nullptr when the picture has transparent pixels or the sizes differ.
PicHandle NewCompactPicture(PicHandle pic, const Rect& frame);
// The 'PICT' resource of that ID from the resource chain, as a new picture the caller owns
// (nullptr when missing or unreadable).
PicHandle GetPicture(SInt16 id);

// PICT bytes in a memory block (version 2, one DirectBitsRect of 32-bit pixels).
UniqueHandle PictureToHandle(PicHandle pic);
// nullptr when the bytes are not a picture this reader understands.
PicHandle PictureFromHandle(const HandleBlock* h);
