/*
 * Builds the transition list from the application's resource table and the plug-in manager, then
 * mirrors it as table rows. Row numbers are 1-based, so row r shows entry r - 1 of the array.
 * Drawing, lookups and selection all read that array, so the rows must be rebuilt after it
 * changes. The application and the plug-in manager have to be set before the list is built, or
 * their entries are left out.
 */
#include "app/CTransListView.h"

#include "app/CSlidaraApp.h"
#include "engine/CTransPlugInManager.h"
#include "quickdraw/Picture.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDText.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "toolbox/ByteOrder.h"

#include <algorithm>

namespace {

constexpr UInt16 kRowWidth = 210;
constexpr UInt16 kRowHeight = 30;
constexpr SInt16 kIconInset = 3;
constexpr SInt16 kIconWidth = 32;
constexpr SInt16 kIconHeight = 23;
constexpr SInt16 kNameGap = 7;

} // namespace

CTransListView::CTransListView(const LLayoutData& data)
    : CListTableView(data, kRowWidth, kRowHeight, false)
{
}

CTransListView::~CTransListView()
{
    DisposeTransAry();
}

void CTransListView::InitTransAry()
{
    mTransAry.clear();
    AppendBuiltInTransitions();
    const std::size_t builtIns = mTransAry.size();
    if (mPlugInManager)
        mPlugInManager->AddPlugInsToList(mTransAry);
    // The table's last record closes the list, after the plug-ins.
    if (builtIns > 0) {
        // With built-ins A, B, C and plug-ins P, Q, the rotation turns A B C P Q into A B P Q C;
        // without plug-ins it moves nothing.
        const auto last = mTransAry.begin() + std::ptrdiff_t(builtIns);
        std::rotate(last - 1, last, mTransAry.end());
    }
    UpdateTable();
}

void CTransListView::AppendBuiltInTransitions()
{
    if (!mApp)
        return;
    std::vector<UInt8> table;
    {
        const StResFileSaver saver(mApp->GetAppResRef());
        Handle h = Get1Resource(kTableType, kTableID);
        if (!h)
            return;
        // The bytes are copied because the handle must not be read after its release.
        table = h->bytes;
        ReleaseResource(h);
    }
    if (table.size() < 4)
        return;
    const std::size_t fits = (table.size() - 4) / ImageTransData::kTableRecordSize;
    // A negative count becomes 0, and one beyond the data is cut: a count of 10 with room for 8
    // whole records loads 8.
    const std::size_t count = std::min<std::size_t>(std::size_t(std::max<SInt32>(LoadS32(table.data()), 0)), fits);
    for (std::size_t i = 0; i < count; ++i)
        mTransAry.push_back(ImageTransData::LoadTableRecord(table.data() + 4 + i * ImageTransData::kTableRecordSize));
}

void CTransListView::DisposeTransAry()
{
    mTransAry.clear();
}

Boolean CTransListView::GetTransData(SInt32 row, ImageTransData& entry) const
{
    if (row < 1 || row > GetCount())
        return false;
    const ImageTransData& listed = mTransAry[std::size_t(row - 1)];
    entry.type = listed.type;
    entry.name = listed.name;
    entry.iconID = listed.iconID;
    entry.words = listed.words;
    entry.color = listed.color;
    entry.plugInIcon = listed.plugInIcon;
    // The caller gets a separate handle, so changing or disposing of it leaves the list's option
    // data alone.
    entry.defaultOptionData = CopyHandle(listed.defaultOptionData.get());
    return true;
}

void CTransListView::UpdateTable()
{
    RemoveAllRows(false);
    InsertRows(UInt32(GetCount()), 0, nullptr, 0, false);
    Refresh();
}

void CTransListView::SelectType(const MyEffectParamsRec& params)
{
    const auto match = std::find_if(mTransAry.begin(), mTransAry.end(), [&](const ImageTransData& e) {
        // Plug-ins share one type, so word 40 of the entry is matched with p1 to tell them apart.
        return e.type == params.type && (e.type != kEffectPlugIn || e.Word(40) == params.p1);
    });
    SelectRow(match == mTransAry.end() ? 1 : TableIndexT(match - mTransAry.begin() + 1));
}

void CTransListView::SelectionChanged()
{
    if (mApp != nullptr)
        mApp->UpdateTransControls(nullptr);
}

void CTransListView::DrawRow(TableIndexT row, const Rect& rowRect)
{
    if (row < 1 || row > TableIndexT(GetCount()))
        return;
    const ImageTransData& entry = mTransAry[row - 1];
    Rect icon;
    SetRect(icon, SInt16(rowRect.left + kIconInset), SInt16(rowRect.top + kIconInset),
            SInt16(rowRect.left + kIconInset + kIconWidth), SInt16(rowRect.top + kIconInset + kIconHeight));
    DrawIcon(entry, icon);
    Rect frame = icon;
    // Grown by one pixel so the frame surrounds the icon: in a row starting at 0, the icon spans 3
    // to 35 across and the frame 2 to 36.
    InsetRect(frame, -1, -1);
    FrameRect(frame);
    // The name is centred on the icon.
    MoveTo(SInt16(icon.right + kNameGap), SInt16(rowRect.top + rowRect.Height() / 2 + 5));
    DrawString(Str255(entry.name));
}

void CTransListView::DrawIcon(const ImageTransData& entry, const Rect& iconRect) const
{
    if (entry.type == kEffectPlugIn) {
        // A plug-in without a picture leaves the frame empty; its icon ID is not tried.
        if (entry.plugInIcon)
            DrawPicture(entry.plugInIcon, iconRect);
        return;
    }
    UniquePicture picture;
    {
        const StResFileSaver saver(mApp ? mApp->GetAppResRef() : CurResFile());
        picture.reset(GetPicture(entry.iconID));
    }
    if (picture)
        DrawPicture(picture.get(), iconRect);
}
