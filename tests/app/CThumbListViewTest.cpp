// The thumbnail strip in a real window (offscreen): reordering drops, Finder drops added at
// idle time, the counts, the info line, removing, keys, sorting and what a cell shows.
#include "app/CSlidaraApp.h"
#include "app/CSortPanelView.h"
#include "app/CThumbListView.h"
#include "engine/CFiler.h"
#include "events/KeyCodes.h"
#include "events/UScriptedInput.h"
#include "files/Files.h"
#include "framework/LBevelButton.h"
#include "framework/LLayoutData.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "framework/StDialogHandler.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/app/WindowPixel.h"
#include "tests/engine/TrackTestSupport.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/LException.h"
#include "toolbox/Ticks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The application object with the strip as its main window's.
class StripApp : public CSlidaraApp {
public:
    // Code that asks the application for its strip gets the one of the test window.
    CThumbListView* GetThumbListView() const override { return strip; }
    // The base class still does the work; the count lets a test see a repeated call that changes
    // nothing else.
    void SetCurMedia(CImageMedia* slide) override
    {
        CSlidaraApp::SetCurMedia(slide);
        ++curMediaCalls;
    }
    CThumbListView* strip = nullptr;
    int curMediaCalls = 0;
};

// A drag that begins on a thumbnail, as a click on it would begin it.
class TestStrip : public CThumbListView {
public:
    using CThumbListView::CThumbListView;
    // Marks the strip as the source of the drag. Without that, a reorder item is not taken as a
    // move within the strip.
    void BeginDragOf(UInt32 col) { mDragSourceCol = col; }
    UInt32 DropCol() const { return mDropCol; }
};

// A file slide whose type, size and image description the test chooses.
class DescribedSlide : public CImageMedia {
public:
    DescribedSlide(SInt16 depth, double dpi) : CImageMedia(false)
    {
        mDesc.depth = depth;
        // The resolution is a 16.16 fixed number, so fractions survive: 300.5 becomes 300.5 *
        // 65536 = 19693568.
        mDesc.hRes = Fixed(dpi * 65536);
    }
    OSType GetType() const override { return 'JPEG'; }
    // The info line is expected to show this size as "1.3 M".
    SInt64 GetSize() const override { return 1300000; }
    const ImageDescription* GetImageDesc() const override { return &mDesc; }

private:
    ImageDescription mDesc;
};

// Five columns of large thumbnails fit the strip.
constexpr const char* kLayout = R"({"class": "wind", "frame": [20, 40, 700, 160], "visible": true,
    "panes": [
      {"class": "stxt", "id": "lcnt", "frame": [0, 100, 30, 16], "title": "0"},
      {"class": "stxt", "id": "rcnt", "frame": [40, 100, 30, 16], "title": "0"},
      {"class": "stxt", "id": "mpth", "frame": [80, 100, 300, 16], "title": ""},
      {"class": "stxt", "id": "info", "frame": [390, 100, 200, 16], "title": ""},
      {"class": "tmVW", "id": "thum", "frame": [0, 0, 665, 99]},
      {"class": "soVW", "id": "sort", "frame": [600, 120, 100, 24], "panes": [
        {"class": "bbut", "id": "bsrt", "frame": [602, 122, 96, 20], "title": "Sort",
         "items": ["By Name", "By Size", "By File Type", "By Date"]}]}]})";

// The key code goes into the second byte of the message, as the Event Manager has it, so code 0x33
// gives 0x3300. The character byte below it stays 0, so these events can be told apart only by key
// code.
EventRecord KeyDown(UInt16 keyCode)
{
    EventRecord event;
    event.what = keyDown;
    event.message = UInt64(keyCode) << 8;
    return event;
}

