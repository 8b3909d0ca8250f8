#include "resources/ResourceChain.h"

#include "streams/LFileStream.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <unistd.h>

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kMinMapSize = 28;

bool WantsWrite(SInt8 permission)
{
    return permission != fsRdPerm; // fsCurPerm: write when the file allows it
}

// Whether the program may replace the file (the File Manager writes through a temporary
// file in the same folder, so the folder must be writable too).
bool CanWrite(const FSSpec& spec)
{
    const auto path = FSpGetPath(spec);
    return path && access(path->c_str(), W_OK) == 0 && access(path->parent_path().c_str(), W_OK) == 0;
}

// Whether the data fork starts with a plausible resource-file header. Only the header is read,
// so that asking an ordinary picture or movie file for its resources stays cheap.
bool DataForkHoldsResources(const FSSpec& spec, SInt64 length)
{
    if (length < static_cast<SInt64>(kHeaderSize))
        return false;
    UInt8 header[kHeaderSize] = {};
    try {
        LFileStream stream(spec);
        stream.OpenDataFork(fsRdPerm);
        stream.ReadBlock(header, kHeaderSize);
    } catch (const LException&) {
        return false;
    }
    const auto fits = [length](UInt32 at, UInt32 size) { return SInt64(at) + size <= length; };
    return fits(LoadU32(header), LoadU32(header + 8)) && fits(LoadU32(header + 4), LoadU32(header + 12)) &&
           LoadU32(header + 12) >= kMinMapSize;
}

// The bytes of the file's resources and where they live; eofErr when the file has none.
OSErr ReadResourceBytes(const FSSpec& spec, ResourceChain::Fork fork, std::vector<UInt8>& bytes,
                        bool& inDataFork)
{
    // A resource fork is read at once: files are opened for their resources by the thousand
    // (preview caches), and most that have resources keep them there.
    if (fork == ResourceChain::Fork::Either && FSpReadResourceFork(spec, bytes) == noErr && !bytes.empty()) {
        inDataFork = false;
        return noErr;
    }
    bytes.clear();
    CInfoPBRec pb;
    OSErr err = FSpGetCatInfo(spec, pb);
    if (err != noErr)
        return err;
    if (pb.IsDirectory())
        return notAFileErr;
    if (fork == ResourceChain::Fork::Either && pb.ioFlRLgLen > 0) {
        inDataFork = false;
        return FSpReadResourceFork(spec, bytes);
    }
    if (!DataForkHoldsResources(spec, pb.ioFlLgLen))
        return eofErr;
    inDataFork = true;
    return FSpReadDataFork(spec, bytes);
}

OSErr WriteEmptyResourceFile(const FSSpec& spec, bool inDataFork)
{
    std::vector<UInt8> bytes;
    const OSErr err = ResourceFileFormat::Write({}, bytes);
    if (err != noErr)
        return err;
    return inDataFork ? FSpWriteDataForkReplacing(spec, bytes) : FSpWriteResourceFork(spec, bytes);
}

} // namespace

ResourceChain& ResourceChain::Instance()
{
    static ResourceChain chain;
    return chain;
}

SInt16 ResourceChain::Open(const FSSpec& spec, SInt8 permission, Fork fork, OSErr& err)
{
    bool writable = WantsWrite(permission);
    const auto already = std::find_if(mFiles.begin(), mFiles.end(),
                                      [&](const OpenFile& f) { return f.block == nullptr && f.spec == spec; });
    if (already != mFiles.end()) {
        if (writable && permission != fsCurPerm && !already->map->IsWritable()) {
            err = permErr;
            return -1;
        }
        err = noErr;
        mCurrent = already->refNum;
        return mCurrent;
    }

    OpenFile file;
    std::vector<UInt8> bytes;
    err = ReadResourceBytes(spec, fork, bytes, file.inDataFork);
    if (err == noErr && writable && !CanWrite(spec)) {
        // The current permission takes what the file allows; an explicit one is refused.
        writable = false;
        if (permission != fsCurPerm)
            err = permErr;
    }
    if (err == noErr)
        err = ResourceMap::Open(std::move(bytes), writable, file.map);
    if (err != noErr)
        return -1;
    file.refNum = NewRefNum();
    file.spec = spec;
    mCurrent = file.refNum;
    mFiles.push_back(std::move(file));
    return mCurrent;
}

