#include "files/FileNames.h"

#include "files/FolderListing.h"
#include "toolbox/MacErrors.h"
#include "toolbox/TextEncoding.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace {

constexpr std::size_t kMaxStoredName = Str63::kMaxLength;
constexpr std::size_t kMaxKeptExtension = 16;

// The inode that a shortened name carries after its last '#', if it has that form.
std::optional<UInt64> ShortenedInode(std::string_view name)
{
    const std::size_t hash = name.rfind('#');
    if (hash == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = name.substr(hash + 1);
    rest = rest.substr(0, rest.find('.'));
    UInt64 inode = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), inode, 16);
    if (ec != std::errc() || end != rest.data() + rest.size() || rest.empty())
        return std::nullopt;
    return inode;
}

} // namespace

OSErr CheckStoredName(std::string_view stored)
{
    if (stored.find('/') != std::string_view::npos || stored.find('\0') != std::string_view::npos)
        return bdNamErr;
    if (stored == "." || stored == "..")
        return fnfErr;
    return noErr;
}

std::string LinuxNameOf(std::string_view stored)
{
    return TextEncoding::StoredToUTF8(stored);
}

std::filesystem::path ResolveStoredName(const std::filesystem::path& folder, std::string_view stored)
{
    std::error_code ec;
    // A Linux name that is not UTF-8 is kept in its own bytes: try those first.
    if (!TextEncoding::IsValidUTF8(stored)) {
        const std::filesystem::path raw = folder / std::string(stored);
        if (std::filesystem::symlink_status(raw, ec).type() != std::filesystem::file_type::not_found && !ec)
            return raw;
    }
    const std::filesystem::path literal = folder / LinuxNameOf(stored);
    // Only a name of the shortened form can stand for another item: any other is the item
    // of that very name, which need not be looked at here.
    const auto inode = ShortenedInode(stored);
    if (!inode)
        return literal;
    if (std::filesystem::symlink_status(literal, ec).type() != std::filesystem::file_type::not_found && !ec)
        return literal;
    // A copy, a download, a restored backup or an editor's save under a new name gives the
    // file another inode: it is the one long name there of the same start and extension. One
    // renamed keeps its inode, and its kind when its extension stays.
    const std::string_view suffix = stored.substr(stored.rfind('#'));
    const auto shortened = [&](const std::string& name) { return StoredNameFor(name, *inode); };
    if (auto found = FindLongName(
            folder, *inode, [&](const std::string& name) { return shortened(name).Bytes() == stored; },
            [&](const std::string& name) { return shortened(name).Bytes().ends_with(suffix); }))
        return *found;
    return literal;
}

Str63 StoredNameFor(const std::string& linuxName, UInt64 inode)
{
    Str63 stored;
    if (linuxName.size() <= kMaxStoredName) {
        stored.AssignBytes(linuxName);
        return stored;
    }
    std::string extension;
    const std::size_t dot = linuxName.rfind('.');
    if (dot != std::string::npos && dot > 0 && linuxName.size() - dot <= kMaxKeptExtension)
        extension = linuxName.substr(dot);
    char hex[24];
    const auto res = std::to_chars(hex, hex + sizeof hex, inode, 16);
    std::string suffix = "#" + std::string(hex, res.ptr);
    for (char& c : suffix)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    suffix += extension;
    const std::string_view stem = std::string_view(linuxName).substr(0, linuxName.size() - extension.size());
    const std::size_t keep = TextEncoding::CutLength(stem, kMaxStoredName - suffix.size());
    stored.AssignBytes(std::string(stem.substr(0, keep)) + suffix);
    return stored;
}

bool IsSidecarName(std::string_view linuxName)
{
    return linuxName.size() > 2 && linuxName.starts_with("._");
}
