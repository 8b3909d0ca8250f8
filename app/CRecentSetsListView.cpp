/*
 * Keeps the rows of a table in step with an array that it borrows and edits in place. Adding and
 * deleting change the array first and then call UpdateTable, which matches the row count to it;
 * setting or clearing the array pointer leaves the rows alone until the next UpdateTable. Rows
 * count from 1 and array elements from 0, and a null array counts as empty.
 */
#include "app/CRecentSetsListView.h"

#include "app/CSlidaraApp.h"

#include "files/FileNames.h"
#include "files/Files.h"
#include "framework/SysBeep.h"

#include <algorithm>
#include <string>

CRecentSetsListView::CRecentSetsListView(const LLayoutData& data)
    : CListTableView(data, 207, 16, true)
{
}

void CRecentSetsListView::SetRecentSetsAry(CSlidaraPref::RecentSetsArray* array)
{
    mArray = array;
}

SInt32 CRecentSetsListView::GetCount() const
{
    return mArray ? SInt32(mArray->size()) : 0;
}

void CRecentSetsListView::UpdateTable()
{
    MatchRowsTo(GetCount());
}

void CRecentSetsListView::InitAry()
{
    mArray = nullptr;
}

Boolean CRecentSetsListView::GetRecentSetsData(SInt32 index, MyRecentSets& entry) const
{
    if (index < 1 || index > GetCount())
        return false;
    entry = (*mArray)[std::size_t(index - 1)];
    return true;
}

Boolean CRecentSetsListView::GetCurRecentSetsData(MyRecentSets& entry) const
{
    const TableIndexT row = GetSelectedRow();
    return row != 0 && GetRecentSetsData(SInt32(row), entry);
}

void CRecentSetsListView::AddNewRecentSets(MyRecentSets entry, Boolean beep)
{
    if (!mArray || entry.spec.name.IsEmpty()) {
        if (beep)
            SysBeep(1);
        return;
    }
    // A set listed already is brought up to date: its file, slide count and alias are the ones
    // just given, and it moves to the top as the latest.
    const auto listed = Listed(entry.spec.name);
    if (listed != mArray->end()) {
        if (beep)
            SysBeep(1);
        mArray->erase(listed);
    }
    mArray->insert(mArray->begin(), std::move(entry));
    // One entry went in, so dropping one is enough: 30 entries and a new name make 31, then 30
    // again. A replaced entry was erased first, so the size stays the same.
    if (mArray->size() > kMaxRecentSets)
        mArray->pop_back();
    UpdateTable();
    SelectRow(1);
}

void CRecentSetsListView::DeleteCurRecentSets()
{
    const TableIndexT row = GetSelectedRow();
    if (row == 0 || row > TableIndexT(GetCount()))
        return;
    mArray->erase(mArray->begin() + (row - 1));
    UpdateTable();
}

void CRecentSetsListView::SelectionChanged()
{
    if (mApp == nullptr)
        return;
    MyRecentSets entry;
    // Without a selection the entry stays as constructed, and the application is still told, with
    // that blank entry.
    GetCurRecentSetsData(entry);
    mApp->SetRecentSetsControls(&entry);
}

void CRecentSetsListView::DrawRow(TableIndexT row, const Rect& rowRect)
{
    if (row < 1 || row > TableIndexT(GetCount()))
        return;
    const MyRecentSets& entry = (*mArray)[row - 1];
    DrawRowText(Str255(FSpGetLongName(entry.spec) + " (" + std::to_string(entry.slideCount) + ")"), rowRect);
}

// Dereferences mArray, so callers check it for null first.
CSlidaraPref::RecentSetsArray::iterator CRecentSetsListView::Listed(const Str63& name) const
{
    // A set saved by replacement has a new inode, which a shortened name carries.
    const std::string named = StoredNameKey(name.Bytes());
    return std::find_if(mArray->begin(), mArray->end(), [&](const MyRecentSets& listed) {
        return TextEncoding::EqualIgnoringCase(StoredNameKey(listed.spec.name.Bytes()), named);
    });
}