SInt16 ResourceChain::OpenInMemory(std::vector<UInt8>& block, SInt8 permission, OSErr& err)
{
    OpenFile file;
    const bool writable = WantsWrite(permission);
    err = noErr;
    if (block.empty())
        file.map = std::make_unique<ResourceMap>(writable);
    else
        err = ResourceMap::Open(block, writable, file.map);
    if (err != noErr)
        return -1;
    file.refNum = NewRefNum();
    file.block = &block;
    mCurrent = file.refNum;
    mFiles.push_back(std::move(file));
    return mCurrent;
}

OSErr ResourceChain::Create(const FSSpec& spec, OSType creator, OSType fileType, ScriptCode script)
{
    if (!FSpExists(spec)) {
        OSErr err = FSpCreate(spec, creator, fileType, script);
        if (err == noErr && (err = WriteEmptyResourceFile(spec, true)) != noErr)
            FSpDelete(spec); // no half-made file stays behind
        return err;
    }
    CInfoPBRec pb;
    const OSErr err = FSpGetCatInfo(spec, pb);
    if (err != noErr)
        return err;
    if (pb.IsDirectory())
        return notAFileErr;
    if (pb.ioFlRLgLen > 0 || DataForkHoldsResources(spec, pb.ioFlLgLen))
        return dupFNErr;
    // A file without content keeps its resources in its data fork, like a new one; a file with
    // content gets a resource fork.
    return WriteEmptyResourceFile(spec, pb.ioFlLgLen == 0);
}

OSErr ResourceChain::Update(SInt16 refNum)
{
    OpenFile* file = Find(refNum);
    if (!file)
        return resFNotFound;
    if (!file->map->IsWritable() || !file->map->IsModified())
        return noErr;
    std::vector<UInt8> bytes;
    OSErr err = file->map->Build(bytes);
    if (err == noErr && file->block != nullptr)
        *file->block = std::move(bytes);
    else if (err == noErr)
        err = file->inDataFork ? FSpWriteDataForkReplacing(file->spec, bytes)
                               : FSpWriteResourceFork(file->spec, bytes);
    if (err == noErr)
        file->map->MarkSaved();
    return err;
}

OSErr ResourceChain::Close(SInt16 refNum)
{
    const OSErr err = Update(refNum);
    if (err == resFNotFound)
        return err;
    const auto it = std::find_if(mFiles.begin(), mFiles.end(), [&](const OpenFile& f) { return f.refNum == refNum; });
    const bool wasCurrent = mCurrent == refNum;
    const auto below = it - mFiles.begin();
    mFiles.erase(it);
    if (wasCurrent) {
        // The file opened just before the closed one becomes current.
        if (mFiles.empty())
            mCurrent = 0;
        else
            mCurrent = mFiles[static_cast<std::size_t>(std::max<std::ptrdiff_t>(below - 1, 0))].refNum;
    }
    return err;
}

OSErr ResourceChain::Use(SInt16 refNum)
{
    if (!Find(refNum))
        return resFNotFound;
    mCurrent = refNum;
    return noErr;
}

ResourceMap* ResourceChain::Map(SInt16 refNum)
{
    OpenFile* file = Find(refNum);
    return file ? file->map.get() : nullptr;
}

SInt16 ResourceChain::Search(const std::function<bool(ResourceMap&)>& visit)
{
    const auto current = std::find_if(mFiles.rbegin(), mFiles.rend(),
                                      [&](const OpenFile& f) { return f.refNum == mCurrent; });
    for (auto it = current; it != mFiles.rend(); ++it)
        if (visit(*it->map))
            return it->refNum;
    return 0;
}

SInt16 ResourceChain::Home(Handle h, ResourceMap** map)
{
    for (OpenFile& f : mFiles)
        if (f.map->Owns(h)) {
            if (map)
                *map = f.map.get();
            return f.refNum;
        }
    return 0;
}

ResourceChain::OpenFile* ResourceChain::Find(SInt16 refNum)
{
    const auto it = std::find_if(mFiles.begin(), mFiles.end(), [&](const OpenFile& f) { return f.refNum == refNum; });
    return it != mFiles.end() ? &*it : nullptr;
}

SInt16 ResourceChain::NewRefNum()
{
    // Numbers go round rather than being reused at once, so a stale number rarely names a
    // file opened later.
    do {
        mNextRefNum = static_cast<SInt16>(mNextRefNum >= 0x7FFF ? 1 : mNextRefNum + 1);
    } while (Find(mNextRefNum));
    return mNextRefNum;
}
