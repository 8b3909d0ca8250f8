/*
 * Holds one resource file as a list of entries, each with a view of its stored bytes and, once a
 * caller asks for it, the handle lent out for it. Open parses the file into entries, the look-ups
 * go through Load to fill a handle on first use, and changes to an existing resource go through
 * FindForChange, which checks ownership and write permission. To save, call Build, write its
 * bytes, then call MarkSaved; Build alone clears no change marks, so a failed write can be tried
 * again.
 */
#include "resources/ResourceMap.h"

#include "toolbox/MacErrors.h"
#include "toolbox/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {
constexpr UInt16 kMapChangedAttribute = 32;
}

// An entry marked changed always has a handle: Add and MarkChanged set the mark only with one in
// place, and Release and Detach refuse until Commit clears it. CurrentData and Commit dereference
// loaded on that strength.
struct ResourceMap::Entry {
    ResType type = 0;
    ResIDT id = 0;
    UInt8 attributes = 0;
    std::string name;
    std::span<const UInt8> stored;  // into the file's bytes or into ownedData
    std::vector<UInt8> ownedData;   // data written since the file was read
    UniqueHandle loaded;            // the handle lent out, kept until released
    bool changed = false;           // loaded holds data still to be written
};

OSErr ResourceMap::Open(std::vector<UInt8> fileBytes, bool writable, std::unique_ptr<ResourceMap>& out)
{
    auto map = std::make_unique<ResourceMap>(writable);
    // The bytes must be in the map before they are parsed, because the entries keep views into
    // them. out is set only after a successful parse.
    map->mFileBytes = std::move(fileBytes);
    ResourceFileContents contents;
    const OSErr err = ResourceFileFormat::Parse(map->mFileBytes, contents);
    if (err != noErr)
        return err;
    map->mFileAttributes = contents.fileAttributes;
    for (ResourceRecord& r : contents.resources) {
        auto e = std::make_unique<Entry>();
        e->type = r.type;
        e->id = r.id;
        // Unsaved data is tracked in changed, so a leftover bit from the file must not reach
        // Build.
        e->attributes = r.attributes & ~resChanged;
        e->name = std::move(r.name);
        e->stored = r.data;
        map->mEntries.push_back(std::move(e));
    }
    out = std::move(map);
    return noErr;
}

ResourceMap::ResourceMap(bool writable)
    : mWritable(writable)
{
}

// Defined here because destroying the entries needs the full Entry type, which the header only
// declares.
ResourceMap::~ResourceMap() = default;

Handle ResourceMap::Get(ResType type, ResIDT id, OSErr& err)
{
    for (auto& e : mEntries)
        if (e->type == type && e->id == id)
            return Load(*e, err);
    err = resNotFound;
    return nullptr;
}

Handle ResourceMap::GetNamed(ResType type, std::string_view name, OSErr& err)
{
    // Names stored by the original program may be Mac Roman: compare them as text.
    const std::string wanted = TextEncoding::StoredToUTF8(name);
    for (auto& e : mEntries)
        if (e->type == type && !e->name.empty() &&
            TextEncoding::EqualIgnoringCase(TextEncoding::StoredToUTF8(e->name), wanted))
            return Load(*e, err);
    err = resNotFound;
    return nullptr;
}

Handle ResourceMap::GetIndexed(ResType type, SInt16 index, OSErr& err)
{
    SInt16 seen = 0;
    for (auto& e : mEntries)
        if (e->type == type && ++seen == index)
            return Load(*e, err);
    err = resNotFound;
    return nullptr;
}

bool ResourceMap::Has(ResType type, ResIDT id) const
{
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&](const auto& e) { return e->type == type && e->id == id; });
}

SInt16 ResourceMap::Count(ResType type) const
{
    const auto n = std::count_if(mEntries.begin(), mEntries.end(),
                                 [&](const auto& e) { return e->type == type; });
    return static_cast<SInt16>(std::min<std::ptrdiff_t>(n, 0x7FFF));
}

SInt16 ResourceMap::CountTypes() const
{
    std::vector<ResType> types;
    for (const auto& e : mEntries)
        if (std::find(types.begin(), types.end(), e->type) == types.end())
            types.push_back(e->type);
    return static_cast<SInt16>(std::min<std::size_t>(types.size(), 0x7FFF));
}

ResType ResourceMap::IndexedType(SInt16 index) const
{
    std::vector<ResType> types;
    for (const auto& e : mEntries) {
        if (std::find(types.begin(), types.end(), e->type) != types.end())
            continue;
        types.push_back(e->type);
        // A type counts at its first entry only: for types A, A, B index 2 gives B. Index 0
        // matches nothing, as the list already holds one type here.
        if (static_cast<SInt16>(types.size()) == index)
            return e->type;
    }
    return 0;
}

bool ResourceMap::Owns(Handle h) const
{
    return Find(h) != nullptr;
}

OSErr ResourceMap::Add(Handle h, ResType type, ResIDT id, std::string_view name)
{
    if (!mWritable)
        return wrPermErr;
    // Refusing a handle the map already owns keeps two entries from disposing of the same one; 255
    // is the longest name a length byte can state.
    if (h == nullptr || Owns(h) || name.size() > 255)
        return addResFailed;
    for (auto& e : mEntries)
        if (e->type == type && e->id == id) {
            // This also disposes of any handle lent out for the old resource. The loop must stop
            // here, since erasing invalidates its iterators.
            EraseEntry(e.get());
            break;
        }
    auto e = std::make_unique<Entry>();
    e->type = type;
    e->id = id;
    e->name = std::string(name);
    e->loaded.reset(h);
    e->changed = true;
    mEntries.push_back(std::move(e));
    mMapChanged = true;
    return noErr;
}

