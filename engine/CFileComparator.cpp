/*
 * Ranks two scanned files for sorting.
 */
#include "engine/CFileComparator.h"

#include "engine/CFiler.h"

SInt32 CFileComparator::Compare(const MyFileInfo& a, const MyFileInfo& b) const
{
    // Compared rather than subtracted, because a difference of unsigned dates may not fit SInt32.
    if (a.creationDate != b.creationDate)
        return a.creationDate < b.creationDate ? -1 : 1;
    return a.spec.name.CompareIgnoringCase(b.spec.name);
}

std::unique_ptr<CFileComparator> CFileComparator::Clone() const
{
    return std::make_unique<CFileComparator>();
}
