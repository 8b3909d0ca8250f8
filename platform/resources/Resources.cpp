/*
 * Implements the resource calls as thin functions over the one ResourceChain and the ResourceMap
 * of each open file, with the last result kept in a single shared error value. Look-ups pass a
 * lambda to SearchChain or SearchCurrent, and calls on an existing resource go through WithOwner,
 * which finds the map that owns the handle, whichever file is current. Since the next call may
 * overwrite the error, read ResError straight after the call it belongs to.
 */
#include "resources/Resources.h"

#include "resources/ResourceChain.h"

namespace {

OSErr gResError = noErr;

ResourceChain& Chain()
{
    return ResourceChain::Instance();
}

// Sets ResError to err and passes value on.
template <typename T>
T Result(T value, OSErr err)
{
    gResError = err;
    return value;
}

// Sets ResError as a side effect: a caller that does nothing more leaves noErr, or resFNotFound
// when there is no current file.
ResourceMap* CurrentMap()
{
    ResourceMap* map = Chain().Map(Chain().Current());
    gResError = map ? noErr : resFNotFound;
    return map;
}

// Runs one lookup over the chain, newest file first, from the current file on.
template <typename Lookup>
Handle SearchChain(Lookup lookup)
{
    Handle found = nullptr;
    // Stands when the search visits no map at all.
    OSErr err = resNotFound;
    Chain().Search([&](ResourceMap& map) {
        found = lookup(map, err);
        // Any error but resNotFound ends the search too, so that running out of memory on a newer
        // file's resource does not quietly yield an older file's one.
        return found != nullptr || err != resNotFound;
    });
    return Result(found, err);
}

template <typename Lookup>
Handle SearchCurrent(Lookup lookup)
{
    ResourceMap* map = CurrentMap();
    if (!map)
        return Result<Handle>(nullptr, resNotFound);
    OSErr err = noErr;
    Handle h = lookup(*map, err);
    return Result(h, err);
}

// Runs a call on the map that owns the resource; notFound when no open file owns it.
template <typename Call>
void WithOwner(Handle resource, Call call, OSErr notFound = resNotFound)
{
    ResourceMap* map = nullptr;
    // Home gives 0 when no file owns the handle; call runs only otherwise, once map has been
    // filled in.
    gResError = Chain().Home(resource, &map) != 0 ? call(*map) : notFound;
}

// IDs 128 and up first (lower ones are by custom the system's), then 1 to 127.
template <typename IsFree>
ResIDT FirstFreeID(IsFree isFree)
{
    // The counter is wider than an ID, since a 16-bit one could never pass 0x7FFF and end the
    // loop. With 128 and 129 taken the result is 130; 0 means that none is free.
    for (SInt32 id = 128; id <= 0x7FFF; ++id)
        if (isFree(static_cast<ResIDT>(id)))
            return static_cast<ResIDT>(id);
    for (SInt32 id = 1; id < 128; ++id)
        if (isFree(static_cast<ResIDT>(id)))
            return static_cast<ResIDT>(id);
    return 0;
}

} // namespace

SInt16 FSpOpenResFile(const FSSpec& spec, SInt8 permission)
{
    OSErr err = noErr;
    const SInt16 refNum = Chain().Open(spec, permission, ResourceChain::Fork::Either, err);
    return Result(refNum, err);
}

SInt16 FSpOpenResFileDF(const FSSpec& spec, SInt8 permission)
{
    OSErr err = noErr;
    const SInt16 refNum = Chain().Open(spec, permission, ResourceChain::Fork::Data, err);
    return Result(refNum, err);
}

SInt16 OpenResFileInMemory(std::vector<UInt8>& block, SInt8 permission)
{
    OSErr err = noErr;
    const SInt16 refNum = Chain().OpenInMemory(block, permission, err);
    return Result(refNum, err);
}

void FSpCreateResFile(const FSSpec& spec, OSType creator, OSType fileType, ScriptCode script)
{
    gResError = Chain().Create(spec, creator, fileType, script);
}

void UpdateResFile(SInt16 refNum)
{
    gResError = Chain().Update(refNum);
}

void CloseResFile(SInt16 refNum)
{
    gResError = Chain().Close(refNum);
}

SInt16 CurResFile()
{
    return Chain().Current(); // leaves ResError as it is
}

