/*
 * Holds the entries in lists keyed by the slide they follow, using the slide pointer purely as a
 * key and never looking through it, with one running count across the lists.
 */
#include "engine/CKeptSlides.h"

#include "streams/LStream.h"

#include <iterator>

void CKeptSlides::Keep(const CImageMedia* after, Entry entry)
{
    mAfter[after].push_back(std::move(entry));
    ++mCount;
}

void CKeptSlides::SlideRemoved(const CImageMedia* slide, const CImageMedia* before)
{
    const auto it = mAfter.find(slide);
    if (it == mAfter.end())
        return;
    // Taken out and erased before mAfter[before] is used, because that may insert a key and
    // rehash, which would invalidate the iterator.
    std::vector<Entry> moving = std::move(it->second);
    mAfter.erase(it);
    std::vector<Entry>& to = mAfter[before];
    to.insert(to.end(), std::make_move_iterator(moving.begin()), std::make_move_iterator(moving.end()));
}

void CKeptSlides::WriteAfter(LStream& stream, const CImageMedia* after) const
{
    const auto it = mAfter.find(after);
    if (it == mAfter.end())
        return;
    for (const Entry& entry : it->second)
        stream.WriteBlock(entry.data(), SInt32(entry.size()));
}

void CKeptSlides::Clear()
{
    mAfter.clear();
    mCount = 0;
}
