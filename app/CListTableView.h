// What the four lists of the option palette share: one column of fixed-size rows on a white
// ground, single selection, rows numbered from 1 like the records they show, each row drawn
// in text traits 139 with a light line along its bottom, and always the arrow cursor.
#pragma once

#include "framework/LTableView.h"
#include "toolbox/PString.h"

class CSlidaraApp;

class CListTableView : public LTableView {
public:
    // The layout places the list; its row size is the list's own.
    CListTableView(const LLayoutData& data, UInt16 rowWidth, UInt16 rowHeight, bool withCellData);

    virtual void SetApp(CSlidaraApp* app) { mApp = app; }

    void DrawSelf() override;
    void DrawCell(const STableCell& cell, const Rect& localRect) final;
    void AdjustMouse(Point portPt, const EventRecord& event) override;

    // The selected row, 0 when none.
    TableIndexT GetSelectedRow() const;
    // Selects the row and scrolls it into view.
    void SelectRow(TableIndexT row);

protected:
    // Gives the table one row per record: surplus rows go from the end, missing ones are
    // added at the end; then the list is redrawn.
    void MatchRowsTo(SInt32 count);
    // Draws the row's contents; the row's font and its bottom line are the caller's.
    virtual void DrawRow(TableIndexT row, const Rect& rowRect) = 0;
    // One line of text in the row, inset, cut with an ellipsis when it is too wide.
    static void DrawRowText(const Str255& text, const Rect& rowRect);

    CSlidaraApp* mApp = nullptr;
};
