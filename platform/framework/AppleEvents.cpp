/*
 * Builds and reads descriptors as plain values that own their bytes. Lists and events are the same
 * struct, told apart by descriptorType, which the list functions and AEPutParamDesc check before
 * they touch the contents. A create function that succeeds has reset its result first, so a reused
 * descriptor keeps nothing old. MakeOpenDocumentsEvent shows the usual order: create the list,
 * append the items, create the event, then store a copy of the list in it.
 */
#include "framework/AppleEvents.h"

#include "files/Files.h"

#include <algorithm>
#include <cstring>
#include <system_error>

OSErr AECreateList(AEDescList& result)
{
    result = AEDesc();
    result.descriptorType = typeAEList;
    return noErr;
}

OSErr AEPutPtr(AEDescList& list, SInt32 index, DescType type, const void* data, Size size)
{
    if (list.descriptorType != typeAEList)
        return errAEWrongDataType;
    const auto count = SInt32(list.items.size());
    // With three items, 0 and 4 append, 1 to 3 replace, and 5 is refused. A negative size, or null
    // data with a size above zero, gets the same error; null with size 0 makes an empty item.
    if (index < 0 || index > count + 1 || size < 0 || (size > 0 && data == nullptr))
        return errAEIllegalIndex;
    AEDesc item;
    item.descriptorType = type;
    const auto* bytes = static_cast<const UInt8*>(data);
    item.data.assign(bytes, bytes + size);
    if (index == 0 || index == count + 1)
        list.items.push_back(std::move(item));
    else
        list.items[std::size_t(index - 1)] = std::move(item);
    return noErr;
}

OSErr AECountItems(const AEDescList& list, SInt32& count)
{
    if (list.descriptorType != typeAEList)
        return errAEWrongDataType;
    count = SInt32(list.items.size());
    return noErr;
}

OSErr AEGetNthPtr(const AEDescList& list, SInt32 index, DescType desiredType, AEKeyword& keyword,
                  DescType& typeCode, void* data, Size maxSize, Size& actualSize)
{
    if (list.descriptorType != typeAEList)
        return errAEWrongDataType;
    if (index < 1 || index > SInt32(list.items.size()))
        return errAEIllegalIndex;
    const AEDesc& item = list.items[std::size_t(index - 1)];
    if (desiredType != typeWildCard && item.descriptorType != desiredType)
        return errAECoercionFail;
    // List items store no keyword of their own, so each read reports this one.
    keyword = keyDirectObject;
    typeCode = item.descriptorType;
    actualSize = Size(item.data.size());
    // A short buffer is not an error: a 70-byte item read with maxSize 32 copies 32 bytes and sets
    // actualSize to 70, so the caller must compare the two. A negative maxSize counts as 0, and
    // then data is not touched.
    const Size copied = std::min(actualSize, std::max<Size>(maxSize, 0));
    if (copied > 0)
        std::memcpy(data, item.data.data(), std::size_t(copied));
    return noErr;
}

OSErr AECreateDesc(DescType type, const void* data, Size size, AEDesc& result)
{
    // Checked before the reset, so a paramErr leaves result as it was.
    if (size < 0 || (size > 0 && data == nullptr))
        return paramErr;
    result = AEDesc();
    result.descriptorType = type;
    const auto* bytes = static_cast<const UInt8*>(data);
    result.data.assign(bytes, bytes + size);
    return noErr;
}

OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, AppleEvent& result)
{
    result = AEDesc();
    result.descriptorType = typeAppleEvent;
    result.eventClass = eventClass;
    result.eventID = eventID;
    return noErr;
}

OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc& target, SInt16,
                         SInt32, AppleEvent& result)
{
    AECreateAppleEvent(eventClass, eventID, result);
    // The call above has just emptied the address, so the event ends up with exactly one target.
    result.address.push_back(target);
    return noErr;
}

namespace {

// The parameter's position, or the count when the event has none of that keyword.
std::size_t ParamIndex(const AppleEvent& event, AEKeyword keyword)
{
    const auto& keys = event.paramKeywords;
    return std::size_t(std::find(keys.begin(), keys.end(), keyword) - keys.begin());
}

} // namespace

OSErr AEPutParamDesc(AppleEvent& event, AEKeyword keyword, const AEDesc& desc)
{
    if (event.descriptorType != typeAppleEvent)
        return errAEWrongDataType;
    const std::size_t at = ParamIndex(event, keyword);
    // Replacing the value in place keeps each keyword unique, so ParamIndex has one answer.
    if (at < event.paramKeywords.size()) {
        event.paramValues[at] = desc;
        return noErr;
    }
    // Both vectors must grow together: a keyword and its value are linked only by having the same
    // position.
    event.paramKeywords.push_back(keyword);
    event.paramValues.push_back(desc);
    return noErr;
}

OSErr AEPutParamPtr(AppleEvent& event, AEKeyword keyword, DescType type, const void* data, Size size)
{
    AEDesc desc;
    if (const OSErr err = AECreateDesc(type, data, size, desc); err != noErr)
        return err;
    return AEPutParamDesc(event, keyword, desc);
}

OSErr AEGetParamDesc(const AppleEvent& event, AEKeyword keyword, DescType desiredType, AEDesc& result)
{
    // The type of event is not checked; a descriptor without parameters simply gives
    // errAEDescNotFound. On each error result is left alone.
    const std::size_t at = ParamIndex(event, keyword);
    if (at == event.paramKeywords.size())
        return errAEDescNotFound;
    const AEDesc& value = event.paramValues[at];
    if (desiredType != typeWildCard && value.descriptorType != desiredType)
        return errAECoercionFail;
    result = value;
    return noErr;
}

OSErr AEDisposeDesc(AEDesc& desc)
{
    // Assigning an empty descriptor frees the vectors and leaves typeNull, so disposing twice does
    // no harm.
    desc = AEDesc();
    return noErr;
}

AppleEvent MakeOpenDocumentsEvent(const std::vector<std::filesystem::path>& paths)
{
    AEDescList files;
    AECreateList(files);
    for (const auto& path : paths) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(path, ec);
        FSSpec spec;
        // A path that fails is skipped and the others still go in. If none is left, the event
        // carries an empty list, not a missing direct object.
        if (ec || FSpFromPath(absolute, spec) != noErr || !FSpExists(spec))
            continue;
        UInt8 stored[kFSSpecStoredSize];
        StoreFSSpec(spec, stored);
        // Index 0 appends. The bytes are copied, so the local buffer may go at the end of each
        // round.
        AEPutPtr(files, 0, typeFSS, stored, Size(sizeof stored));
    }
    AppleEvent event;
    AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, event);
    AEPutParamDesc(event, keyDirectObject, files);
    return event;
}
