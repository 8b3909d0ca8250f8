// Alias records come from the preferences file: any bytes as a stored alias (LoadAliasRecord);
// what reads stores back to bytes that read the same, and what does not is refused by
// ResolveAlias before it looks at the disk. A record that reads is then moved below a small
// folder tree of the sandbox (its path put under the tree) and resolved (ResolveAlias): the
// search for a moved file must end with a file of the tree or an error, never follow the
// tree's link out of it.
#include "FuzzSupport.h"

#include "files/Aliases.h"
#include "files/Files.h"
#include "toolbox/Handles.h"
#include "toolbox/MacErrors.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace fs = std::filesystem;

namespace {

// The tree: a few files and folders, and a link to "/" that the search must not enter. A
// record's path is put under the innermost folder, so that the search, which looks at most
// three folders above the recorded one, stays in the tree.
const fs::path& Tree()
{
    static const fs::path tree = [] {
        const fs::path root = fuzz::Sandbox() / "tree";
        fs::create_directories(root / "a/b/c/d");
        fs::create_directories(root / "moved");
        for (const char* name : {"a/one", "a/b/two", "a/b/c/three", "moved/four", "a/b/c/d/five"})
            std::ofstream(root / name) << name;
        fs::create_directory_symlink("/", root / "a/b/root");
        return root;
    }();
    return tree;
}

fs::path Innermost()
{
    return Tree() / "a/b/c";
}

bool LeavesFolder(const std::string& path)
{
    for (const fs::path& part : fs::path(path))
        if (part == "..")
            return true;
    return false;
}

OSErr Resolve(std::span<const UInt8> stored, FSSpec& target)
{
    const UniqueHandle alias = NewUniqueHandle(Size(stored.size()));
    fuzz::Require(alias != nullptr);
    std::copy(stored.begin(), stored.end(), alias->bytes.begin());
    Boolean changed = false;
    return ResolveAlias(nullptr, alias.get(), target, changed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)Tree();
    const std::span<const UInt8> bytes(data, size);
    FSSpec target;
    std::optional<AliasRecord> record = LoadAliasRecord(bytes);
    if (!record) {
        fuzz::Require(Resolve(bytes, target) == paramErr);
        return 0;
    }
    const std::vector<UInt8> stored = StoreAliasRecord(*record);
    const std::optional<AliasRecord> again = LoadAliasRecord(stored);
    fuzz::Require(again && again->path == record->path && again->identity == record->identity);

    if (LeavesFolder(record->path))
        return 0;
    record->path = Innermost().string() + record->path;
    if (Resolve(StoreAliasRecord(*record), target) != noErr)
        return 0;
    const auto path = FSpGetPath(target);
    fuzz::Require(path.has_value());
    const std::string found = path->lexically_normal().string();
    fuzz::Require(found.rfind(Tree().string() + "/", 0) == 0);
    return 0;
}
