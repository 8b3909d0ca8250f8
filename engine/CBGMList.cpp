#include "engine/CBGMList.h"

#include "engine/CEngineHost.h"
#include "streams/LStream.h"

#include <algorithm>
#include <array>

CBGMList::CBGMList(CEngineHost* app)
    : mApp(app)
{
}

Boolean CBGMList::GetFile(SInt32 index, FSSpec& file) const
{
    if (index < 1 || index > GetCount())
        return false;
    file = mFiles[std::size_t(index - 1)];
    return true;
}

void CBGMList::Insert(SInt32 index, const FSSpec& file)
{
    const SInt32 at = std::clamp<SInt32>(index, 1, GetCount() + 1);
    mFiles.insert(mFiles.begin() + (at - 1), file);
}

void CBGMList::Remove(SInt32 index)
{
    if (index >= 1 && index <= GetCount())
        mFiles.erase(mFiles.begin() + (index - 1));
}

void CBGMList::Save(LStream& stream, const StoredFileRefs& refs) const
{
    stream << GetCount();
    std::array<UInt8, kFSSpecStoredSize> record{};
    for (const FSSpec& file : mFiles) {
        StoreFSSpec(StoredFileRef(refs, file), record.data());
        stream.WriteBlock(record.data(), SInt32(record.size()));
    }
}

void CBGMList::Read(LStream& stream)
{
    SInt32 count = 0;
    stream >> count;
    const SInt64 fits = (stream.GetLength() - stream.GetMarker()) / SInt64(kFSSpecStoredSize);
    count = static_cast<SInt32>(std::clamp<SInt64>(count, 0, fits));
    std::array<UInt8, kFSSpecStoredSize> record{};
    for (SInt32 i = 0; i < count; ++i) {
        stream.ReadBlock(record.data(), SInt32(record.size()));
        FSSpec found;
        if (mApp->FindAudioFile(LoadFSSpec(record.data()), found) == noErr)
            mFiles.push_back(found);
    }
}
