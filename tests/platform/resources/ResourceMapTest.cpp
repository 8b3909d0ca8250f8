/*
 * Adds resources to a ResourceMap and checks what it gives back, what it would write and which
 * calls it refuses. Reread builds the bytes of one map and opens them as another, so a check made
 * on its result sees the stored form and not the handles still in memory. Ownership matters
 * throughout: a successful Add gives the handle to the map, Detach and Remove give it back to the
 * test, and a refused Add leaves it where it was.
 */
#include "ResourceTestSupport.h"
#include "resources/ResourceMap.h"
#include "toolbox/MacErrors.h"

#include <gtest/gtest.h>

namespace {

// A map read back from the bytes that m would write.
std::unique_ptr<ResourceMap> Reread(const ResourceMap& m, bool writable = true)
{
    // The failures here are not fatal, so a test goes on with whatever Open left in back. The
    // result has handles of its own: later edits to m's handles do not show in it.
    std::vector<UInt8> bytes;
    EXPECT_EQ(m.Build(bytes), noErr);
    std::unique_ptr<ResourceMap> back;
    EXPECT_EQ(ResourceMap::Open(bytes, writable, back), noErr);
    return back;
}

} // namespace

TEST(ResourceMap, WrittenDataIsWhatWasCommittedNotLaterEdits)
{
    ResourceMap m(true);
    Handle h = HandleOf("first");
    ASSERT_EQ(m.Add(h, 'PREF', 128, ""), noErr);
    EXPECT_TRUE(m.IsModified());
    // A new resource is written with the handle's bytes as they are at the update.
    h->bytes.assign({'s', 'e', 'c'});
    auto back = Reread(m);
    OSErr err = noErr;
    EXPECT_EQ(TextOf(back->Get('PREF', 128, err)), "sec");

    // After WriteResource, edits without ChangedResource are not written.
    EXPECT_EQ(m.Commit(h), noErr);
    // The handle now holds "x" while the committed data is still "sec". Build keeps writing "sec"
    // until MarkChanged, which makes it take the handle's present bytes again.
    h->bytes.assign({'x'});
    EXPECT_EQ(TextOf(Reread(m)->Get('PREF', 128, err)), "sec");
    EXPECT_EQ(m.MarkChanged(h), noErr);
    EXPECT_EQ(TextOf(Reread(m)->Get('PREF', 128, err)), "x");
}

TEST(ResourceMap, HandlesStayUntilReleasedAndChangedOnesCannotBeReleased)
{
    ResourceMap m(true);
    ASSERT_EQ(m.Add(HandleOf("abc"), 'TEXT', 1, "note"), noErr);
    auto back = Reread(m);
    OSErr err = noErr;
    Handle h = back->Get('TEXT', 1, err);
    EXPECT_EQ(back->GetNamed('TEXT', "NOTE", err), h); // same handle, names ignore case
    EXPECT_EQ(back->MarkChanged(h), noErr);
    // A changed handle is held fast: Release and Detach both refuse it until Commit has stored its
    // data, so the order change, commit, release matters.
    EXPECT_EQ(back->Release(h), resAttrErr);
    EXPECT_EQ(back->Detach(h), resAttrErr);
    EXPECT_EQ(back->Commit(h), noErr);
    EXPECT_EQ(back->Release(h), noErr);
    EXPECT_FALSE(back->Owns(h));

    // The map gave up h above, so the resource has to be fetched anew before it can be detached.
    Handle again = back->Get('TEXT', 1, err);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(back->Detach(again), noErr);
    UniqueHandle owned(again); // the caller owns a detached handle
    EXPECT_FALSE(back->Owns(again));
    EXPECT_EQ(TextOf(back->Get('TEXT', 1, err)), "abc"); // a fresh copy
}

