// The entries of the slides whose files were not found when the set was read. The show and the
// thumbnail strip go without them, but the set keeps them: every save of the set's own file
// writes each back as it was read, after the slide it followed, until the user removes them, so
// that a set opened while its pictures are out of reach loses nothing.
#pragma once

#include "toolbox/MacTypes.h"

#include <unordered_map>
#include <vector>

class CImageMedia;
class LStream;

class CKeptSlides {
public:
    // The slide record (of the current size) and its sub-records.
    using Entry = std::vector<UInt8>;

    // Keeps the entry after the slide (nullptr: before the first slide), behind those there.
    void Keep(const CImageMedia* after, Entry entry);
    // The slide leaves the list: the entries after it follow `before` (the slide before it
    // now, nullptr: none), behind those already there, so that they keep their place among the
    // slides that stay.
    void SlideRemoved(const CImageMedia* slide, const CImageMedia* before);
    SInt32 GetCount() const { return mCount; }
    // Writes the entries that follow the slide (nullptr: those before the first).
    void WriteAfter(LStream& stream, const CImageMedia* after) const;
    void Clear();

private:
    std::unordered_map<const CImageMedia*, std::vector<Entry>> mAfter;
    SInt32 mCount = 0;
};
