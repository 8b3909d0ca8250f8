// Orders slides for sorting by name, size, file type or date.
#pragma once

#include "toolbox/MacTypes.h"

#include <memory>

class CImageMedia;

class CImageMediaComparator {
public:
    enum : SInt16 { kSortByName = 1, kSortBySize = 2, kSortByType = 3, kSortByDate = 4 };

    CImageMediaComparator() = default;
    virtual ~CImageMediaComparator() = default;

    // -1 when a goes before b, 1 when after, 0 when they tie. Name ascending (case ignored);
    // size, type and date descending; ties by name, then newer, then larger.
    virtual SInt32 Compare(const CImageMedia& a, const CImageMedia& b) const;
    virtual Boolean IsEqualTo(const CImageMedia& a, const CImageMedia& b) const { return Compare(a, b) == 0; }
    virtual std::unique_ptr<CImageMediaComparator> Clone() const;
    virtual void SetSortKey(SInt16 key) { mSortKey = key; }
    SInt16 GetSortKey() const { return mSortKey; }

private:
    SInt16 mSortKey = kSortByName;
};
