/*
 * Keeps the files found and those not found mixed in one vector, so that each holds its place in
 * the play order. An entry with stored bytes is one not found. Callers' indexes count the found
 * entries alone, and Found turns such an index into a place in the vector for the other methods.
 * Read appends what a set holds, and Save writes it back.
 */
#include "engine/CBGMList.h"

#include "engine/CEngineHost.h"
#include "streams/LStream.h"

#include <algorithm>
#include <array>
#include <utility>

CBGMList::CBGMList(CEngineHost* app)
    : mApp(app)
{
}

SInt32 CBGMList::GetCount() const
{
    return static_cast<SInt32>(std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return !e.stored; }));
}

std::vector<CBGMList::Entry>::const_iterator CBGMList::Found(SInt32 index) const
{
    if (index < 1)
        return mEntries.end();
    // The count runs down on found entries alone: in A, a missing X, B, index 2 passes A at 1,
    // skips X and stops at B at 0.
    return std::find_if(mEntries.begin(), mEntries.end(), [&index](const Entry& e) { return !e.stored && --index == 0; });
}

std::vector<CBGMList::Entry>::iterator CBGMList::Found(SInt32 index)
{
    const auto it = std::as_const(*this).Found(index);
    return mEntries.begin() + (it - mEntries.cbegin());
}

Boolean CBGMList::GetFile(SInt32 index, FSSpec& file) const
{
    const auto it = Found(index);
    if (it == mEntries.end())
        return false;
    file = it->file;
    return true;
}

void CBGMList::Append(const FSSpec& file)
{
    mEntries.push_back(Entry{file, std::nullopt});
}

// Before the file found at that index: the files not found before it stay before it.
void CBGMList::Insert(SInt32 index, const FSSpec& file)
{
    // An index past the last found file gives end(), so the file goes behind any not found at the
    // end too.
    const auto at = Found(std::max<SInt32>(index, 1));
    mEntries.insert(at, Entry{file, std::nullopt});
}

void CBGMList::Remove(SInt32 index)
{
    const auto it = Found(index);
    if (it != mEntries.end())
        mEntries.erase(it);
}

SInt32 CBGMList::GetNotFoundCount() const
{
    return static_cast<SInt32>(mEntries.size()) - GetCount();
}

std::vector<Str63> CBGMList::GetNotFoundNames() const
{
    std::vector<Str63> names;
    for (const Entry& entry : mEntries)
        if (entry.stored)
            names.push_back(entry.file.name);
    return names;
}

Boolean CBGMList::RemoveNotFound()
{
    const auto gone = std::remove_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return e.stored.has_value(); });
    const Boolean any = gone != mEntries.end();
    mEntries.erase(gone, mEntries.end());
    return any;
}

void CBGMList::Save(LStream& stream, const StoredFileRefs& refs) const
{
    // The count must match the records written below, where a set with refs leaves out the entries
    // not found.
    stream << (refs ? GetCount() : static_cast<SInt32>(mEntries.size()));
    std::array<UInt8, kFSSpecStoredSize> record{};
    for (const Entry& entry : mEntries) {
        if (entry.stored && refs)
            continue;
        if (entry.stored)
            record = *entry.stored;
        else
            StoreFSSpec(StoredFileRef(refs, entry.file), record.data());
        stream.WriteBlock(record.data(), SInt32(record.size()));
    }
}

void CBGMList::Read(LStream& stream)
{
    SInt32 count = 0;
    stream >> count;
    const SInt64 fits = (stream.GetLength() - stream.GetMarker()) / SInt64(kFSSpecStoredSize);
    // With 150 bytes left, a count of 10 becomes 2, and a negative one 0.
    count = static_cast<SInt32>(std::clamp<SInt64>(count, 0, fits));
    std::array<UInt8, kFSSpecStoredSize> record{};
    for (SInt32 i = 0; i < count; ++i) {
        stream.ReadBlock(record.data(), SInt32(record.size()));
        const FSSpec stored = LoadFSSpec(record.data());
        FSSpec found;
        if (mApp->FindAudioFile(stored, found) == noErr)
            mEntries.push_back(Entry{found, std::nullopt});
        else if (!stored.name.IsEmpty())
            mEntries.push_back(Entry{stored, record});
    }
}