OSErr ResourceMap::Remove(Handle h)
{
    OSErr err = noErr;
    Entry* e = FindForChange(h, err);
    if (!e)
        return err == resNotFound ? OSErr(rmvResFailed) : err;
    // Must come before EraseEntry, which would otherwise dispose of the handle along with the
    // entry.
    static_cast<void>(e->loaded.release()); // the caller owns the handle now
    EraseEntry(e);
    mMapChanged = true;
    return noErr;
}

OSErr ResourceMap::MarkChanged(Handle h)
{
    OSErr err = noErr;
    Entry* e = FindForChange(h, err);
    if (e)
        e->changed = true;
    return err;
}

OSErr ResourceMap::Commit(Handle h)
{
    OSErr err = noErr;
    Entry* e = FindForChange(h, err);
    if (!e || !e->changed)
        return err;
    e->ownedData = e->loaded->bytes;
    // The view has to be set again after each copy, since the assignment may move ownedData to new
    // memory.
    e->stored = e->ownedData;
    e->changed = false;
    // With changed cleared, this flag is what keeps IsModified true until the file is saved.
    mMapChanged = true;
    return noErr;
}

OSErr ResourceMap::SetInfo(Handle h, ResIDT id, const Str255* name)
{
    OSErr err = noErr;
    Entry* e = FindForChange(h, err);
    if (!e)
        return err;
    if (e->attributes & resProtected)
        return resAttrErr;
    e->id = id;
    if (name)
        e->name = std::string(name->Bytes());
    mMapChanged = true;
    return noErr;
}

OSErr ResourceMap::Release(Handle h)
{
    Entry* e = Find(h);
    if (!e)
        return resNotFound;
    // Until Commit, the new bytes exist only in the handle, so disposing of it would lose them.
    if (e->changed)
        return resAttrErr;
    e->loaded.reset();
    return noErr;
}

OSErr ResourceMap::Detach(Handle h)
{
    Entry* e = Find(h);
    if (!e)
        return resNotFound;
    if (e->changed)
        return resAttrErr;
    // The entry stays, so the next look-up makes a fresh handle from the stored bytes.
    static_cast<void>(e->loaded.release()); // the caller owns the handle now
    return noErr;
}

OSErr ResourceMap::GetInfo(Handle h, ResIDT& id, ResType& type, Str255& name) const
{
    const Entry* e = Find(h);
    if (!e)
        return resNotFound;
    id = e->id;
    type = e->type;
    name.AssignBytes(e->name);
    return noErr;
}

bool ResourceMap::IsModified() const
{
    return mMapChanged || std::any_of(mEntries.begin(), mEntries.end(),
                                      [](const auto& e) { return e->changed; });
}

OSErr ResourceMap::Build(std::vector<UInt8>& out) const
{
    ResourceFileContents contents;
    contents.fileAttributes = mFileAttributes & ~kMapChangedAttribute;
    for (const auto& e : mEntries) {
        ResourceRecord r;
        r.type = e->type;
        r.id = e->id;
        r.attributes = e->attributes;
        r.name = e->name;
        r.data = CurrentData(*e);
        contents.resources.push_back(std::move(r));
    }
    return ResourceFileFormat::Write(contents, out);
}

void ResourceMap::MarkSaved()
{
    for (auto& e : mEntries)
        if (e->changed)
            Commit(e->loaded.get());
    // Has to follow the loop, as each Commit sets the flag again.
    mMapChanged = false;
}

ResourceMap::Entry* ResourceMap::Find(Handle h)
{
    return const_cast<Entry*>(std::as_const(*this).Find(h));
}

const ResourceMap::Entry* ResourceMap::Find(Handle h) const
{
    // Entries not yet loaded hold a null handle, so a null h would match the first of them.
    if (h == nullptr)
        return nullptr;
    for (const auto& e : mEntries)
        if (e->loaded.get() == h)
            return e.get();
    return nullptr;
}

ResourceMap::Entry* ResourceMap::FindForChange(Handle h, OSErr& err)
{
    Entry* e = Find(h);
    err = !e ? resNotFound : !mWritable ? wrPermErr : noErr;
    return err == noErr ? e : nullptr;
}

Handle ResourceMap::Load(Entry& e, OSErr& err)
{
    err = noErr;
    if (e.loaded)
        return e.loaded.get();
    // Made from the stored bytes at once: a block zeroed first would be written twice.
    UniqueHandle h(NewHandle(0));
    try {
        if (h)
            h->bytes.assign(e.stored.begin(), e.stored.end());
    } catch (const std::bad_alloc&) {
        // Drops the partly made handle, so that the check below reports memFullErr and loaded
        // stays empty for a later try.
        h.reset();
    }
    if (!h) {
        err = memFullErr;
        return nullptr;
    }
    e.loaded = std::move(h);
    return e.loaded.get();
}

std::span<const UInt8> ResourceMap::CurrentData(const Entry& e) const
{
    if (e.changed)
        return e.loaded->bytes;
    return e.stored;
}

void ResourceMap::EraseEntry(const Entry* e)
{
    std::erase_if(mEntries, [e](const auto& p) { return p.get() == e; });
}
