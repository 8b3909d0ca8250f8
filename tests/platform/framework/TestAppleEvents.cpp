/*
 * Tests Apple event lists, the event that asks for documents to be opened, and its delivery to the
 * application. FilesOf unpacks such an event back into file specs, both for the tests directly and
 * inside OpenDocumentsApp, which records what reaches its handler. The delivery tests rely on
 * posting being deferred: they check that nothing has arrived, let the event loop run, and then
 * check the record.
 */
#include "files/Files.h"
#include "framework/AppleEvents.h"
#include "framework/LApplication.h"
#include "framework/UEventLoopGuard.h"
#include "tests/support/TempFolder.h"
#include "toolbox/LException.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <array>

namespace {

// Items are numbered from 1, so the loop runs up to and including count. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::vector<FSSpec> FilesOf(const AppleEvent& event)
{
    AEDescList list;
    EXPECT_EQ(AEGetParamDesc(event, keyDirectObject, typeAEList, list), noErr);
    SInt32 count = 0;
    EXPECT_EQ(AECountItems(list, count), noErr);
    std::vector<FSSpec> files;
    for (SInt32 i = 1; i <= count; ++i) {
        std::array<UInt8, kFSSpecStoredSize> stored{};
        AEKeyword keyword = 0;
        DescType type = 0;
        Size actual = 0;
        EXPECT_EQ(AEGetNthPtr(list, i, typeFSS, keyword, type, stored.data(), Size(stored.size()), actual), noErr);
        EXPECT_EQ(actual, Size(kFSSpecStoredSize));
        files.push_back(LoadFSSpec(stored.data()));
    }
    return files;
}

class OpenDocumentsApp : public LApplication {
public:
    // Stands in for the base class handling without calling it, so a test sees only the number and
    // the files that were delivered.
    void HandleAppleEvent(const AppleEvent& event, AppleEvent&, AEDesc&, SInt32 eventNumber) override
    {
        numbers.push_back(eventNumber);
        files = FilesOf(event);
    }
    std::vector<SInt32> numbers;
    std::vector<FSSpec> files;
};

} // namespace

TEST(AppleEvents, ListItemsKeepTheirTypesAndBounds)
{
    AEDescList list;
    ASSERT_EQ(AECreateList(list), noErr);
    const UInt8 bytes[] = {1, 2, 3, 4};
    // Index 0 appends, and so does the index just past the end, here 2 with one item present.
    // Index 5 would leave a gap and is refused, so the count stays at 2.
    EXPECT_EQ(AEPutPtr(list, 0, 'TEXT', bytes, 4), noErr);
    EXPECT_EQ(AEPutPtr(list, 2, typeFSS, bytes, 2), noErr);
    EXPECT_EQ(AEPutPtr(list, 5, typeFSS, bytes, 2), errAEIllegalIndex);
    SInt32 count = 0;
    EXPECT_EQ(AECountItems(list, count), noErr);
    EXPECT_EQ(count, 2);

    UInt8 out[3] = {};
    AEKeyword keyword = 0;
    DescType type = 0;
    Size actual = 0;
    // The item was stored as 'TEXT' and is not converted to a file spec; the wild card on the next
    // call takes it as it is and reports its type.
    EXPECT_EQ(AEGetNthPtr(list, 1, typeFSS, keyword, type, out, 3, actual), errAECoercionFail);
    EXPECT_EQ(AEGetNthPtr(list, 1, typeWildCard, keyword, type, out, 3, actual), noErr);
    EXPECT_EQ(type, DescType('TEXT'));
    EXPECT_EQ(actual, 4) << "the full size, though only maxSize bytes were copied";
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(AEGetNthPtr(list, 0, typeWildCard, keyword, type, out, 3, actual), errAEIllegalIndex);
    EXPECT_EQ(AEGetNthPtr(list, 3, typeWildCard, keyword, type, out, 3, actual), errAEIllegalIndex);

    AEDesc notAList;
    EXPECT_EQ(AECountItems(notAList, count), errAEWrongDataType);
}

TEST(AppleEvents, OpenDocumentsEventNamesTheFilesThatExist)
{
    TempFolder folder;
    folder.Write("a.txt", "a");
    std::filesystem::create_directories(folder / "sub");
    // Of the three paths the missing one is dropped without an error, a folder counts like a file,
    // and the order is kept.
    const AppleEvent event = MakeOpenDocumentsEvent({folder / "a.txt", folder / "missing", folder / "sub"});
    EXPECT_EQ(event.eventClass, kCoreEventClass);
    EXPECT_EQ(event.eventID, kAEOpenDocuments);
    const std::vector<FSSpec> files = FilesOf(event);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name.ToString(), "a.txt");
    EXPECT_EQ(files[1].name.ToString(), "sub");
}

TEST(AppleEvents, ApplicationReceivesOpenDocumentsAsEvent1002)
{
    TempFolder folder;
    folder.Write("a.txt", "a");
    OpenDocumentsApp app;
    app.PostAppleEvent(MakeOpenDocumentsEvent({folder / "a.txt"}));
    EXPECT_TRUE(app.numbers.empty()) << "a posted event waits for the event loop";
    QApplication::processEvents();
    EXPECT_EQ(app.numbers, std::vector<SInt32>{LApplication::ae_OpenDoc});
    ASSERT_EQ(app.files.size(), 1u);

    // An event that is not the open-documents one throws, and the handler is not reached: the
    // record still holds the one earlier number.
    AppleEvent other;
    AECreateAppleEvent(kCoreEventClass, 'quit', other);
    EXPECT_THROW(app.ReceiveAppleEvent(other), LException);
    EXPECT_EQ(app.numbers.size(), 1u);
}

TEST(AppleEvents, APostedEventWaitsUntilNoModalLoopRuns)
{
    TempFolder folder;
    folder.Write("a.txt", "a");
    OpenDocumentsApp app;
    // The sleep between passes lets time go by, so that delayed work falls due as well as work
    // already queued.
    const auto pumpFor = [](int passes) {
        for (int pass = 0; pass < passes; ++pass) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
    };
    // A dialog, a show or a tracking runs its loop inside a call from the event loop.
    UEventLoopGuard::Run([&] {
        app.PostAppleEvent(MakeOpenDocumentsEvent({folder / "a.txt"}));
        // Twenty passes of 20 ms keep the modal work going for about 400 ms, long enough to show
        // that the event is held back and not just slow.
        pumpFor(20);
        EXPECT_TRUE(app.numbers.empty()) << "not under the modal loop";
    });
    // Polls instead of waiting a fixed time: it stops as soon as the event arrives and gives up
    // after 400 passes, about 8 seconds.
    for (int pass = 0; pass < 400 && app.numbers.empty(); ++pass)
        pumpFor(1);
    EXPECT_EQ(app.numbers, std::vector<SInt32>{LApplication::ae_OpenDoc});
}
