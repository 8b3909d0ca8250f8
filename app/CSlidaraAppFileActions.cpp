// The option palette's file buttons: the current slide's file shown in the file manager,
// opened with the program the desktop gives it, its facts shown, or deleted.
#include "app/CSlidaraApp.h"
#include "app/CThumbListView.h"

#include "files/Aliases.h"
#include "files/Files.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "system/FinderEvents.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/Ticks.h"

#include <ctime>
#include <filesystem>

namespace {

// The file-information dialog and its texts.
constexpr ResIDT kFileInfoDialogID = 204;
// Items of the palette's texts.
constexpr SInt16 kDeleteFailedItem = 4;
constexpr SInt16 kPictureKindItem = 5;
constexpr SInt16 kMovieKindItem = 6;
constexpr SInt16 kSizeItem = 7;
constexpr SInt16 kDimensionsItem = 8;
constexpr SInt16 kDeleteQuestionItem = 10;

// The Finder's address by its signature.
AEAddressDesc FinderBySignature()
{
    UInt8 signature[4];
    StoreU32(signature, kFinderSignature);
    AEAddressDesc address;
    AECreateDesc(typeApplSignature, signature, sizeof signature, address);
    return address;
}

// 1234567 as "1,234,567".
std::string GroupedDigits(UInt64 n)
{
    std::string digits = std::to_string(n);
    // Commas go in from the right, which keeps the positions still to come valid. For 1234567, at
    // is 7 and gives "1234,567", then 4 and gives "1,234,567", then 1, which ends the loop.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// A file date (seconds since 1904, local time) as "2024-03-12 10:05".
std::string DateText(UInt32 date)
{
    const std::time_t t = std::time_t(MacDateToUnixTime(date));
    std::tm parts{};
    // The date is in local time already, so it is split up without a zone shift; localtime_r would
    // apply the offset a second time.
    gmtime_r(&t, &parts);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return std::string(text, n);
}

} // namespace

void CSlidaraApp::HandleShowAtFinder()
{
    // A text-only slide has no file to act on. All four button handlers begin with this test.
    if (mCurMedia == nullptr || mCurMedia->GetTextOnly())
        return;
    FSSpec file;
    mCurMedia->GetFile(file);
    ProcessSerialNumber finder;
    // Without a running Finder there is nobody to send the event to, and the click does nothing.
    if (!FindProcess(kFinderSignature, finder))
        return;
    AEAddressDesc address;
    AppleEvent event;
    AppleEvent reply;
    UInt8 stored[kFSSpecStoredSize];
    StoreFSSpec(file, stored);
    // Each step runs only if the one before succeeded, and the Finder comes to the front only
    // after the event has been sent.
    if (AECreateDesc(typeProcessSerialNumber, &finder, sizeof finder, address) == noErr
        && AECreateAppleEvent(kAEMiscStandards, kAEMakeObjectsVisible, address, -1, 0, event) == noErr
        && AEPutParamPtr(event, keyDirectObject, typeFSS, stored, sizeof stored) == noErr
        && AESend(event, reply, kAENoReply | kAECanInteract, kAENormalPriority, kAEDefaultTimeout) == noErr)
        SetFrontProcess(finder);
    // Reached after a failure as well, so that whatever was created before it is released.
    AEDisposeDesc(reply);
    AEDisposeDesc(event);
    AEDisposeDesc(address);
}

OSErr CSlidaraApp::FinderLaunch(SInt32 count, const FSSpec* files)
{
    if (count <= 0 || files == nullptr)
        return paramErr;
    AEAddressDesc address = FinderBySignature();
    AEDescList list;
    AppleEvent event;
    AppleEvent reply;
    OSErr err = AECreateList(list);
    // The first file that fails ends the loop, and its error then skips every later step down to
    // the disposals.
    for (SInt32 i = 0; i < count && err == noErr; ++i) {
        AliasHandle alias = nullptr;
        err = NewAlias(nullptr, files[i], alias);
        if (err == noErr)
            err = AEPutPtr(list, 0, typeAlias, alias->bytes.data(), Size(alias->bytes.size()));
        // AEPutPtr copies the bytes into the list, so the alias can go at once, also when adding
        // it failed.
        if (alias != nullptr)
            DisposeHandle(alias);
    }
    if (err == noErr)
        err = AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, address, -1, 0, event);
    if (err == noErr)
        err = AEPutParamDesc(event, keyDirectObject, list);
    // No reply is asked for, so noErr says only that the event was sent, not that a program opened
    // the file.
    if (err == noErr)
        err = AESend(event, reply, kAENoReply, kAENormalPriority, kAEDefaultTimeout);
    AEDisposeDesc(reply);
    AEDisposeDesc(event);
    AEDisposeDesc(list);
    AEDisposeDesc(address);
    return err;
}

