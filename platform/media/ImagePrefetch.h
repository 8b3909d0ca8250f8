// Pictures decoded ahead of their use. Worker threads (one fewer than the cores, so that the
// thread that takes the pictures keeps a core of its own) decode the files that a caller is
// about to import, at the size that fits a box, and the importer of such a file takes
// the decoded picture instead of decoding it again. They also decode PICT data (a preview kept
// in a resource fork) that a caller hands over. A caller that makes many thumbnails one after
// the other thus keeps every other core decoding while it builds its objects in order.
#pragma once

#include "files/FSSpec.h"
#include "quickdraw/Picture.h"
#include "toolbox/MacTypes.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

class GraphicsImporter;
class QImage;

class ImagePrefetch {
public:
    // Queues the picture files, in order, to be decoded fitted into the box (shrinking only,
    // aspect kept) as an importer whose matrix scales the picture to that fit would ask.
    // Files already queued are not queued again. Nothing is queued before the Qt application
    // exists (the pictures are then decoded when they are imported).
    static void Prefetch(const std::vector<FSSpec>& files, SInt16 boxWidth, SInt16 boxHeight);
    // As Prefetch, for one file whose path the caller has; with compact (for thumbnails) an
    // opaque picture is kept compact (CompactImage) by the worker, so that the thread that
    // takes it neither converts nor allocates its pixels.
    static void Prefetch(const std::filesystem::path& file, SInt16 boxWidth, SInt16 boxHeight, bool compact);
    // Forgets the pictures not taken and the files not started; waits for running decodes.
    static void Clear();
    // Forgets the file's picture, or drops the file from the queue; a decode that is running
    // is dropped when it ends. A caller that takes its pictures in turn forgets each file once
    // its turn is over, so that no picture it did not take stays behind.
    static void Forget(const FSSpec& file);
    static void Forget(const std::filesystem::path& file);

    // Queues PICT data to be decoded, its pixels compact when opaque (CompactPicture). The
    // ticket names it to TakePicture or ForgetPicture.
    static UInt64 PrefetchPicture(std::vector<UInt8> pictData);
    // The picture of that data, which the caller owns (waits while it is being decoded, and
    // decodes it at once when no worker has begun it); nullptr when it is not a picture.
    static PicHandle TakePicture(UInt64 ticket);
    static void ForgetPicture(UInt64 ticket);

    // How many files and pictures it holds: queued, being decoded, or decoded and not yet
    // taken.
    static std::size_t HeldCount();

    // For the importer: the picture of the file, oriented, decoded for that size (within a
    // pixel, the rounding of a matrix; a compact one exactly); waits while it is being decoded. False when none was
    // prefetched (a file still waiting in the queue is left to the caller).
    static bool Take(const std::filesystem::path& path, int width, int height, QImage& out);
    // For the importer: what a worker found when it opened the file (waits while it is being
    // decoded), its importer or nullptr with the error; false when no worker has begun it.
    static bool LookedAt(const std::filesystem::path& path, std::shared_ptr<const GraphicsImporter>& importer,
                         OSErr& err);
};
