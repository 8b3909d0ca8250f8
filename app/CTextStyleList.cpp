/*
 * Keeps the named styles in display order and moves them to and from a stream as a count followed
 * by records of fixed size.
 */
#include "app/CTextStyleList.h"

#include "streams/LStream.h"

#include <algorithm>
#include <array>

Boolean CTextStyleList::GetStyle(SInt32 index, MyTextStyle& style) const
{
    if (index < 1 || index > GetCount())
        return false;
    style = mStyles[std::size_t(index - 1)];
    return true;
}

void CTextStyleList::Save(LStream& stream) const
{
    stream << GetCount();
    std::array<UInt8, MyTextStyle::kStoredSize> record{};
    for (const MyTextStyle& style : mStyles) {
        style.Store(record.data());
        stream.WriteBlock(record.data(), SInt32(record.size()));
    }
}

void CTextStyleList::Read(LStream& stream)
{
    SInt32 count = 0;
    stream >> count;
    // The count is held to the whole records left: 5 announced with 300 bytes remaining gives 300
    // / 112 = 2, and a negative count gives 0.
    const SInt64 fits = (stream.GetLength() - stream.GetMarker()) / SInt64(MyTextStyle::kStoredSize);
    count = static_cast<SInt32>(std::clamp<SInt64>(count, 0, fits));
    std::array<UInt8, MyTextStyle::kStoredSize> record{};
    for (SInt32 i = 0; i < count; ++i) {
        stream.ReadBlock(record.data(), SInt32(record.size()));
        mStyles.push_back(MyTextStyle::Load(record.data()));
    }
}
