// Drags and their flavours, drop areas, the clipboard, periodicals and attachments.
#include "FrameworkTestEnvironment.h"

#include "framework/DragManager.h"
#include "framework/LAttachment.h"
#include "framework/LClipboard.h"
#include "framework/LDragAndDrop.h"
#include "framework/LPeriodical.h"
#include "framework/URegistrar.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Exercises drags, the clipboard, periodicals and layout attachments through small subclasses that
// record what the framework hands them, so each test can compare the record with what it sent. In
// the drag test, items carrying flavours go into a drag, DoDragReceive passes them to
// ReceiveDragItem, and that sorts files into one list and column numbers into another. The
// periodical and attachment tests count calls instead. Those counts depend on order: a periodical
// must be started before time is devoted, and an attachment class registered before its layout is
// built.
struct DropView : LView, LDragAndDrop {
    std::vector<FSSpec> files;
    std::vector<SInt32> moved;
    DropView() : LDragAndDrop(this) {}
    Boolean ItemIsAcceptable(DragReference drag, DragItemRef item) override
    {
        // Only the result code matters, so no flags are fetched; either flavour alone is enough.
        return GetFlavorFlags(drag, item, flavorTypeHFS, nullptr) == noErr
               || GetFlavorFlags(drag, item, 'CSMD', nullptr) == noErr;
    }
    void ReceiveDragItem(DragReference drag, DragItemRef item) override
    {
        UInt8 bytes[kHFSFlavorSize];
        Size size = sizeof(bytes);
        if (GetFlavorData(drag, item, flavorTypeHFS, bytes, &size, 0) == noErr) {
            files.push_back(LoadHFSFlavor(bytes).fileSpec);
            return;
        }
        SInt32 column = 0;
        // GetFlavorData takes the buffer's capacity in size and returns the length there, so it is
        // set again after the HFS attempt, now to the four bytes of column.
        size = 4;
        if (GetFlavorData(drag, item, 'CSMD', &column, &size, 0) == noErr)
            moved.push_back(column);
    }
};

TEST(DragTest, FlavoursOfItemsReachTheDropArea)
{
    DragReference drag = nullptr;
    ASSERT_EQ(NewDrag(&drag), noErr);
    HFSFlavor file;
    file.fileType = 'JPEG';
    file.fileCreator = 'COSL';
    file.fileSpec.vRefNum = -100;
    file.fileSpec.parID = 1234;
    file.fileSpec.name = "Beach.jpg";
    UInt8 stored[kHFSFlavorSize];
    StoreHFSFlavor(file, stored);
    const HFSFlavor back = LoadHFSFlavor(stored);
    EXPECT_EQ(back.fileType, OSType('JPEG'));
    EXPECT_EQ(back.fileSpec, file.fileSpec);
    EXPECT_EQ(AddDragItemFlavor(drag, 1, flavorTypeHFS, stored, sizeof(stored), 0), noErr);
    const SInt32 column = 3;
    EXPECT_EQ(AddDragItemFlavor(drag, 2, 'CSMD', &column, 4, 0), noErr);
    EXPECT_EQ(AddDragItemFlavor(drag, 3, 'TEXT', "x", 1, 0), noErr);
    Size size = 0;
    // Flavours belong to single items: 'CSMD' was added to item 2, so asking item 1 for it fails
    // although the drag holds it.
    EXPECT_EQ(GetFlavorDataSize(drag, 1, 'CSMD', &size), badDragFlavorErr);

    DropView view;
    // Item 3 carries only 'TEXT', which ItemIsAcceptable turns down, yet the drag as a whole is
    // expected to be acceptable.
    EXPECT_TRUE(view.DragIsAcceptable(drag));
    view.DoDragReceive(drag);
    ASSERT_EQ(view.files.size(), 1u);
    EXPECT_EQ(view.files[0].name.ToString(), "Beach.jpg");
    ASSERT_EQ(view.moved.size(), 1u);
    EXPECT_EQ(view.moved[0], 3);
    view.Disable();
    EXPECT_FALSE(view.DragEntered(drag, Point{}));
    EXPECT_EQ(DisposeDrag(drag), noErr);
}

TEST(ClipboardTest, TextAndPrivateTypesRoundTrip)
{
    const char text[] = "Slide 3: Beach";
    LClipboard::SetData('TEXT', text, Size(std::strlen(text)));
    // The false keeps the 'TEXT' entry beside this one. The length is given outright because the
    // data starts with a zero byte.
    LClipboard::SetData('CSMD', "\0\0\0\7", 4, false);
    UniqueHandle h(NewHandle(0));
    EXPECT_EQ(LClipboard::GetData('TEXT', h.get()), Size(std::strlen(text)));
    EXPECT_EQ(std::string(h->bytes.begin(), h->bytes.end()), text);
    EXPECT_EQ(LClipboard::GetData('CSMD', h.get()), 4);
    EXPECT_EQ(h->bytes[3], 7);
    LClipboard::SetData('TEXT', "new", 3); // a reset drops the private type
    EXPECT_EQ(LClipboard::GetData('CSMD', h.get()), 0);
}

struct Counter : LPeriodical {
    int count = 0;
    bool stopAfterOne = false;
    void SpendTime(const EventRecord&) override
    {
        // Counted before stopping, so the call that stops the periodical still shows: once ends at
        // 1, repeater at 2.
        ++count;
        if (stopAfterOne)
            StopRepeating();
    }
};

TEST(PeriodicalTest, IdlersAndRepeatersMayStopThemselves)
{
    Counter repeater;
    Counter once;
    once.stopAfterOne = true;
    repeater.StartRepeating();
    once.StartRepeating();
    const EventRecord event;
    LPeriodical::DevoteTimeToRepeaters(event);
    LPeriodical::DevoteTimeToRepeaters(event);
    EXPECT_EQ(repeater.count, 2);
    EXPECT_EQ(once.count, 1);
    EXPECT_FALSE(once.IsRepeating());
    {
        // Destroyed while still idling, so its destruction must take it off the idlers or the next
        // round would call a dead object.
        Counter gone;
        gone.StartIdling();
    }
    LPeriodical::DevoteTimeToIdlers(event); // the idler that died is not called
    repeater.StopRepeating();
}

struct FinishWatcher : LAttachment {
    // Static because the layout creates the attachments and the test holds no pointer to them; it
    // adds up over all instances and is not reset.
    static inline int finished = 0;
    explicit FinishWatcher(const LLayoutData& data) : LAttachment(data) {}
    void ExecuteSelf(MessageT message, void*) override { finished += message == msg_FinishCreate; }
};

TEST(AttachmentTest, LayoutAttachmentsSeeFinishCreate)
{
    URegistrar::RegisterClass<FinishWatcher>('RSiz');
    auto window = FrameworkTest::MakeWindowFromText(
        R"({"class": "wind", "frame": [0, 0, 100, 100], "attachments": [{"class": "RSiz", "message": 817}],
            "panes": [{"class": "view", "frame": [0, 0, 50, 50], "attachments": [{"class": "RSiz"}]}]})");
    // One from the window's attachment and one from the nested view's.
    EXPECT_EQ(FinishWatcher::finished, 2);
    EXPECT_EQ(window->GetAttachments().size(), 1u);
}

} // namespace