// Builds the application, the window and its strip by hand and connects them. The window owns the
// panes and the application owns the track, so the plain pointers to them are good only until the
// destructor starts.
class CThumbListViewTest : public ::testing::Test {
protected:
    CThumbListViewTest()
    {
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        mApp = std::make_unique<StripApp>();
        URegistrar::RegisterFrameworkClasses();
        // Registered under the class ID of the real strip, so the "tmVW" of the layout creates a
        // TestStrip. This has to come before CreateWindow, which makes the panes from the
        // registered classes.
        URegistrar::RegisterClass<TestStrip>(CThumbListView::class_ID);
        URegistrar::RegisterClass<CSortPanelView>(CSortPanelView::class_ID);
        mWindow.reset(LWindow::CreateWindow(LLayoutData::Parse(kLayout), mApp.get()));
        mStrip = mWindow->FetchPaneByID<TestStrip>('thum');
        // The strip needs the application, track, window and text panes before a test adds slides
        // or reads the counts and the info line.
        mStrip->SetApp(mApp.get());
        mStrip->SetTrack(Track());
        mStrip->SetWindow(mWindow.get());
        mStrip->SetLeftCount(Text('lcnt'));
        mStrip->SetRightCount(Text('rcnt'));
        mStrip->SetMediaFullPath(Text('mpth'));
        mStrip->SetMediaInfo(Text('info'));
        mApp->strip = mStrip;
        mSort = mWindow->FetchPaneByID<CSortPanelView>('sort');
        mSort->InitMore();
        mSort->SetTrack(Track());
    }
    ~CThumbListViewTest() override
    {
        // The order matters: the panes hold plain pointers to the application and its track, so
        // the window goes first, then the application, and the resource file last.
        mWindow.reset();
        mApp.reset();
        CloseResFile(mResRef);
    }

    CImageTrack* Track() const { return mApp->GetTrack(); }
    LStaticText* Text(PaneIDT id) const { return mWindow->FetchPaneByID<LStaticText>(id); }

    // Picture slides named after the letters, appended in that order.
    void AddPictures(const std::string& letters)
    {
        std::vector<FSSpec> files;
        for (const char c : letters)
            files.push_back(WritePicture(mFolder, std::string(1, c) + ".bmp"));
        Track()->AddFiles(files, CImageTrack::kAtEnd);
        mStrip->UpdateTable();
    }
    // The first letter of each slide name in track order; a slide without a name shows as '-'.
    std::string Order() const
    {
        std::string order;
        for (const std::string& name : SlideNames(*Track()))
            order += name.empty() ? '-' : name[0];
        return order;
    }
    // Returns 0 when nothing is selected, as columns count from 1.
    TableIndexT SelectedCol() const { return mStrip->GetFirstSelectedCell().col; }
    void Select(TableIndexT col) { mStrip->SelectCell(STableCell(1, col)); }

    // The drag's mouse at a point of the strip, h pixels right of column col's left edge.
    void MoveDragTo(DragReference drag, TableIndexT col, SInt16 h)
    {
        Rect cell;
        mStrip->GetLocalCellRect(STableCell(1, col), cell);
        Point where{SInt16(cell.top + 40), SInt16(cell.left + h)};
        mStrip->PortToGlobalPoint(where);
        drag->mouse = where;
        mStrip->InsideDropArea(drag);
    }
    // The drop is received while the column found by the last move is still set. After both calls
    // the column is 0 again.
    void Drop(DragReference drag)
    {
        mStrip->DoDragReceive(drag);
        mStrip->LeaveDropArea(drag);
    }
    // The counts at the sides are read after a drawing, so tests that scroll or add slides call
    // this before they look at them.
    void DrawStrip()
    {
        mStrip->Refresh();
        mWindow->UpdatePort();
    }
    RGBColor Pixel(SInt16 h, SInt16 v) const { return WindowPixel(*mWindow, h, v); }

    TempFolder mFolder;
    SInt16 mResRef = 0;
    std::unique_ptr<StripApp> mApp;
    std::unique_ptr<LWindow> mWindow;
    TestStrip* mStrip = nullptr;
    CSortPanelView* mSort = nullptr;
};

// Disposes of the drag at the end of the scope, also when a check ends the test early. Copying is
// ruled out, since two owners would dispose of the same drag twice.
struct OwnedDrag {
    OwnedDrag() { NewDrag(&drag); }
    ~OwnedDrag() { DisposeDrag(drag); }
    OwnedDrag(const OwnedDrag&) = delete;
    OwnedDrag& operator=(const OwnedDrag&) = delete;
    DragReference drag = nullptr;
};

