// Orders the entries of the transition list by their names, case ignored.
#pragma once

#include "engine/SlideRecords.h"

#include <memory>

class CTransDataComparator {
public:
    CTransDataComparator() = default;
    virtual ~CTransDataComparator() = default;

    // Below 0 when a goes before b, above 0 when after, 0 when the names are the same.
    virtual SInt32 Compare(const ImageTransData& a, const ImageTransData& b) const;
    virtual std::unique_ptr<CTransDataComparator> Clone() const;
};
