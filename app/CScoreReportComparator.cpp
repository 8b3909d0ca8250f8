/*
 * Subtracts a's total from b's: 40 against 35 gives -5, a first.
 */
#include "app/CScoreReportComparator.h"

#include "toolbox/TextEncoding.h"

SInt32 CScoreReportComparator::Compare(const ScoreReport& a, const ScoreReport& b) const
{
    if (a.total != b.total)
        return b.total - a.total;
    return TextEncoding::CompareIgnoringCase(a.name, b.name);
}