// The flavor carries the column of the dragged thumbnail as four bytes. It is always put on drag
// item 1.
void AddReorderItem(DragReference drag, UInt32 col)
{
    UInt8 data[4];
    StoreU32(data, col);
    AddDragItemFlavor(drag, 1, CThumbListView::kReorderFlavor, data, sizeof data, 0);
}

// Turns the file specification into the stored byte form of the flavor, at its full size, which is
// what the strip reads back on a drop.
void AddFileItem(DragReference drag, DragItemRef item, const FSSpec& spec)
{
    HFSFlavor flavor;
    flavor.fileSpec = spec;
    UInt8 stored[kHFSFlavorSize];
    StoreHFSFlavor(flavor, stored);
    AddDragItemFlavor(drag, item, flavorTypeHFS, stored, sizeof stored, 0);
}

} // namespace

TEST_F(CThumbListViewTest, DraggingTheThirdThumbnailMovesItWhereTheMarkerShows)
{
    // The drop column is the gap before that column, counted while the dragged slide is still in
    // place. A cell is 133 wide, so its middle is at 66.5: 67 pixels into cell 2 gives gap 3, and
    // 66 into cell 3 gives gap 3 too. Moving slide 3 to gap 5 leaves it at 4, because its own
    // removal shifts the later slides down by one. Gaps 3 and 4 are the two sides of the slide
    // itself and change nothing.
    struct Case {
        TableIndexT overCol;
        SInt16 h;           // pixels right of that column's left edge
        UInt32 dropCol;
        const char* order;
        TableIndexT selected;
    };
    const Case cases[] = {
        {2, 67, 3, "abcde", 3},   // just right of the second cell's middle
        {3, 66, 3, "abcde", 3},   // just left of the third cell's middle
        {4, 20, 4, "abcde", 3},   // next to itself on the right
        {4, 100, 5, "abdce", 4},
        {1, 20, 1, "cabde", 1},
        {5, 120, 6, "abdec", 5},  // after the last cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropCol);
        // Each case starts again from five new slides; in the first round there is nothing to
        // remove yet.
        Track()->RemoveMedia(std::vector<SInt32>{1, 2, 3, 4, 5}, true);
        mStrip->UpdateTable();
        AddPictures("abcde");
        Select(3);
        OwnedDrag owned;
        AddReorderItem(owned.drag, 3);
        mStrip->BeginDragOf(3);
        mStrip->EnterDropArea(owned.drag, true);
        MoveDragTo(owned.drag, c.overCol, c.h);
        EXPECT_EQ(mStrip->DropCol(), c.dropCol);
        Drop(owned.drag);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(SelectedCol(), c.selected);
        // The strip, the track and the application must agree on the current slide after the move.
        EXPECT_EQ(Track()->GetCurIdx(), SInt32(c.selected));
        EXPECT_EQ(mApp->GetCurMedia(), Track()->GetMedia(SInt32(c.selected)));
        EXPECT_EQ(mStrip->DropCol(), 0u);
    }
}

