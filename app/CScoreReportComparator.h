// One line of the score report and the order of the lines: best total first, equal totals by
// name (case ignored).
#pragma once

#include "engine/SlideRecords.h"
#include "toolbox/MacTypes.h"

#include <string>

// A slide's row of the report: its file's real name (empty for a text slide), its scores and
// their sum.
struct ScoreReport {
    std::string name;
    ScoreRec score;
    SInt32 total = 0;
};

class CScoreReportComparator {
public:
    // Negative when a goes before b, positive when after, 0 when they tie.
    SInt32 Compare(const ScoreReport& a, const ScoreReport& b) const;
};
