/*
 * Tells an export's own files in a folder from the user's by the size and modification time noted
 * when each was written. The constructor reads the earlier list into mEarlier, Add gathers this
 * export's files in mWritten, and Finish compares both maps with the disk, removes what is
 * obsolete and writes the next list. Relative is the gate for files handed in and for lines read,
 * so both maps hold only paths it accepts. When the folder has no path, mFolder stays empty, no
 * file counts as earlier, and nothing is listed or removed.
 */
#include "export/CExportedFiles.h"

#include "files/Files.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <span>
#include <sstream>
#include <system_error>

namespace {

// A list longer than this is no list of an export.
constexpr std::uintmax_t kMaxListSize = 4 * 1024 * 1024;

// A name the list may hold: one plain item of its folder, written on one line, no sidecar and
// not the list itself.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name != CExportedFiles::kListName
        && !name.starts_with("._") && name.find_first_of(std::string_view("/\n\r\0", 4)) == std::string_view::npos;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& out)
{
    // from_chars stops at the first character that does not fit, so the end is checked as well:
    // "12x" is refused, as are an empty text, a leading space and a number too large for the type.
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
    return err == std::errc() && end == text.data() + text.size();
}

} // namespace

CExportedFiles::CExportedFiles(const FSSpec& folder, std::vector<std::string> subFolders)
    : mFolder(FSpGetPath(folder)), mSubFolders(std::move(subFolders))
{
    Read();
}

std::optional<std::string> CExportedFiles::Relative(const std::filesystem::path& path) const
{
    if (!mFolder)
        return std::nullopt;
    // This compares the path texts only and does not look at the disk. For the folder /a/b, the
    // file /a/c gives "../c", whose first part is not one of the export's sub-folders.
    const std::filesystem::path relative = path.lexically_relative(*mFolder);
    std::vector<std::string> parts;
    for (const auto& part : relative)
        parts.push_back(part.string());
    const bool inSubFolder = parts.size() == 2
        && std::find(mSubFolders.begin(), mSubFolders.end(), parts[0]) != mSubFolders.end();
    // The count is tested first, so back() is not reached when there are no parts at all.
    if ((parts.size() != 1 && !inSubFolder) || !IsPlainName(parts.back()))
        return std::nullopt;
    return relative.string();
}

std::optional<std::string> CExportedFiles::Relative(const FSSpec& file) const
{
    const auto path = FSpGetPath(file);
    return path ? Relative(*path) : std::nullopt;
}

std::optional<CExportedFiles::Stamp> CExportedFiles::StampOf(const std::filesystem::path& path)
{
    std::error_code ec;
    // symlink_status does not follow a link, so a link put in place of a listed file gets no stamp
    // and does not pass for that file. A missing file ends here too.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
        return std::nullopt;
    Stamp stamp;
    stamp.size = std::filesystem::file_size(path, ec);
    if (ec)
        return std::nullopt;
    const auto modified = std::filesystem::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    // Nanoseconds since 1970.
    stamp.modified = SInt64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::file_clock::to_sys(modified).time_since_epoch())
                                .count());
    return stamp;
}

Boolean CExportedFiles::StillAsWritten(const std::string& relative, const Stamp& stamp) const
{
    // An empty result of StampOf equals no stamp, so a file that has gone counts as changed.
    return mFolder && StampOf(*mFolder / relative) == stamp;
}

Boolean CExportedFiles::IsEarlier(const FSSpec& file) const
{
    const auto relative = Relative(file);
    if (!relative)
        return false;
    const auto it = mEarlier.find(*relative);
    return it != mEarlier.end() && StillAsWritten(it->first, it->second);
}

Boolean CExportedFiles::IsFree(const FSSpec& file) const
{
    return !FSpExists(file) || IsEarlier(file);
}

void CExportedFiles::Add(const FSSpec& file)
{
    const auto relative = Relative(file);
    if (!relative)
        return;
    // The stamp is taken now, so the file must be complete before it is added: a later change of
    // size or time makes Finish leave it off the list. Adding it again takes a fresh stamp.
    if (const auto stamp = StampOf(*mFolder / *relative))
        mWritten[*relative] = *stamp;
}

void CExportedFiles::Finish(Boolean complete)
{
    if (!mFolder)
        return;
    std::map<std::string, Stamp> listed;
    for (const auto& [relative, stamp] : mWritten) {
        // A file written and then removed again (its slide's page failed) is not listed.
        if (StillAsWritten(relative, stamp))
            listed.emplace(relative, stamp);
    }
    for (const auto& [relative, stamp] : mEarlier) {
        // Names written this time were settled by the loop above. An earlier file that was changed
        // since is neither removed nor listed, and from then on counts as the user's.
        if (mWritten.contains(relative) || !StillAsWritten(relative, stamp))
            continue;
        FSSpec file;
        if (complete && FSpFromPath(*mFolder / relative, file) == noErr)
            FSpDelete(file);
        else
            listed.emplace(relative, stamp);
    }
    Write(listed);
}

void CExportedFiles::Read()
{
    if (!mFolder)
        return;
    const std::filesystem::path path = *mFolder / kListName;
    const auto stamp = StampOf(path);
    // Without a usable list mEarlier stays empty, and every file already in the folder is treated
    // as the user's.
    if (!stamp || stamp->size > kMaxListSize)
        return;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // size, tab, modification time, tab, path
        const auto first = line.find('\t');
        // The path is everything after the second tab, so a tab within a file name does no harm.
        const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos)
            continue;
        Stamp entry;
        const std::string_view text(line);
        const std::string relative = line.substr(second + 1);
        // The path must come back from Relative exactly as it was written. "pics//a.jpg" would
        // return as "pics/a.jpg" and is dropped, and an absolute path replaces the folder when
        // joined and then fails as lying outside it.
        if (ParseNumber(text.substr(0, first), entry.size)
            && ParseNumber(text.substr(first + 1, second - first - 1), entry.modified)
            && Relative(*mFolder / relative) == relative)
            mEarlier[relative] = entry;
    }
}

void CExportedFiles::Write(const std::map<std::string, Stamp>& files) const
{
    FSSpec list;
    const OSErr err = FSpFromPath(*mFolder / kListName, list);
    // fnfErr is the normal case of a folder that has no list yet.
    if (err != noErr && err != fnfErr)
        return;
    // With nothing to list, an old list is removed rather than replaced by an empty file.
    if (files.empty()) {
        if (err == noErr)
            FSpDelete(list);
        return;
    }
    std::ostringstream text;
    for (const auto& [relative, stamp] : files)
        text << stamp.size << '\t' << stamp.modified << '\t' << relative << '\n';
    const std::string bytes = text.str();
    // The site is complete without its list; a list that cannot be written only means that
    // the next export into the folder does not know these files as its own.
    FSpWriteDataForkReplacing(list, std::span(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size()));
}
