#include "app/CTransListView.h"
#include "engine/CTransPlugInManager.h"
#include "framework/LWindow.h"
#include "framework/URegistrar.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "resources/ApplicationResFile.h"
#include "tests/app/ListViewFixture.h"

namespace {

// A host with plug-ins loaded: each gets an entry with its ID and default option data.
class LoadedPlugIns : public CTransPlugInManager {
public:
    explicit LoadedPlugIns(std::vector<std::pair<std::string, UInt32>> plugIns)
        : mPlugIns(std::move(plugIns))
    {
    }
    // Appends and leaves what the list already holds. The list's expected rows show where these
    // entries end up: after the table's records except the last, which stays at the end.
    void AddPlugInsToList(std::vector<ImageTransData>& list) override
    {
        for (const auto& [name, id] : mPlugIns) {
            ImageTransData entry;
            entry.type = kEffectPlugIn;
            entry.name.Assign(name);
            // The ID goes into the first word, the only place the entry keeps it. SelectType can
            // therefore tell two entries of type kEffectPlugIn apart only by comparing this word
            // with the p1 of the parameters.
            entry.words[0] = SInt32(id);
            entry.defaultOptionData = NewUniqueHandle(12);
            // Moving hands the option data's handle to the list, so no second handle is made for
            // an entry that is dropped at once.
            list.push_back(std::move(entry));
        }
    }

private:
    std::vector<std::pair<std::string, UInt32>> mPlugIns;
};

// Reads rows from 1 upwards until GetTransData returns false, so it ends only because a row past
// the last is refused. An empty list gives no names.
std::vector<std::string> RowNames(const CTransListView& view)
{
    std::vector<std::string> names;
    ImageTransData entry;
    for (SInt32 row = 1; view.GetTransData(row, entry); ++row)
        names.push_back(entry.name.ToString());
    return names;
}

// p1 matters for plug-in effects, where it carries the plug-in's ID; the built-in types are looked
// up with it left at 0.
MyEffectParamsRec Params(OSType type, SInt32 p1 = 0)
{
    MyEffectParamsRec params;
    params.type = type;
    params.p1 = p1;
    return params;
}

class CTransListViewTest : public ListViewFixture {
protected:
    // InitTransAry comes last because it fills the list from what the setters supplied. A null
    // manager is allowed and leaves the table's records alone. The view gets a bare pointer, so
    // callers declare the manager before the view and it is destroyed after it.
    std::unique_ptr<CTransListView> MakeList(CTransPlugInManager* manager)
    {
        auto view = MakeView<CTransListView>();
        view->SetApp(&App());
        view->SetTransPlugInManager(manager);
        view->InitTransAry();
        return view;
    }
};

TEST_F(CTransListViewTest, PlugInsComeBeforeTheTablesLastRecord)
{
    AddTransitionTable({'AAAA', 'BBBB', 'CCCC', 'DDDD'});
    struct Case {
        std::vector<std::pair<std::string, UInt32>> plugIns;
        std::vector<std::string> rows;
    };
    // With four records and two plug-ins, the plug-ins take rows 4 and 5 and DDDD moves from row 4
    // to row 6. Without plug-ins the table's order is unchanged.
    for (const Case& c : {Case{{{"PPPP", 7}, {"QQQQ", 8}}, {"AAAA", "BBBB", "CCCC", "PPPP", "QQQQ", "DDDD"}},
                          Case{{}, {"AAAA", "BBBB", "CCCC", "DDDD"}}}) {
        LoadedPlugIns plugIns(c.plugIns);
        auto view = MakeList(&plugIns);
        EXPECT_EQ(RowNames(*view), c.rows);
        EXPECT_EQ(view->GetCount(), SInt32(c.rows.size()));
        TableIndexT rows = 0;
        TableIndexT cols = 0;
        view->GetTableSize(rows, cols);
        EXPECT_EQ(rows, c.rows.size());
        EXPECT_EQ(cols, 1u);
        EXPECT_EQ(view->GetRowHeight(1), 30);
        EXPECT_EQ(view->GetColWidth(1), 210);
    }
}

TEST_F(CTransListViewTest, BuiltInEntriesCarryTheTablesFields)
{
    AddTransitionTable({'dslv', 'smpt'});
    auto view = MakeList(nullptr);
    ImageTransData entry;
    ASSERT_TRUE(view->GetTransData(1, entry));
    EXPECT_EQ(entry.type, OSType('dslv'));
    EXPECT_EQ(entry.iconID, 1000);
    EXPECT_EQ(entry.Word(44), 0x00010000);
    ASSERT_TRUE(view->GetTransData(2, entry));
    EXPECT_EQ(entry.type, OSType('smpt'));
    EXPECT_EQ(entry.Word(48), 1);
    // With two records the valid rows are 1 and 2, so the rows just outside, 0 and 3, must both be
    // refused.
    EXPECT_FALSE(view->GetTransData(0, entry));
    EXPECT_FALSE(view->GetTransData(3, entry));
}

TEST_F(CTransListViewTest, ACopiedPlugInEntryHasItsOwnOptionData)
{
    AddTransitionTable({'dslv', kEffectRandom});
    LoadedPlugIns plugIns({{"Ripple", 7}});
    auto view = MakeList(&plugIns);
    ImageTransData entry;
    ASSERT_TRUE(view->GetTransData(2, entry));
    EXPECT_EQ(entry.type, kEffectPlugIn);
    ASSERT_NE(entry.defaultOptionData, nullptr);
    EXPECT_EQ(GetHandleSize(entry.defaultOptionData.get()), 12);
    // Row 2 is index 1 of the array. The handles must differ because each entry disposes of its
    // own; a shared one would be freed twice, or would vanish under the entry that remains.
    EXPECT_NE(entry.defaultOptionData.get(), (*view->GetTransAry())[1].defaultOptionData.get());
}

TEST_F(CTransListViewTest, SelectTypeFindsTheEffectOrRowOne)
{
    AddTransitionTable({'xxxx', 'dslv', 'slid', kEffectRandom});
    LoadedPlugIns plugIns({{"Ripple", 7}, {"Fold", 8}});
    auto view = MakeList(&plugIns);
    // Rows: xxxx, dslv, slid, Ripple (7), Fold (8), ????.
    struct Case { MyEffectParamsRec params; TableIndexT row; };
    // The plug-in with ID 8 is in row 5 and the one with ID 7 in row 4, so the type alone does not
    // decide. ID 99 and type 'zoom' match nothing and give row 1.
    for (const Case& c : {Case{Params('slid'), 3}, Case{Params(kEffectRandom), 6},
                          Case{Params(kEffectPlugIn, 8), 5}, Case{Params(kEffectPlugIn, 7), 4},
                          Case{Params(kEffectPlugIn, 99), 1}, Case{Params('zoom'), 1}}) {
        // The same view serves all cases, so a miss has to move the selection: ID 99 follows a hit
        // in row 4 and must end in row 1.
        view->SelectType(c.params);
        EXPECT_EQ(view->GetSelectedRow(), c.row) << FourCCToString(c.params.type) << " " << c.params.p1;
    }
}

TEST_F(CTransListViewTest, DamagedOrMissingTablesGiveWhatIsThere)
{
    struct Case { SInt32 storedCount; std::size_t records; SInt32 rows; };
    // The smaller of the stored count and the records present wins: 1000 with 2 records gives 2
    // rows, and 1 with 3 records gives 1. A negative count gives none.
    for (const Case& c : {Case{1000, 2, 2}, Case{-5, 2, 0}, Case{1, 3, 1}}) {
        AddTransitionTable(std::vector<OSType>(c.records, 'dslv'), c.storedCount);
        EXPECT_EQ(MakeList(nullptr)->GetCount(), c.rows) << c.storedCount;
    }
}

TEST_F(CTransListViewTest, NoTableLeavesThePlugInsAlone)
{
    LoadedPlugIns plugIns({{"Ripple", 7}});
    auto view = MakeList(&plugIns);
    EXPECT_EQ(RowNames(*view), std::vector<std::string>{"Ripple"});
    view->DisposeTransAry();
    view->UpdateTable();
    EXPECT_EQ(view->GetCount(), 0);
    // Row one is the fallback only while there is a row; with the entries disposed of, the
    // selection is 0, which means none.
    view->SelectType(Params('dslv'));
    EXPECT_EQ(view->GetSelectedRow(), 0u);
}

// The application's own table: no transition first, QuickTime effects in rows 2 to 8 (the
// random draw), random last; every icon is there.
TEST(CTransListViewResources, TheBuiltInTableSuitsTheRandomDraw)
{
    SInt16 resRef = 0;
    ASSERT_EQ(OpenApplicationResFile(resRef), noErr) << "the application's resource file is built";
    {
        // The inner block destroys the view and then the app before the resource file they draw on
        // is closed.
        CSlidaraApp app;
        CTransListView view(LLayoutData::Parse(R"({ "class": "trVW", "frame": [0, 0, 220, 200] })"));
        view.SetApp(&app);
        view.InitTransAry();
        ASSERT_EQ(view.GetCount(), 13);
        const auto& entries = *view.GetTransAry();
        EXPECT_EQ(entries.front().type, kEffectNone);
        EXPECT_EQ(entries.back().type, kEffectRandom);
        for (std::size_t row = 2; row <= 8; ++row) {
            const OSType type = entries[row - 1].type;
            EXPECT_TRUE(type != kEffectNone && type != kEffectRandom && type != kEffectPlugIn) << row;
        }
        for (const ImageTransData& entry : entries) {
            UniquePicture icon(GetPicture(entry.iconID));
            EXPECT_NE(icon, nullptr) << entry.name.ToString();
            EXPECT_EQ(entry.Word(44), 0x00010000) << entry.name.ToString();
        }
    }
    CloseResFile(resRef);
}

// A row in a window: the table's icon inside a black frame, the grey line along the row's
// bottom, white where nothing is drawn.
TEST(CTransListViewResources, RowsShowTheIconFramedAndALineBelow)
{
    SInt16 resRef = 0;
    ASSERT_EQ(OpenApplicationResFile(resRef), noErr) << "the application's resource file is built";
    {
        CSlidaraApp app;
        // Both registrations must precede CreateWindow, which makes the objects from the class
        // codes named in the layout.
        URegistrar::RegisterFrameworkClasses();
        URegistrar::RegisterClass<CTransListView>(CTransListView::class_ID);
        std::unique_ptr<LWindow> window(LWindow::CreateWindow(LLayoutData::Parse(
            R"({"class": "wind", "frame": [20, 40, 220, 100], "visible": true,
                "panes": [{"class": "trVW", "id": "trlv", "frame": [0, 0, 210, 100]}]})"), &app));
        auto* view = window->FetchPaneByID<CTransListView>('trlv');
        view->SetApp(&app);
        view->InitTransAry();
        window->UpdatePort();

        GrafPtr saved = GetQDPort();
        SetPort(window->GetMacPort());
        SetOrigin(0, 0);
        // Reads from whichever port is current, so all four samples are taken before the saved
        // port is set again.
        auto pixel = [](SInt16 h, SInt16 v) {
            RGBColor c;
            GetCPixel(h, v, &c);
            return c;
        };
        const RGBColor iconLeft = pixel(6, 12);   // the outgoing half of "No Transition"
        const RGBColor frame = pixel(2, 12);
        // Rows are 30 high, so 29 is the bottom line of the first row, and the samples at height
        // 12 lie inside it.
        const RGBColor line = pixel(120, 29);
        const RGBColor empty = pixel(205, 12);
        SetPort(saved);
        EXPECT_LT(iconLeft.red, 0x4000);
        EXPECT_GT(iconLeft.blue, 0x7000);
        EXPECT_EQ(frame, (RGBColor{0, 0, 0}));
        // Colour components have 16 bits; the shift compares the high byte alone, so 0xD8D8 counts
        // as 0xD8.
        EXPECT_EQ(line.red >> 8, 0xD8);
        EXPECT_EQ(empty, (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
    }
    CloseResFile(resRef);
}

} // namespace
