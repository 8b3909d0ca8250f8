/*
 * Turns a failed file write into one exception type and that exception into an alert.
 * WriteTextFile and ThrowIfFailed throw it with the file and error code; Reporting catches it
 * around a whole export, shows it and answers false.
 */
#include "export/CExportWriteError.h"

#include "engine/CEngineHost.h"
#include "files/Files.h"
#include "resources/StringResources.h"
#include "streams/LFileStream.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr SInt16 kErrorListID = 210;
// Items of the error list: the reasons a message gives.
constexpr SInt16 kNoMemoryItem = 8;
constexpr SInt16 kDiskFullItem = 17;
constexpr SInt16 kNoPermissionItem = 18;
constexpr SInt16 kDiskErrorItem = 19;
constexpr SInt16 kNameTakenItem = 39;
constexpr SInt16 kLockedItem = 40;
constexpr SInt16 kBadNameItem = 41;

constexpr OSType kTextFileType = 'TEXT';

// Codes with the same meaning for the user share a reason; a code not listed reads as a disk
// error.
SInt16 ReasonItem(OSErr err)
{
    switch (err) {
    case dskFulErr: return kDiskFullItem;
    case permErr:
    case wrPermErr:
    case wPrErr:
    case vLckdErr: return kNoPermissionItem;
    case fLckdErr: return kLockedItem;
    case bdNamErr: return kBadNameItem;
    case memFullErr: return kNoMemoryItem;
    case dupFNErr: return kNameTakenItem;
    default: return kDiskErrorItem;
    }
}

void Replace(std::string& text, std::string_view mark, std::string_view value)
{
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
}

} // namespace

// Only CExportWriteError is caught here; other exceptions pass on to the caller.
Boolean CExportWriteError::Reporting(const std::function<Boolean()>& write)
{
    try {
        return write();
    } catch (const CExportWriteError& e) {
        e.Report();
        return false;
    }
}

void CExportWriteError::Report(SInt16 messageItem) const
{
    const auto where = FSpGetPath(mFile);
    std::string path = where ? where->string() : mFile.name.ToString();
    std::string message = IndText(kErrorListID, messageItem);
    // The reason goes in before the path, so that its length counts below and a "^2" within a path
    // is not taken for the mark.
    Replace(message, "^2", IndText(kErrorListID, ReasonItem(mError)));
    // A long path keeps its end, where the file's own name is.
    static constexpr std::string_view kEllipsis = "…";
    // The message's length without the two bytes of "^1", which the path replaces. With a limit of
    // 255 and a 60-byte message, 58 bytes are taken and 197 remain for the path.
    const std::size_t others = message.size() - std::min<std::size_t>(message.size(), 2);
    const std::size_t room = Str255::kMaxLength > others ? Str255::kMaxLength - others : 0;
    if (path.size() > room) {
        // The ellipsis takes 3 bytes in UTF-8: with 197 bytes of room a 300-byte path keeps its
        // last 194, cut at 106.
        std::size_t cut = path.size() - std::min(path.size(), room - std::min(room, kEllipsis.size()));
        // Moves past UTF-8 continuation bytes, so the kept part does not begin inside a character.
        while (cut < path.size() && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80)
            ++cut;
        path = std::string(kEllipsis) + path.substr(cut);
    }
    Replace(message, "^1", path);
    CEngineHost::GiveError(Str255(message));
}

void CExportWriteError::ThrowIfFailed(OSErr err, const FSSpec& file)
{
    if (err != noErr)
        throw CExportWriteError(file, err);
}

void CExportWriteError::WriteTextFile(const FSSpec& file, OSType creator, std::span<const UInt8> bytes,
                                      bool oneOfMany)
{
    try {
        LFileStream::WriteWhole(
            file, creator, kTextFileType,
            [&bytes](LStream& stream) { stream.WriteBlock(bytes.data(), SInt32(bytes.size())); }, !oneOfMany);
    } catch (const LException& e) {
        throw CExportWriteError(file, OSErr(e.GetErrorCode()));
    }
}