TEST_F(CThumbListViewTest, DroppedFolderTreeIsAddedAtTheDropIndexAtIdleTime)
{
    AddPictures("xy");
    WritePicture(mFolder, "drop/a.bmp");
    WritePicture(mFolder, "drop/sub/b.bmp");
    WritePicture(mFolder, "drop/sub/deeper/c.bmp");
    FSSpec folder;
    ASSERT_EQ(FSpFromPath(mFolder / "drop", folder), noErr);
    FSSpec single;
    ASSERT_EQ(FSpFromPath(mFolder.Write("single.bmp", MakeBMP(4, 4)), single), noErr);

    OwnedDrag owned;
    AddFileItem(owned.drag, 1, folder);
    AddFileItem(owned.drag, 2, single);
    AddReorderItem(owned.drag, 1); // item 3: not a file, and no drag of this strip is running
    EXPECT_TRUE(mStrip->DragIsAcceptable(owned.drag));
    mStrip->EnterDropArea(owned.drag, true);
    MoveDragTo(owned.drag, 1, 100);
    // 100 pixels into the first cell is past its middle, so the gap is the one between x and y.
    ASSERT_EQ(mStrip->DropCol(), 2u);
    Drop(owned.drag);

    // Nothing is added during the drop itself.
    EXPECT_EQ(Order(), "xy");
    // The drop only notes the files and starts the idling. The first idle call adds them all and
    // ends it.
    EXPECT_TRUE(mApp->IsIdling());
    mApp->SpendTime(EventRecord());
    EXPECT_FALSE(mApp->IsIdling());

    // The folder's tree in scan order, then the single file, all from index 2 on.
    std::vector<std::string> dropped;
    // The expected names come from the same kind of scan, since the order within a folder is up to
    // the file system. Three entries show that the folders below are scanned too.
    const auto scanned = CFiler::MakeFileList(&folder, kAnyFileCode, kAnyFileCode, true);
    for (const MyFileInfo& entry : *scanned)
        dropped.push_back(entry.spec.name.ToString());
    ASSERT_EQ(dropped.size(), 3u);
    dropped.push_back("single.bmp");
    std::vector<std::string> expected{"x.bmp"};
    expected.insert(expected.end(), dropped.begin(), dropped.end());
    expected.push_back("y.bmp");
    EXPECT_EQ(SlideNames(*Track()), expected);
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mStrip->GetTableSize(rows, cols);
    EXPECT_EQ(cols, 6u);
    // The first of the added slides becomes the selected and current one.
    EXPECT_EQ(SelectedCol(), 2u);
    EXPECT_EQ(Track()->GetCurIdx(), 2);
}

TEST_F(CThumbListViewTest, StoppingTheScanOfADroppedFolderAddsNothingOfTheDrop)
{
    AddPictures("xy");
    for (int i = 0; i < 50; ++i)
        WritePicture(mFolder, "drop/" + std::to_string(i) + ".bmp");
    FSSpec folder;
    ASSERT_EQ(FSpFromPath(mFolder / "drop", folder), noErr);
    OwnedDrag owned;
    // The single file comes before the folder, so the test shows that even an item ahead of the
    // stopped scan is not added.
    AddFileItem(owned.drag, 1, WritePicture(mFolder, "single.bmp"));
    AddFileItem(owned.drag, 2, folder);
    mStrip->EnterDropArea(owned.drag, true);
    Drop(owned.drag);
    // Cleared after the drop, so the check below shows that stopping the scan does not mark the
    // set as changed.
    CEngineHost::SetDirty(false);

    // Each reading of the clock is a tick later, so the scan seems long and shows its window:
    // one pass when the window opens, then the first step of the scan clicks stop.
    UInt32 ticks = 0;
    TestClock::Install([&ticks] { return ++ticks; });
    UModalScript::PressKey('x');
    UModalScript::ClickPane('stop');
    mApp->SpendTime(EventRecord());
    // The clock refers to the local counter, so it has to be taken out before the test returns.
    TestClock::Uninstall();

    // With no answer left over, the scan window did open and took both the key and the click on
    // stop.
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_FALSE(StDialogHandler::IsRunning());
    EXPECT_EQ(Order(), "xy");
    EXPECT_FALSE(CEngineHost::sSetDirty);
    EXPECT_FALSE(mApp->IsIdling());
}

TEST_F(CThumbListViewTest, DropOnAnEmptyStripInsertsAtOne)
{
    OwnedDrag owned;
    AddFileItem(owned.drag, 1, WritePicture(mFolder, "only.bmp"));
    mStrip->EnterDropArea(owned.drag, true);
    MoveDragTo(owned.drag, 1, 300);
    // There is no cell to measure against, so even a point far to the right gives the first place.
    EXPECT_EQ(mStrip->DropCol(), 1u);
    Drop(owned.drag);
    mApp->SpendTime(EventRecord());
    EXPECT_EQ(SlideNames(*Track()), std::vector<std::string>{"only.bmp"});
    EXPECT_EQ(SelectedCol(), 1u);
    EXPECT_EQ(Track()->GetCurIdx(), 1);
}

