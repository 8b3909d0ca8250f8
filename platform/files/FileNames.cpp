#include "files/FileNames.h"

#include "files/FolderListing.h"
#include "toolbox/MacErrors.h"
#include "toolbox/TextEncoding.h"

#include <cctype>
#include <charconv>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace {

constexpr std::size_t kMaxStoredName = Str63::kMaxLength;
constexpr std::size_t kMaxKeptExtension = 16;
// The tag of a shortened name: the marker, the hash of the whole name in as many hex digits,
// then '~' and the inode number when the item existed.
constexpr std::string_view kNameMarker = "#~";
constexpr char kInodeMarker = '~';
constexpr std::size_t kHashDigits = 12;
constexpr std::uint64_t kHashMask = (std::uint64_t(1) << (4 * kHashDigits)) - 1;
// Long names of items about to be made that are remembered: more than a save or an export
// names before it makes them.
constexpr std::size_t kMaxNamesToBeMade = 256;

std::string Hex(std::uint64_t value, std::size_t digits = 0)
{
    char hex[24];
    const auto res = std::to_chars(hex, hex + sizeof hex, value, 16);
    std::string out(hex, res.ptr);
    if (out.size() < digits)
        out.insert(0, digits - out.size(), '0');
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::uint64_t> ParseHex(std::string_view digits)
{
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// The extension a shortened name keeps: from the last dot on, when it is short and not the
// name's start.
std::string_view KeptExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxKeptExtension)
        return {};
    return name.substr(dot);
}

// The name's start, as much of it as leaves room for the tag and the extension.
Str63 Shortened(std::string_view linuxName, std::string_view extension, const std::string& tag)
{
    const std::string suffix = tag + std::string(extension);
    const std::string_view stem = linuxName.substr(0, linuxName.size() - extension.size());
    const std::size_t keep = TextEncoding::CutLength(stem, kMaxStoredName - suffix.size());
    Str63 stored;
    stored.AssignBytes(std::string(stem.substr(0, keep)) + suffix);
    return stored;
}

// The form stored now: the tag names the whole name by its hash, and the item by its inode.
// An extension holding '#' is not kept, so that the tag is always the last marker.
Str63 NameFormFor(std::string_view linuxName, std::uint64_t inode)
{
    std::string_view extension = KeptExtension(linuxName);
    if (extension.find('#') != std::string_view::npos)
        extension = {};
    std::string tag = std::string(kNameMarker) + Hex(LongNameHash(linuxName), kHashDigits);
    if (inode != 0)
        tag += kInodeMarker + Hex(inode);
    return Shortened(linuxName, extension, tag);
}

// The form stored before: the tag is the inode number alone.
Str63 InodeFormFor(std::string_view linuxName, std::uint64_t inode)
{
    return Shortened(linuxName, KeptExtension(linuxName), "#" + Hex(inode));
}

// What a shortened stored name carries; a name hash only in the form stored now.
struct ShortenedForm {
    std::uint64_t inode = 0;
    std::optional<std::uint64_t> nameHash;
    std::size_t tagStart = 0;     // where the marker begins
    std::size_t inodeStart = 0;   // where the inode part begins (its '~' in the form of now)
    std::size_t extensionStart = 0;
};

std::optional<ShortenedForm> ParseNameForm(std::string_view name)
{
    const std::size_t marker = name.rfind(kNameMarker);
    if (marker == std::string_view::npos)
        return std::nullopt;
    const std::size_t hashStart = marker + kNameMarker.size();
    const std::size_t extension = std::min(name.find('.', hashStart), name.size());
    const std::string_view tag = name.substr(hashStart, extension - hashStart);
    const auto hash = tag.size() >= kHashDigits ? ParseHex(tag.substr(0, kHashDigits)) : std::nullopt;
    if (!hash)
        return std::nullopt;
    ShortenedForm form{0, hash, marker, hashStart + kHashDigits, extension};
    const std::string_view inode = tag.substr(kHashDigits);
    if (inode.empty())
        return form;
    const auto number = inode[0] == kInodeMarker ? ParseHex(inode.substr(1)) : std::nullopt;
    if (!number)
        return std::nullopt;
    form.inode = *number;
    return form;
}

std::optional<ShortenedForm> ParseInodeForm(std::string_view name)
{
    const std::size_t hash = name.rfind('#');
    if (hash == std::string_view::npos)
        return std::nullopt;
    const std::size_t extension = std::min(name.find('.', hash + 1), name.size());
    const auto inode = ParseHex(name.substr(hash + 1, extension - hash - 1));
    if (!inode)
        return std::nullopt;
    return ShortenedForm{*inode, std::nullopt, hash, hash, extension};
}

std::optional<ShortenedForm> ParseShortened(std::string_view name)
{
    if (auto form = ParseNameForm(name))
        return form;
    return ParseInodeForm(name);
}

