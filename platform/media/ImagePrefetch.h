// Pictures decoded ahead of their use. Worker threads (one per core) decode the files that a
// caller is about to import, at the size that fits a box, and the importer of such a file takes
// the decoded picture instead of decoding it again. A caller that makes many thumbnails one
// after the other thus keeps every core decoding while it builds its objects in order.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

#include <cstddef>
#include <filesystem>
#include <vector>

class QImage;

class ImagePrefetch {
public:
    // Queues the picture files, in order, to be decoded fitted into the box (shrinking only,
    // aspect kept) as an importer whose matrix scales the picture to that fit would ask.
    // Files already queued are not queued again. Nothing is queued before the Qt application
    // exists (the pictures are then decoded when they are imported).
    static void Prefetch(const std::vector<FSSpec>& files, SInt16 boxWidth, SInt16 boxHeight);
    // Forgets the pictures not taken and the files not started; waits for running decodes.
    static void Clear();
    // Forgets the file's picture, or drops the file from the queue; a decode that is running
    // is dropped when it ends. A caller that takes its pictures in turn forgets each file once
    // its turn is over, so that no picture it did not take stays behind.
    static void Forget(const FSSpec& file);

    // How many files it holds: queued, being decoded, or decoded and not yet taken.
    static std::size_t HeldCount();

    // For the importer: the picture of the file, oriented, decoded for that size (within a
    // pixel, the rounding of a matrix); waits while it is being decoded. False when none was
    // prefetched (a file still waiting in the queue is left to the caller).
    static bool Take(const std::filesystem::path& path, int width, int height, QImage& out);
};
