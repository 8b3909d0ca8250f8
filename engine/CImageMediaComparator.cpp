/*
 * Orders two slides by the chosen key, then falls through name, date and size until one differs,
 * so 0 means that all of them tie.
 */
#include "engine/CImageMediaComparator.h"

#include "engine/CImageMedia.h"

namespace {

template <typename T>
SInt32 Order(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Ordering the string result against 0 reduces it to -1, 0 or 1.
SInt32 ByName(const CImageMedia& a, const CImageMedia& b)
{
    FSSpec fa;
    FSSpec fb;
    a.GetFile(fa);
    b.GetFile(fb);
    return Order(fa.name.CompareIgnoringCase(fb.name), 0);
}

} // namespace

SInt32 CImageMediaComparator::Compare(const CImageMedia& a, const CImageMedia& b) const
{
    SInt32 result = 0;
    switch (mSortKey) {
    case kSortByName:
        result = ByName(a, b);
        break;
    case kSortBySize:
        // Swapped arguments make the order descending: sizes 10 and 20 give Order(20, 10), which
        // is 1, so the smaller slide goes after.
        result = Order(b.GetSize(), a.GetSize());
        break;
    case kSortByType:
        result = Order(b.GetType(), a.GetType());
        break;
    case kSortByDate:
        result = Order(b.GetDate(), a.GetDate());
        break;
    // An unknown key leaves 0, so the name decides.
    default:
        break;
    }
    if (result == 0)
        result = ByName(a, b);
    if (result == 0)
        result = Order(b.GetDate(), a.GetDate());
    if (result == 0)
        result = Order(b.GetSize(), a.GetSize());
    return result;
}

std::unique_ptr<CImageMediaComparator> CImageMediaComparator::Clone() const
{
    return std::make_unique<CImageMediaComparator>();
}