TEST_F(CThumbListViewTest, DropsWaitingTogetherAreAllAdded)
{
    AddPictures("xy");
    // Both files are dropped past the middle of the second cell, at gap 3, before any idle time.
    // Both are inserted at 3, so the later drop ends up ahead of the earlier one.
    for (const char* name : {"first.bmp", "second.bmp"}) {
        OwnedDrag owned;
        AddFileItem(owned.drag, 1, WritePicture(mFolder, name));
        mStrip->EnterDropArea(owned.drag, true);
        MoveDragTo(owned.drag, 2, 100);
        Drop(owned.drag);
    }
    mApp->SpendTime(EventRecord());
    EXPECT_EQ(SlideNames(*Track()), (std::vector<std::string>{"x.bmp", "y.bmp", "second.bmp", "first.bmp"}));
    EXPECT_EQ(SelectedCol(), 3u);
    EXPECT_FALSE(mApp->IsIdling());
}

TEST_F(CThumbListViewTest, DamagedFileFlavorEndsTheDropWithNothingAdded)
{
    OwnedDrag owned;
    AddFileItem(owned.drag, 1, WritePicture(mFolder, "good.bmp"));
    // Ten bytes are too few for a file flavor. The good file in item 1 must not be added either.
    const UInt8 shortFlavor[10] = {};
    AddDragItemFlavor(owned.drag, 2, flavorTypeHFS, shortFlavor, sizeof shortFlavor, 0);
    mStrip->EnterDropArea(owned.drag, true);
    EXPECT_THROW(mStrip->DoDragReceive(owned.drag), LException);
    // Called here because the exception leaves DoDragReceive, so the helper Drop would never get
    // to it.
    mStrip->LeaveDropArea(owned.drag);
    EXPECT_FALSE(mApp->IsIdling());
    mApp->SpendTime(EventRecord());
    EXPECT_EQ(Track()->GetMediaCount(), 0);
}

TEST_F(CThumbListViewTest, DisabledStripTakesNoDrop)
{
    OwnedDrag owned;
    AddFileItem(owned.drag, 1, WritePicture(mFolder, "only.bmp"));
    // The same drag is accepted first, so the refusal afterwards can only come from disabling the
    // strip.
    EXPECT_TRUE(mStrip->DragIsAcceptable(owned.drag));
    mStrip->Disable();
    EXPECT_FALSE(mStrip->DragIsAcceptable(owned.drag));
}

TEST_F(CThumbListViewTest, CountsShowSlidesScrolledOutOnEachSide)
{
    DrawStrip();
    EXPECT_EQ(Text('lcnt')->GetValue(), 0);
    EXPECT_EQ(Text('rcnt')->GetValue(), 0);

    Track()->AddSlides(200, false);
    mStrip->UpdateTable();
    // Ten columns are scrolled out on the left and five are visible, which leaves 200 - 10 - 5 =
    // 185 on the right.
    mStrip->ScrollImageTo(10 * CThumbListView::kLargeWidth, 0, false);
    DrawStrip();
    EXPECT_EQ(Text('lcnt')->GetValue(), 10);
    EXPECT_EQ(Text('rcnt')->GetValue(), 185);

    // Home and End scroll; the selection stays.
    Select(12);
    EXPECT_TRUE(mStrip->HandleKeyPress(KeyDown(kKeyEnd)));
    DrawStrip();
    // At the end the last five slides show, so 200 - 5 = 195 are out on the left.
    EXPECT_EQ(Text('lcnt')->GetValue(), 195);
    EXPECT_EQ(Text('rcnt')->GetValue(), 0);
    EXPECT_TRUE(mStrip->HandleKeyPress(KeyDown(kKeyHome)));
    DrawStrip();
    EXPECT_EQ(Text('lcnt')->GetValue(), 0);
    EXPECT_EQ(Text('rcnt')->GetValue(), 195);
    // A page is the five columns that fit.
    EXPECT_TRUE(mStrip->HandleKeyPress(KeyDown(kKeyPageDown)));
    DrawStrip();
    EXPECT_EQ(Text('lcnt')->GetValue(), 5);
    EXPECT_TRUE(mStrip->HandleKeyPress(KeyDown(kKeyPageUp)));
    DrawStrip();
    EXPECT_EQ(Text('lcnt')->GetValue(), 0);
    EXPECT_EQ(SelectedCol(), 12u);
    EXPECT_EQ(Track()->GetCurIdx(), 12);
}

