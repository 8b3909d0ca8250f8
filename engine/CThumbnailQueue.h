// Slides whose thumbnails are made ahead of their turn, for the slide set's adding of files and
// reading of a set. A slide that comes in takes its thumbnail from its preview cache when that
// is valid, and otherwise from its picture file; either picture is decoded meanwhile on the
// worker threads (ImagePrefetch).
// Slides leave in the order they came, each with its thumbnail made. Few slides wait at a time
// (enough to keep every core busy), so the pictures decoded ahead stay few however many
// slides are made.
#pragma once

#include "engine/CImageMedia.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <unordered_set>

class CThumbnailQueue {
public:
    struct Entry {
        std::unique_ptr<CImageMedia> slide;   // nullptr: a step without a slide
        SInt32 step = 0;          // the caller's number for the slide (its progress step)
        Boolean wantsThumbnail = false;
        Boolean hasThumbnail = false;
        Boolean fromCache = false;    // its cached picture is being decoded
        std::filesystem::path decoded;    // the picture file being decoded ahead, if any
    };

    CThumbnailQueue();
    ~CThumbnailQueue();
    CThumbnailQueue(const CThumbnailQueue&) = delete;
    CThumbnailQueue& operator=(const CThumbnailQueue&) = delete;

    // How many slides wait at most: thirty-two times the number of cores.
    static std::size_t Window();

    Boolean IsFull() const { return mEntries.size() >= mWindow; }
    Boolean IsEmpty() const { return mEntries.empty(); }
    // True when a waiting slide has that file.
    Boolean Holds(const FSSpec& file) const;
    // Queues the slide; with wantsThumbnail its thumbnail is begun (a file slide made with
    // CImageMedia::ThumbnailLater, or one just read), otherwise it only keeps its place, as
    // a step without a slide (nullptr) does.
    void Push(std::unique_ptr<CImageMedia> slide, SInt32 step, Boolean wantsThumbnail);
    // The first slide, its thumbnail made when it wanted one.
    Entry Pop();

private:
    static FSSpec FileOf(const Entry& entry);

    std::size_t mWindow;
    std::deque<Entry> mEntries;
    std::unordered_multiset<FSSpec, FSSpecHash> mFiles;   // of the waiting slides
};