void CSlidaraApp::HandleOpenFile()
{
    if (mCurMedia == nullptr || mCurMedia->GetTextOnly())
        return;
    FSSpec file;
    mCurMedia->GetFile(file);
    FinderLaunch(1, &file);
}

// The file's facts in a dialog of the program's own.
void CSlidaraApp::HandleGetInfo()
{
    if (mCurMedia == nullptr || mCurMedia->GetTextOnly())
        return;
    FSSpec file;
    mCurMedia->GetFile(file);
    CInfoPBRec info;
    const bool found = FSpGetCatInfo(file, info) == noErr;
    // The size is that of the data fork and the resource fork together. If the file can't be
    // found, the size kept with the slide is shown, and further down its date likewise.
    const UInt64 bytes = found ? UInt64(info.ioFlLgLen + info.ioFlRLgLen) : UInt64(mCurMedia->GetSize());

    StDialogHandler dialog(kFileInfoDialogID, this);
    LWindow& window = *dialog.GetDialog();
    window.FetchPaneByID<LStaticText>('finm')->SetDescriptor(Str255(FSpGetLongName(file)));
    const OSType type = mCurMedia->GetType();
    window.FetchPaneByID<LStaticText>('fikd')->SetDescriptor(
        PaletteText(mCurMedia->IsMovie() ? kMovieKindItem : kPictureKindItem) + " (" + FourCCToString(type) + ")");
    LStr255 size;
    // The size is given twice, in GetSizeString's form and as the grouped count of bytes.
    GetSizeString(size, bytes);
    window.FetchPaneByID<LStaticText>('fisz')->SetDescriptor(
        PaletteText(kSizeItem, {size.ToString(), GroupedDigits(bytes)}));
    Rect poster;
    mCurMedia->GetPosterRect(poster);
    // An empty poster rectangle means there are no dimensions to give, so a dash stands in their
    // place.
    window.FetchPaneByID<LStaticText>('fidm')->SetDescriptor(
        EmptyRect(poster) ? std::string("—")
                          : PaletteText(kDimensionsItem, {std::to_string(poster.Width()),
                                                          std::to_string(poster.Height())}));
    window.FetchPaneByID<LStaticText>('fimd')->SetDescriptor(DateText(found ? info.ioFlMdDat : mCurMedia->GetDate()));
    std::string fullPath;
    // Only the enclosing folder is shown, since the name has its own row: "/Photos/a.jpg" gives
    // "/Photos".
    if (FSpGetFullPath(file, fullPath) == noErr)
        fullPath = std::filesystem::path(fullPath).parent_path().string();
    window.FetchPaneByID<LStaticText>('fiwh')->SetDescriptor(fullPath);

    window.Show();
    MessageT message = msg_Nothing;
    // DoDialog also returns for events that choose nothing, so the dialog stays until OK or
    // Cancel.
    while (message != msg_OK && message != msg_Cancel)
        message = dialog.DoDialog();
}

// The file goes first: the slide leaves the set only when its file is gone.
void CSlidaraApp::HandleDeleteFile()
{
    if (mCurMedia == nullptr || mCurMedia->GetTextOnly())
        return;
    FSSpec file;
    mCurMedia->GetFile(file);
    const std::string name = FSpGetLongName(file);
    // The question comes before anything is touched; declining leaves both the file and the slide.
    if (!AskDelete(Str255(PaletteText(kDeleteQuestionItem, {name}))))
        return;
    if (FSpDelete(file) != noErr) {
        GiveError(Str255(PaletteText(kDeleteFailedItem, {name})));
        return;
    }
    // The strip, when there is one, is asked to remove the slide; the track is called directly
    // only without it.
    if (mMain.thumbList != nullptr)
        mMain.thumbList->RemoveCurMedia(false);
    else
        mTrack->RemoveCurMedia();
}
