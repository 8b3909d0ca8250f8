#include "app/CScoreReportComparator.h"

SInt32 CScoreReportComparator::Compare(const ScoreReport& a, const ScoreReport& b) const
{
    if (a.total != b.total)
        return b.total - a.total;
    return a.name.CompareIgnoringCase(b.name);
}
