// One open resource file in memory: its resources, the handles lent out for them, and what
// has changed since it was read. The bytes of the file are kept as read; a resource's data
// is copied into a handle only when it is asked for, so a file costs its size once.
#pragma once

#include "resources/ResourceFileFormat.h"
#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

class ResourceMap {
public:
    // Parses the file's bytes; mapReadErr when they are damaged.
    static OSErr Open(std::vector<UInt8> fileBytes, bool writable, std::unique_ptr<ResourceMap>& out);
    // A file without resources.
    explicit ResourceMap(bool writable);
    ~ResourceMap();
    ResourceMap(const ResourceMap&) = delete;
    ResourceMap& operator=(const ResourceMap&) = delete;

    bool IsWritable() const { return mWritable; }

    // Look-ups. Each loads the resource into a handle that the map keeps (the same handle
    // until it is released); nullptr when there is none (err resNotFound) or memory is
    // short (err memFullErr).
    Handle Get(ResType type, ResIDT id, OSErr& err);
    Handle GetNamed(ResType type, std::string_view name, OSErr& err);
    Handle GetIndexed(ResType type, SInt16 index, OSErr& err); // 1-based
    bool Has(ResType type, ResIDT id) const;
    SInt16 Count(ResType type) const;
    SInt16 CountTypes() const;
    ResType IndexedType(SInt16 index) const; // 1-based; 0 when out of range
    bool Owns(Handle h) const;

    // Changes. All give wrPermErr on a read-only file and resNotFound for a handle that is
    // not one of this file's resources.
    // Takes over h (also on failure the caller keeps it); a resource of the same type and ID
    // is replaced. addResFailed for nullptr or a handle that is already a resource.
    OSErr Add(Handle h, ResType type, ResIDT id, std::string_view name);
    // Forgets the resource; the caller owns the handle afterwards.
    OSErr Remove(Handle h);
    OSErr MarkChanged(Handle h);
    // Takes the handle's current bytes as the resource's data and clears its changed mark.
    OSErr Commit(Handle h);
    OSErr SetInfo(Handle h, ResIDT id, const Str255* name);

    // Handles. Release disposes the handle (resAttrErr and nothing done while the resource
    // is marked changed); Detach hands it to the caller, who disposes of it.
    OSErr Release(Handle h);
    OSErr Detach(Handle h);
    OSErr GetInfo(Handle h, ResIDT& id, ResType& type, Str255& name) const;

    // Whether the file on disk lacks changes made here.
    bool IsModified() const;
    // The whole file as it is to be written: changed resources take their handle's bytes.
    OSErr Build(std::vector<UInt8>& out) const;
    // After the bytes of Build were written: the changes are on disk now.
    void MarkSaved();

private:
    struct Entry;

    Entry* Find(Handle h);
    const Entry* Find(Handle h) const;
    Entry* FindForChange(Handle h, OSErr& err);
    Handle Load(Entry& e, OSErr& err);
    std::span<const UInt8> CurrentData(const Entry& e) const;
    void EraseEntry(const Entry* e);

    bool mWritable;
    bool mMapChanged = false;
    UInt16 mFileAttributes = 0;
    std::vector<UInt8> mFileBytes;
    std::vector<std::unique_ptr<Entry>> mEntries;
};