// Long names whose stored form was made before their item, by that stored form.
class NamesToBeMade {
public:
    void Add(const std::string& stored, const std::string& linuxName)
    {
        std::lock_guard lock(mMutex);
        if (!mNames.insert_or_assign(stored, linuxName).second)
            return;
        mOrder.push_back(stored);
        if (mOrder.size() > kMaxNamesToBeMade) {
            mNames.erase(mOrder.front());
            mOrder.pop_front();
        }
    }

    std::optional<std::string> Find(std::string_view stored) const
    {
        std::lock_guard lock(mMutex);
        const auto it = mNames.find(std::string(stored));
        return it == mNames.end() ? std::nullopt : std::optional(it->second);
    }

private:
    mutable std::mutex mMutex;
    std::unordered_map<std::string, std::string> mNames;
    std::deque<std::string> mOrder;
};

NamesToBeMade& ToBeMade()
{
    static NamesToBeMade names;
    return names;
}

// The item that a stored name of the form of now names: the long name of its hash (of those,
// the item of its inode), else the item of its inode renamed, if it kept its extension; else
// the name it was made for before its item existed.
std::optional<std::filesystem::path> FindByNameForm(const std::filesystem::path& folder, std::string_view stored,
                                                    const ShortenedForm& form)
{
    const std::string_view extension = stored.substr(form.extensionStart);
    const auto fits = [&](const std::string& name) { return NameFormFor(name, form.inode).Bytes() == stored; };
    const auto keepsKind = [&](const std::string& name) {
        std::string_view kept = KeptExtension(name);
        return kept.find('#') == std::string_view::npos && kept == extension;
    };
    if (auto found = FindLongName(folder, form.inode, form.nameHash, fits, keepsKind))
        return found;
    if (form.inode == 0)
        if (auto name = ToBeMade().Find(stored))
            return folder / *name;
    return std::nullopt;
}

// The same for the form stored before: of the long names of the same start and extension,
// the one of its inode, else the only one; none: the item of its inode renamed.
std::optional<std::filesystem::path> FindByInodeForm(const std::filesystem::path& folder, std::string_view stored,
                                                     const ShortenedForm& form)
{
    const std::string_view suffix = stored.substr(form.tagStart);
    const auto shortened = [&](const std::string& name) { return InodeFormFor(name, form.inode); };
    return FindLongName(
        folder, form.inode, std::nullopt, [&](const std::string& name) { return shortened(name).Bytes() == stored; },
        [&](const std::string& name) { return shortened(name).Bytes().ends_with(suffix); });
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
    // Only a name of a shortened form can stand for another item: any other is the item of
    // that very name, which need not be looked at here.
    const auto form = ParseShortened(stored);
    if (!form)
        return literal;
    if (std::filesystem::symlink_status(literal, ec).type() != std::filesystem::file_type::not_found && !ec)
        return literal;
    const auto found = form->nameHash ? FindByNameForm(folder, stored, *form) : FindByInodeForm(folder, stored, *form);
    return found.value_or(literal);
}

Str63 StoredNameFor(const std::string& linuxName, UInt64 inode)
{
    if (linuxName.size() <= kMaxStoredName) {
        Str63 stored;
        stored.AssignBytes(linuxName);
        return stored;
    }
    return NameFormFor(linuxName, inode);
}

Str63 StoredNameForNew(const std::string& linuxName)
{
    Str63 stored = StoredNameFor(linuxName, 0);
    if (linuxName.size() > kMaxStoredName)
        ToBeMade().Add(std::string(stored.Bytes()), linuxName);
    return stored;
}

std::uint64_t LongNameHash(std::string_view linuxName)
{
    // FNV-1a, 64 bits, folded to the digits the tag keeps: fixed for good, for it is stored.
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : linuxName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
    return (hash ^ (hash >> (4 * kHashDigits))) & kHashMask;
}

bool IsShortenedName(std::string_view stored)
{
    return ParseShortened(stored).has_value();
}

std::string StoredNameKey(std::string_view stored)
{
    const auto form = ParseNameForm(stored);
    if (!form)
        return std::string(stored);
    return std::string(stored.substr(form->tagStart, form->inodeStart - form->tagStart))
           + std::string(stored.substr(form->extensionStart));
}

bool IsStoredNameOf(std::string_view stored, const std::string& linuxName)
{
    if (stored == linuxName)
        return true;
    const auto form = ParseShortened(stored);
    if (!form || linuxName.size() <= kMaxStoredName)
        return false;
    return (form->nameHash ? NameFormFor(linuxName, form->inode) : InodeFormFor(linuxName, form->inode)).Bytes() == stored;
}

std::string ShownNameOf(std::string_view stored)
{
    const auto form = ParseShortened(stored);
    if (!form)
        return LinuxNameOf(stored);
    return LinuxNameOf(stored.substr(0, form->tagStart)) + "…" + LinuxNameOf(stored.substr(form->extensionStart));
}

bool IsSidecarName(std::string_view linuxName)
{
    return linuxName.size() > 2 && linuxName.starts_with("._");
}