// After a new set replaces a strip scrolled to its end, the slides added next show from the
// first one.
TEST_F(CThumbListViewTest, NewSetAfterAScrolledStripShowsTheAddedSlidesFromTheFirst)
{
    Track()->AddSlides(40, false);
    mStrip->UpdateTable();
    EXPECT_TRUE(mStrip->HandleKeyPress(KeyDown(kKeyEnd)));
    CSlidaraApp::SetDirty(false);
    mApp->NewSet();
    Track()->AddSlides(3, false);
    mStrip->UpdateTable();
    DrawStrip();
    EXPECT_EQ(Text('lcnt')->GetValue(), 0);
    // Three slides fit within the five visible columns, so nothing may be counted on either side.
    EXPECT_EQ(Text('rcnt')->GetValue(), 0);
    Rect first;
    EXPECT_TRUE(mStrip->GetLocalCellRect(STableCell(1, 1), first));
    // The first cell starts at the edge of the frame, so the old scroll position is gone.
    EXPECT_EQ(first.left, mStrip->GetFrame().left);
}

TEST_F(CThumbListViewTest, InfoLineDescribesTheFileOfTheCurrentSlide)
{
    // A depth above 32 stands for gray in QuickTime's image descriptions, so 40 reads as 40 - 32 =
    // 8 bits gray. A resolution of 0 is left out of the line.
    struct Case {
        SInt16 depth;
        double dpi;
        const char* line;
    };
    for (const Case& c : {Case{24, 72.0, "JPEG, 1.3 M, 72.0dpi, 24bits"}, Case{40, 0.0, "JPEG, 1.3 M, 8bits gray"},
                          Case{32, 300.5, "JPEG, 1.3 M, 300.5dpi, 32bits"}, Case{1, 0.0, "JPEG, 1.3 M, 1bits"}}) {
        // Each case adds its slide at the end and selects the last column, so the lines always
        // describe the newest slide.
        Track()->AddMedia(CImageTrack::kAtEnd, std::make_unique<DescribedSlide>(c.depth, c.dpi));
        mStrip->UpdateTable();
        Select(TableIndexT(Track()->GetMediaCount()));
        EXPECT_EQ(Text('info')->GetDescriptor(), c.line);
        // Its file specification names nothing: no path.
        EXPECT_EQ(Text('mpth')->GetDescriptor(), "");
    }

    AddPictures("p");
    Select(TableIndexT(Track()->GetMediaCount()));
    EXPECT_EQ(Text('mpth')->GetDescriptor(), (mFolder / "p.bmp").string());
    EXPECT_EQ(Text('info')->GetDescriptor().substr(0, 4), "BMPf");

    // This slide has no file behind it, so both lines left by the picture before must be emptied.
    Track()->AddSlides(1, false);
    mStrip->UpdateTable();
    Select(TableIndexT(Track()->GetMediaCount()));
    EXPECT_EQ(Text('mpth')->GetDescriptor(), "");
    EXPECT_EQ(Text('info')->GetDescriptor(), "");
}

