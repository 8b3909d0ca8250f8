/*
 * Ranks transition entries by comparing just their names without case, and copies itself through
 * Clone.
 */
#include "engine/CTransDataComparator.h"

SInt32 CTransDataComparator::Compare(const ImageTransData& a, const ImageTransData& b) const
{
    return a.name.CompareIgnoringCase(b.name);
}

std::unique_ptr<CTransDataComparator> CTransDataComparator::Clone() const
{
    return std::make_unique<CTransDataComparator>();
}
