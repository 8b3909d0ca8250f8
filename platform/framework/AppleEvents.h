// Apple events as the program receives them here: the open-documents event that carries the
// files named on the command line; and the events it sends to the desktop (system/
// FinderEvents.h). A descriptor holds typed bytes, a list of descriptors, or (for an event)
// its class, ID, target address and keyword parameters. File specifications travel in their
// 70-byte stored form (typeFSS), aliases as the bytes of their handle (typeAlias).
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

#include <filesystem>
#include <vector>

using DescType = OSType;
using AEKeyword = OSType;
using AEEventClass = OSType;
using AEEventID = OSType;

constexpr DescType typeNull = 'null';
constexpr DescType typeWildCard = '****';
constexpr DescType typeAEList = 'list';
constexpr DescType typeAppleEvent = 'aevt';
constexpr DescType typeFSS = 'fss ';
constexpr DescType typeAlias = 'alis';
constexpr DescType typeProcessSerialNumber = 'psn ';
constexpr DescType typeApplSignature = 'sign';
constexpr AEKeyword keyDirectObject = '----';
constexpr AEEventClass kCoreEventClass = 'aevt';
constexpr AEEventID kAEOpenDocuments = 'odoc';

constexpr OSErr errAECoercionFail = -1700;
constexpr OSErr errAEDescNotFound = -1701;
constexpr OSErr errAEWrongDataType = -1703;
constexpr OSErr errAEEventNotHandled = -1708;
constexpr OSErr errAEIllegalIndex = -1719;

struct AEDesc {
    DescType descriptorType = typeNull;
    std::vector<UInt8> data;                          // typed bytes
    std::vector<AEDesc> items;                        // a list's items
    // An event's parameters: keywords and values side by side (a pair cannot hold the type
    // that is still being declared).
    std::vector<AEKeyword> paramKeywords;
    std::vector<AEDesc> paramValues;
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    // An event's target: one address descriptor, or none.
    std::vector<AEDesc> address;
};
using AEDescList = AEDesc;
using AppleEvent = AEDesc;
using AEAddressDesc = AEDesc;

// A descriptor holding a copy of the bytes.
OSErr AECreateDesc(DescType type, const void* data, Size size, AEDesc& result);

OSErr AECreateList(AEDescList& result);
// Appends an item (index 0 or count + 1) or replaces item index (1-based).
OSErr AEPutPtr(AEDescList& list, SInt32 index, DescType type, const void* data, Size size);
OSErr AECountItems(const AEDescList& list, SInt32& count);
// Copies at most maxSize bytes of item index into data; actualSize is the item's full size.
// The item must be of desiredType (or any type for typeWildCard).
OSErr AEGetNthPtr(const AEDescList& list, SInt32 index, DescType desiredType, AEKeyword& keyword,
                  DescType& typeCode, void* data, Size maxSize, Size& actualSize);
OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, AppleEvent& result);
// The same addressed to target (the return and transaction IDs are not used here).
OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc& target, SInt16 returnID,
                         SInt32 transactionID, AppleEvent& result);
OSErr AEPutParamDesc(AppleEvent& event, AEKeyword keyword, const AEDesc& desc);
OSErr AEPutParamPtr(AppleEvent& event, AEKeyword keyword, DescType type, const void* data, Size size);
// A copy of the parameter; it must be of desiredType unless that is typeWildCard.
OSErr AEGetParamDesc(const AppleEvent& event, AEKeyword keyword, DescType desiredType, AEDesc& result);
OSErr AEDisposeDesc(AEDesc& desc);

// The open-documents event for these files and folders; paths that name nothing are left out.
AppleEvent MakeOpenDocumentsEvent(const std::vector<std::filesystem::path>& paths);