TEST(ResourceMap, AddReplacesAndRemoveHandsTheHandleBack)
{
    ResourceMap m(true);
    Handle a = HandleOf("a");
    ASSERT_EQ(m.Add(a, 'RCNT', 128, ""), noErr);
    EXPECT_EQ(m.Add(a, 'RCNT', 129, ""), addResFailed); // already a resource
    EXPECT_EQ(m.Add(nullptr, 'RCNT', 129, ""), addResFailed);
    // The same type and ID replace the first resource, so the count stays 1. The test does not
    // touch a again after this.
    ASSERT_EQ(m.Add(HandleOf("b"), 'RCNT', 128, ""), noErr);
    EXPECT_EQ(m.Count('RCNT'), 1);
    OSErr err = noErr;
    Handle b = m.Get('RCNT', 128, err);
    EXPECT_EQ(TextOf(b), "b");
    ASSERT_EQ(m.Remove(b), noErr);
    // Remove took the handle out of the map, so the test must dispose of it.
    UniqueHandle owned(b);
    EXPECT_EQ(m.Count('RCNT'), 0);
    EXPECT_EQ(m.Get('RCNT', 128, err), nullptr);
    EXPECT_EQ(err, resNotFound);
}

TEST(ResourceMap, ReadOnlyMapRefusesEveryChange)
{
    ResourceMap w(true);
    ASSERT_EQ(w.Add(HandleOf("v"), 'vers', 1, ""), noErr);
    auto ro = Reread(w, false);
    OSErr err = noErr;
    Handle h = ro->Get('vers', 1, err);
    ASSERT_NE(h, nullptr);
    Handle extra = HandleOf("x");
    EXPECT_EQ(ro->Add(extra, 'vers', 2, ""), wrPermErr);
    // The refused Add did not take the handle over, so it is still the test's to dispose of.
    DisposeHandle(extra);
    EXPECT_EQ(ro->Remove(h), wrPermErr);
    EXPECT_EQ(ro->MarkChanged(h), wrPermErr);
    EXPECT_EQ(ro->Commit(h), wrPermErr);
    EXPECT_EQ(ro->SetInfo(h, 5, nullptr), wrPermErr);
    EXPECT_FALSE(ro->IsModified());
}

TEST(ResourceMap, InfoTypesAndIndexesFollowStoredOrder)
{
    ResourceMap m(true);
    ASSERT_EQ(m.Add(HandleOf("1"), 'snd ', 30000, "Glass"), noErr);
    ASSERT_EQ(m.Add(HandleOf("2"), 'PICT', 5, ""), noErr);
    ASSERT_EQ(m.Add(HandleOf("3"), 'snd ', 30001, "Ping"), noErr);
    auto back = Reread(m);
    EXPECT_EQ(back->CountTypes(), 2);
    // Types are numbered from 1 in the order they first appear: 'snd ' was added first and 'PICT'
    // second. An index past the last gives 0.
    EXPECT_EQ(back->IndexedType(1), static_cast<ResType>('snd '));
    EXPECT_EQ(back->IndexedType(2), static_cast<ResType>('PICT'));
    EXPECT_EQ(back->IndexedType(3), 0u);
    OSErr err = noErr;
    // The index counts within one type: number 2 of 'snd ' is ID 30001, though it was the third
    // resource added.
    Handle second = back->GetIndexed('snd ', 2, err);
    ResIDT id = 0;
    ResType type = 0;
    Str255 name;
    ASSERT_EQ(back->GetInfo(second, id, type, name), noErr);
    EXPECT_EQ(id, 30001);
    EXPECT_EQ(name.ToString(), "Ping");
    EXPECT_EQ(back->GetIndexed('snd ', 3, err), nullptr);

    const Str255 renamed("Chime");
    // The new ID and name reach the written bytes without a call to MarkChanged, and the data "3"
    // stays with them.
    ASSERT_EQ(back->SetInfo(second, 30005, &renamed), noErr);
    auto again = Reread(*back);
    EXPECT_EQ(TextOf(again->GetNamed('snd ', "chime", err)), "3");
    EXPECT_TRUE(again->Has('snd ', 30005));
    EXPECT_FALSE(again->Has('snd ', 30001));
}
