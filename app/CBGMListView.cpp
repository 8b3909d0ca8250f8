/*
 * Turns edits of the rows into edits of the application's music list and then brings the rows back
 * in step with it. An edit changes the list first, then calls UpdateTable, and selects last,
 * because a row has to exist before it can be selected. Row numbers double as the 1-based list
 * indexes, so no translation is needed. Without an application the count is 0 and edits do
 * nothing.
 */
#include "app/CBGMListView.h"

#include "app/CSlidaraApp.h"
#include "files/Files.h"

CBGMListView::CBGMListView(const LLayoutData& data)
    : CListTableView(data, 115, 16, true)
{
}

void CBGMListView::SetApp(CSlidaraApp* app)
{
    CListTableView::SetApp(app);
    mList = app ? app->GetBGMList() : nullptr;
    UpdateTable();
}

SInt32 CBGMListView::GetCount() const
{
    return mList ? mList->GetCount() : 0;
}

// Touches only the records; the rows follow when UpdateTable is called.
void CBGMListView::InitAry()
{
    if (mList)
        mList->Clear();
}

Boolean CBGMListView::GetBGMFile(SInt32 index, FSSpec& file) const
{
    return mList && mList->GetFile(index, file);
}

void CBGMListView::UpdateTable()
{
    MatchRowsTo(GetCount());
}

void CBGMListView::AddNewBGMFile(const FSSpec& file)
{
    if (!mList)
        return;
    mList->Append(file);
    UpdateTable();
    SelectRow(TableIndexT(GetCount()));
}

void CBGMListView::DeleteCurBGM()
{
    const TableIndexT row = GetSelectedRow();
    if (row == 0 || !mList)
        return;
    mList->Remove(SInt32(row));
    UpdateTable();
}

void CBGMListView::UpCurBGM()
{
    MoveCurBGM(-1);
}

void CBGMListView::DnCurBGM()
{
    MoveCurBGM(1);
}

void CBGMListView::MoveCurBGM(SInt32 by)
{
    const SInt32 row = SInt32(GetSelectedRow());
    const SInt32 to = row + by;
    FSSpec file;
    // With three files and row 3 selected, by = 1 gives to = 4, past the count, so nothing moves.
    if (row == 0 || to < 1 || to > GetCount() || !GetBGMFile(row, file))
        return;
    // The file was copied out above, since its entry goes here before it is put back at its new
    // place.
    mList->Remove(row);
    mList->Insert(to, file);
    UpdateTable();
    SelectRow(TableIndexT(to));
}

void CBGMListView::Save(LStream& stream) const
{
    if (mList)
        mList->Save(stream);
}

void CBGMListView::Read(LStream& stream)
{
    if (mList)
        mList->Read(stream);
}

void CBGMListView::SelectionChanged()
{
    if (mApp != nullptr)
        mApp->UpdateBGMControls();
}

void CBGMListView::DrawRow(TableIndexT row, const Rect& rowRect)
{
    FSSpec file;
    if (GetBGMFile(SInt32(row), file))
        DrawRowText(Str255(FSpGetLongName(file)), rowRect);
}
