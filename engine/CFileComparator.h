// Orders the entries of a folder scan: by creation date, then by name ignoring case.
#pragma once

#include "toolbox/MacTypes.h"

#include <memory>

struct MyFileInfo;

class CFileComparator {
public:
    CFileComparator() = default;
    virtual ~CFileComparator() = default;

    // Negative when a goes first, positive when b does, 0 when they tie. Dates compare as
    // unsigned numbers.
    virtual SInt32 Compare(const MyFileInfo& a, const MyFileInfo& b) const;
    virtual std::unique_ptr<CFileComparator> Clone() const;
};
