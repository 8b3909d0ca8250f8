#include "engine/CTextStyleList.h"

#include "resources/Resources.h"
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

void CTextStyleList::AddDefaultStyles()
{
    for (ResIDT id = 128; id <= 130; ++id) {
        Handle resource = Get1Resource('txst', id);
        if (resource == nullptr)
            continue;
        if (resource->bytes.size() == MyTextStyle::kStoredSize)
            Append(MyTextStyle::Load(resource->bytes.data()));
        ReleaseResource(resource);
    }
}

Boolean CTextStyleList::GetTextStyleByName(const Str255& name, MyTextStyle& style) const
{
    const auto found = std::find_if(mStyles.begin(), mStyles.end(), [&](const MyTextStyle& s) {
        return s.name.CompareIgnoringCase(name) == 0;
    });
    if (found != mStyles.end()) {
        style = *found;
        return true;
    }
    style = MyTextStyle{};
    style.fontName = "Helvetica";
    style.size = 24;
    return false;
}

void CTextStyleList::Replace(SInt32 index, const MyTextStyle& style)
{
    if (index >= 1 && index <= GetCount())
        mStyles[std::size_t(index - 1)] = style;
}

void CTextStyleList::Remove(SInt32 index)
{
    if (index >= 1 && index <= GetCount())
        mStyles.erase(mStyles.begin() + (index - 1));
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
    const SInt64 fits = (stream.GetLength() - stream.GetMarker()) / SInt64(MyTextStyle::kStoredSize);
    count = static_cast<SInt32>(std::clamp<SInt64>(count, 0, fits));
    std::array<UInt8, MyTextStyle::kStoredSize> record{};
    for (SInt32 i = 0; i < count; ++i) {
        stream.ReadBlock(record.data(), SInt32(record.size()));
        mStyles.push_back(MyTextStyle::Load(record.data()));
    }
}
