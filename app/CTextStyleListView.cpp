/*
 * Shows the application's style list as table rows and passes edits on to it. The view does not
 * own the list, and its row numbers serve as the list's 1-based indexes. An edit changes the list
 * first and then calls UpdateTable to match the rows. A change of selection sends the selected
 * style to the application's text controls.
 */
#include "app/CTextStyleListView.h"

#include "app/CSlidaraApp.h"
#include "framework/SysBeep.h"
#include "resources/StResFileSaver.h"

CTextStyleListView::CTextStyleListView(const LLayoutData& data)
    : CListTableView(data, 83, 16, true)
{
}

void CTextStyleListView::SetApp(CSlidaraApp* app)
{
    CListTableView::SetApp(app);
    mList = app ? app->GetTextStyleList() : nullptr;
    // InitAry comes first because AddDefaultStyles appends. With no application mList is null and
    // both do nothing.
    InitAry();
    AddDefaultStyles();
}

SInt32 CTextStyleListView::GetCount() const
{
    return mList ? mList->GetCount() : 0;
}

void CTextStyleListView::UpdateTable()
{
    MatchRowsTo(GetCount());
}

void CTextStyleListView::InitAry()
{
    if (mList)
        mList->Clear();
}

void CTextStyleListView::AddDefaultStyles()
{
    if (!mList)
        return;
    {
        const StResFileSaver saver(mApp->GetAppResRef());
        mList->AddDefaultStyles();
    }
    UpdateTable();
}

Boolean CTextStyleListView::GetTextStyleData(SInt32 index, MyTextStyle& style) const
{
    return mList && mList->GetStyle(index, style);
}

Boolean CTextStyleListView::GetTextStyleByName(const Str255& name, MyTextStyle& style) const
{
    if (mList)
        return mList->GetTextStyleByName(name, style);
    // Without a list, an empty temporary one supplies the fallback style and false.
    return CTextStyleList().GetTextStyleByName(name, style);
}

Boolean CTextStyleListView::GetCurTextStyleData(MyTextStyle& style) const
{
    const TableIndexT row = GetSelectedRow();
    return row != 0 && GetTextStyleData(SInt32(row), style);
}

void CTextStyleListView::ModifyCurTextStyle(const MyTextStyle& style)
{
    const TableIndexT row = GetSelectedRow();
    if (row == 0 || !mList)
        return;
    mList->Replace(SInt32(row), style);
    UpdateTable();
}

void CTextStyleListView::AddNewTextStyle(const MyTextStyle& style)
{
    if (!mList || style.name.IsEmpty() || IsListed(style.name)) {
        SysBeep(1);
        return;
    }
    mList->Append(style);
    UpdateTable();
    // The new style is the last one, and its row exists only once UpdateTable has run.
    SelectRow(TableIndexT(GetCount()));
}

void CTextStyleListView::DeleteCurTextStyle()
{
    const TableIndexT row = GetSelectedRow();
    if (row == 0 || !mList)
        return;
    mList->Remove(SInt32(row));
    UpdateTable();
}

void CTextStyleListView::Save(LStream& stream) const
{
    if (mList)
        mList->Save(stream);
}

void CTextStyleListView::Read(LStream& stream)
{
    // The rows are not matched here; the styles read get theirs at the next UpdateTable.
    if (mList)
        mList->Read(stream);
}

void CTextStyleListView::SelectionChanged()
{
    // Only the view that the application knows as its style list view may set the text controls.
    if (mApp == nullptr || mApp->GetTextStyleListView() != this)
        return;
    MyTextStyle style;
    if (!GetCurTextStyleData(style)) {
        // The controls' present settings are read and set again, so that only the name is cleared.
        mApp->GetTextControls(style);
        style.name = Str31();
    }
    mApp->SetTextControls(style);
}

void CTextStyleListView::DrawRow(TableIndexT row, const Rect& rowRect)
{
    MyTextStyle style;
    if (GetTextStyleData(SInt32(row), style))
        DrawRowText(Str255(style.name), rowRect);
}

bool CTextStyleListView::IsListed(const Str31& name) const
{
    MyTextStyle found;
    return GetTextStyleByName(Str255(name), found);
}