TEST_F(CThumbListViewTest, ClearRemovesTheCurrentSlideAndSelectsTheOneBefore)
{
    AddPictures("abcd");
    Boolean enabled = false;
    Boolean usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    // Without a current slide the command is off and keeps its general name; with one it is on and
    // renamed.
    mStrip->FindCommandStatus(cmd_Clear, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(name.ToString(), "Clear");

    Select(3);
    mStrip->FindCommandStatus(cmd_Clear, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(name.ToString(), "Remove Slide");
    CSlidaraApp::SetDirty(false);
    // Removing c in column 3 moves the selection to b in column 2.
    EXPECT_TRUE(mStrip->ObeyCommand(cmd_Clear, nullptr));
    EXPECT_EQ(Order(), "abd");
    EXPECT_EQ(SelectedCol(), 2u);
    EXPECT_EQ(Track()->GetCurIdx(), 2);
    EXPECT_TRUE(CSlidaraApp::sSetDirty);

    // The first slide: nothing is selected afterwards. The Delete key is not reported handled.
    Select(1);
    // The key removes the slide although it returns false, so the order is checked as well as the
    // result. Index 0 in the track means no current slide.
    EXPECT_FALSE(mStrip->HandleKeyPress(KeyDown(kKeyDelete)));
    EXPECT_EQ(Order(), "bd");
    EXPECT_EQ(SelectedCol(), 0u);
    EXPECT_EQ(Track()->GetCurIdx(), 0);
    EXPECT_EQ(mApp->GetCurMedia(), nullptr);
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mStrip->GetTableSize(rows, cols);
    EXPECT_EQ(cols, 2u);

    // Without a current slide Clear does nothing but is handled.
    EXPECT_TRUE(mStrip->ObeyCommand(cmd_Clear, nullptr));
    EXPECT_EQ(Order(), "bd");

    // The Delete key, as the desktop's keys arrive, removes as Backspace does.
    AddPictures("e");
    Select(3);
    // ProcessKeyPress hands the key to the current target, so the strip has to be that first. The
    // target is taken away again afterwards.
    LCommander::SwitchTarget(mStrip);
    EXPECT_FALSE(LCommander::ProcessKeyPress(KeyDown(kKeyForwardDelete)));
    EXPECT_EQ(Order(), "bd");
    LCommander::SwitchTarget(nullptr);

    // From the score palette the slide that takes the place becomes current.
    Select(1);
    // With true, removing the first slide leaves column 1 selected, now holding d. The Delete key
    // above left nothing selected in the same place.
    mStrip->RemoveCurMedia(true);
    EXPECT_EQ(Order(), "d");
    EXPECT_EQ(SelectedCol(), 1u);
    EXPECT_EQ(Track()->GetCurMedia(), Track()->GetMedia(1));
}

TEST_F(CThumbListViewTest, AClickWithoutAMoveSelectsAndTakesTheKeys)
{
    AddPictures("abc");
    // The window takes the keys first, so the later check proves that the click passed them to the
    // strip.
    LCommander::SwitchTarget(mWindow.get());
    // Column 3 starts at 2 * 133 = 266, so h = 306 lies 40 pixels inside it.
    Point where{50, 2 * CThumbListView::kLargeWidth + 40};
    mStrip->PortToGlobalPoint(where);
    UScriptedInput::Start(1000);
    UScriptedInput::Click(where);
    SMouseDownEvent click;
    // Only the press is taken from the queue; the release stays for the strip to find while it
    // tracks the mouse.
    ASSERT_TRUE(GetNextEvent(mDownMask, click.macEvent));
    // Port and local coordinates are the same here, because the strip starts at the window's
    // origin and is not scrolled.
    click.wherePort = click.whereLocal = Point{50, 2 * CThumbListView::kLargeWidth + 40};
    mStrip->ClickSelf(click);
    UScriptedInput::Stop();
    EXPECT_EQ(SelectedCol(), 3u);
    EXPECT_EQ(Track()->GetCurIdx(), 3);
    EXPECT_TRUE(mStrip->IsTarget());
    EXPECT_EQ(Order(), "abc");
}

TEST_F(CThumbListViewTest, ArrowKeysMoveTheSelectionWithinTheSet)
{
    AddPictures("abc");
    // With nothing selected the arrows count as handled but select nothing.
    EXPECT_TRUE(mStrip->HandleKeyPress(KeyDown(kKeyRightArrow)));
    EXPECT_TRUE(mStrip->HandleKeyPress(KeyDown(kKeyLeftArrow)));
    EXPECT_EQ(SelectedCol(), 0u);
    EXPECT_FALSE(mStrip->HandleKeyPress(KeyDown(kKeyA)));

    Select(2);
    // Starting from column 2, the selection stops at 1 and at 3 and does not wrap around.
    const std::pair<UInt16, TableIndexT> steps[] = {
        {kKeyLeftArrow, 1}, {kKeyLeftArrow, 1}, {kKeyRightArrow, 2}, {kKeyRightArrow, 3}, {kKeyRightArrow, 3}};
    for (const auto& [key, col] : steps) {
        EXPECT_TRUE(mStrip->HandleKeyPress(KeyDown(key)));
        EXPECT_EQ(SelectedCol(), col);
        EXPECT_EQ(Track()->GetCurIdx(), SInt32(col));
    }
}

TEST_F(CThumbListViewTest, SortButtonSortsAndMakesTheFirstSlideCurrent)
{
    AddPictures("cab");
    Select(1);
    auto* button = mWindow->FetchPaneByID<LBevelButton>('bsrt');
    // Menu items count from 1, so this is "By Name". The button's message is then sent by hand in
    // place of a click on the menu.
    button->SetCurrentMenuItem(1);
    mSort->ListenToMessage('bsrt', nullptr);
    EXPECT_EQ(Order(), "abc");
    // The selection stays on the first column and takes the slide now there, a, instead of
    // following c to its new place.
    EXPECT_EQ(SelectedCol(), 1u);
    EXPECT_EQ(Track()->GetCurMedia(), Track()->GetMedia(1));
    EXPECT_EQ(mApp->GetCurMedia(), Track()->GetMedia(1));

    // Already sorted, first cell selected: sorted again and the panels refreshed.
    const int calls = mApp->curMediaCalls;
    mSort->ListenToMessage('bsrt', nullptr);
    EXPECT_EQ(Order(), "abc");
    // Neither the order nor the selected cell changes this time, so the count of calls is the only
    // sign that the panels were refreshed.
    EXPECT_GT(mApp->curMediaCalls, calls);

    // A message that is not the sort button's must be ignored.
    mSort->ListenToMessage('what', nullptr);
    EXPECT_EQ(Order(), "abc");
}

TEST_F(CThumbListViewTest, SwitchingTheSizeTogglesTheCells)
{
    AddPictures("ab");
    EXPECT_FALSE(mStrip->GetSmallThumb());
    mStrip->SwitchThumbSize();
    EXPECT_TRUE(mStrip->GetSmallThumb());
    // Small cells are square: one size serves as both width and height.
    EXPECT_EQ(mStrip->GetColWidth(1), CThumbListView::kSmallSize);
    EXPECT_EQ(mStrip->GetRowHeight(1), CThumbListView::kSmallSize);
    mStrip->SwitchThumbSize();
    EXPECT_FALSE(mStrip->GetSmallThumb());
    EXPECT_EQ(mStrip->GetColWidth(1), CThumbListView::kLargeWidth);
    EXPECT_EQ(mStrip->GetRowHeight(1), CThumbListView::kLargeHeight);
}

TEST_F(CThumbListViewTest, CellShowsCaptionBandAndBadges)
{
    // The picture is as wide as a large cell, so the pixels sampled below have fixed places.
    std::vector<FSSpec> files{WritePicture(mFolder, "wide.bmp", 133, 99)};
    Track()->AddFiles(files, CImageTrack::kAtEnd);
    mStrip->UpdateTable();
    CImageMedia* slide = Track()->GetMedia(1);
    slide->SetUseBackColor(true);
    slide->SetBackColor(RGBColor{0xFFFF, 0, 0});
    ScoreRec score;
    score.scored = 1;
    slide->SetScoreRec(score);
    DrawStrip();

    // The picture is mid gray; the caption band darkens it to 40 %.
    const RGBColor picture = Pixel(60, 50);
    const RGBColor band = Pixel(4, 92);
    // The shift brings the 16-bit colour down to 8 bits. A gray of 128 should give 128 * 4 / 10 =
    // 51, and up to 6 either way is allowed for rounding.
    EXPECT_NEAR(band.red >> 8, (picture.red >> 8) * 4 / 10, 6);
    // The background colour swatch under the four icon places, framed in black.
    const RGBColor swatch = Pixel(3 + 8, 3 + 4 * 18 + 4);
    EXPECT_EQ(swatch.red >> 8, 255);
    EXPECT_EQ(swatch.green >> 8, 0);
    EXPECT_EQ(Pixel(3, 3 + 4 * 18).red >> 8, 0);
    // The score badge at the top right: its star is yellow in the middle.
    const RGBColor star = Pixel(133 - 3 - 8, 3 + 8);
    EXPECT_GT(star.red >> 8, 200);
    EXPECT_LT(star.blue >> 8, 120);
    // The separator at the cell's right edge.
    EXPECT_EQ(Pixel(132, 50).red >> 8, 43008 >> 8);
}