void UseResFile(SInt16 refNum)
{
    gResError = Chain().Use(refNum);
}

SInt16 HomeResFile(Handle resource)
{
    const SInt16 refNum = Chain().Home(resource);
    return refNum != 0 ? Result(refNum, noErr) : Result<SInt16>(-1, resNotFound);
}

OSErr ResError()
{
    return gResError;
}

Handle GetResource(ResType type, ResIDT id)
{
    return SearchChain([&](ResourceMap& map, OSErr& err) { return map.Get(type, id, err); });
}

Handle Get1Resource(ResType type, ResIDT id)
{
    return SearchCurrent([&](ResourceMap& map, OSErr& err) { return map.Get(type, id, err); });
}

Handle GetNamedResource(ResType type, const Str255& name)
{
    return SearchChain([&](ResourceMap& map, OSErr& err) { return map.GetNamed(type, name.Bytes(), err); });
}

Handle Get1NamedResource(ResType type, const Str255& name)
{
    return SearchCurrent([&](ResourceMap& map, OSErr& err) { return map.GetNamed(type, name.Bytes(), err); });
}

SInt16 Count1Resources(ResType type)
{
    ResourceMap* map = CurrentMap();
    // A count of 0 is ambiguous alone: ResError tells an absent type (noErr) from no current file
    // (resFNotFound).
    return map ? map->Count(type) : SInt16(0);
}

Handle Get1IndResource(ResType type, SInt16 index)
{
    return SearchCurrent([&](ResourceMap& map, OSErr& err) { return map.GetIndexed(type, index, err); });
}

SInt16 Count1Types()
{
    ResourceMap* map = CurrentMap();
    return map ? map->CountTypes() : SInt16(0);
}

void Get1IndType(ResType& type, SInt16 index)
{
    ResourceMap* map = CurrentMap();
    type = map ? map->IndexedType(index) : 0;
    // With no map, ResError keeps the resFNotFound from CurrentMap.
    if (map && type == 0)
        gResError = resNotFound;
}

void AddResource(Handle data, ResType type, ResIDT id, const Str255& name)
{
    // With no current file the result is addResFailed, not the resFNotFound set here. Add itself
    // rejects a null handle or an overlong name.
    ResourceMap* map = CurrentMap();
    // A handle that some open file owns cannot belong to a second one.
    if (!map || Chain().Home(data) != 0)
        gResError = addResFailed;
    else
        gResError = map->Add(data, type, id, name.Bytes());
}

void RemoveResource(Handle resource)
{
    WithOwner(resource, [&](ResourceMap& map) { return map.Remove(resource); }, rmvResFailed);
}

void ChangedResource(Handle resource)
{
    WithOwner(resource, [&](ResourceMap& map) { return map.MarkChanged(resource); });
}

void WriteResource(Handle resource)
{
    WithOwner(resource, [&](ResourceMap& map) { return map.Commit(resource); });
}

void ReleaseResource(Handle resource)
{
    WithOwner(resource, [&](ResourceMap& map) { return map.Release(resource); });
}

void DetachResource(Handle resource)
{
    WithOwner(resource, [&](ResourceMap& map) { return map.Detach(resource); });
}

void GetResInfo(Handle resource, ResIDT& id, ResType& type, Str255& name)
{
    // When no file owns the handle, id, type and name keep the values the caller gave them.
    WithOwner(resource, [&](ResourceMap& map) { return map.GetInfo(resource, id, type, name); });
}

void SetResInfo(Handle resource, ResIDT id, const Str255* name)
{
    WithOwner(resource, [&](ResourceMap& map) { return map.SetInfo(resource, id, name); });
}

ResIDT UniqueID(ResType type)
{
    gResError = noErr;
    return FirstFreeID([&](ResIDT id) {
        // Search gives 0 when no map it visited holds the ID. Each candidate searches the chain
        // anew.
        return Chain().Search([&](ResourceMap& map) { return map.Has(type, id); }) == 0;
    });
}

ResIDT Unique1ID(ResType type)
{
    ResourceMap* map = CurrentMap();
    // With no current file every ID counts as free, so the result is 128 with ResError at
    // resFNotFound.
    return FirstFreeID([&](ResIDT id) { return !map || !map->Has(type, id); });
}
