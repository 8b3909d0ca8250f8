#include "export/CFileCollector.h"

#include "export/CExportWriteError.h"
#include "files/FileNames.h"
#include "files/Files.h"
#include "toolbox/MacErrors.h"

#include <filesystem>
#include <optional>

namespace {

// Names tried before a copy is given up as impossible.
constexpr SInt32 kMaxNumberedNames = 9999;

// The file's path with links and "." resolved: two specifications of one file give one key.
std::optional<std::string> FileKey(const FSSpec& file)
{
    const std::optional<std::filesystem::path> path = FSpGetPath(file);
    if (!path)
        return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec))
        return std::nullopt;
    const std::filesystem::path canonical = std::filesystem::canonical(*path, ec);
    return ec ? path->string() : canonical.string();
}

// Cuts text to at most max bytes without splitting a UTF-8 character.
std::string CutUTF8(const std::string& text, std::size_t max)
{
    if (text.size() <= max)
        return text;
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

} // namespace

std::string CFileCollector::NumberedName(const std::string& name, SInt32 number)
{
    const std::size_t dot = name.rfind('.');
    // A leading dot starts the name, it is no extension.
    const bool hasExtension = dot != std::string::npos && dot > 0 && name.size() - dot <= 16;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::string suffix = " " + std::to_string(number) + extension;
    const std::size_t room = Str63::kMaxLength > suffix.size() ? Str63::kMaxLength - suffix.size() : 0;
    return CutUTF8(stem, room) + suffix;
}

Boolean CFileCollector::Collect(const FSSpec& source, const FSSpec& folder)
{
    if (source.name.IsEmpty())
        return false;
    const std::optional<std::string> key = FileKey(source);
    if (!key || mCopies.contains(*key))
        return false;
    // The copy's name is the file's own (its full name on the disk, also past 63 bytes).
    const std::string ownName = std::filesystem::path(*key).filename().string();
    for (SInt32 number = 1; number <= kMaxNumberedNames; ++number) {
        const std::string name = number == 1 ? ownName : NumberedName(ownName, number);
        if (CheckStoredName(name) != noErr)
            return false;
        const Str255 copyName(name);
        OSErr err = number == 1 ? FSpFileCopy(source, folder, nullptr, true) : FSpFileCopy(source, folder, &copyName, true);
        if (err == dupFNErr)
            continue;
        FSSpec copy;
        if (err == noErr) {
            SInt32 dirID = 0;
            Boolean isFolder = false;
            err = FSpGetDirectoryID(folder, dirID, isFolder);
            if (err == noErr)
                err = FSMakeFSSpec(folder.vRefNum, dirID, copyName, copy);
        }
        if (err == fnfErr || err == notAFileErr) {
            // The file went away meanwhile: it is left out, as a missing file is.
            return false;
        }
        if (err != noErr) {
            FSSpec failed = folder;
            if (const auto where = FSpGetPath(folder))
                FSpFromPath(*where / name, failed);
            CExportWriteError::ThrowIfFailed(err, failed);
        }
        mCopies.emplace(*key, copy);
        return true;
    }
    return false;
}

Boolean CFileCollector::FindCopy(const FSSpec& source, FSSpec& copy) const
{
    const std::optional<std::string> key = FileKey(source);
    if (!key)
        return false;
    const auto found = mCopies.find(*key);
    if (found == mCopies.end())
        return false;
    copy = found->second;
    return true;
}

StoredFileRefs CFileCollector::GetRefs() const
{
    return [this](const FSSpec& file) {
        FSSpec copy;
        return FindCopy(file, copy) ? copy : file;
    };
}
