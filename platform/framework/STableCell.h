// A table cell by row and column, both 1-based; 0 stands for none.
#pragma once

#include "toolbox/MacTypes.h"

using TableIndexT = UInt32;

struct STableCell {
    TableIndexT row = 0;
    TableIndexT col = 0;

    STableCell() = default;
    STableCell(TableIndexT inRow, TableIndexT inCol) : row(inRow), col(inCol) {}
    bool IsNullCell() const { return row == 0 || col == 0; }
    void SetCell(TableIndexT inRow, TableIndexT inCol) { row = inRow; col = inCol; }
    friend bool operator==(const STableCell&, const STableCell&) = default;
};
