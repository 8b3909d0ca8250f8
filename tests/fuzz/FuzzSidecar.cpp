// A file's AppleDouble sidecar ("._" + its name) as it lies on disk, left by another system, an
// archive or a damaged disk: any bytes as the sidecar of a picture in the sandbox, read by the
// calls that read it there (the catalogue's summary, the Finder information, the resource
// fork, the resource file in it), then updated by a write of the Finder information. Whatever
// the bytes, the readers agree on the fork's length and on the Finder information, and a write
// of the Finder information keeps the fork the readers found and reads back as written.
#include "FuzzSupport.h"

#include "files/Files.h"
#include "files/Sidecar.h"
#include "resources/Resources.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

using fuzz::Require;

// The picture and its specification, made once.
struct Picture {
    std::filesystem::path path = fuzz::FilesFolder() / "photo.jpg";
    FSSpec spec;

    Picture()
    {
        std::ofstream(path, std::ios::binary) << "\xFF\xD8\xFF\xE0 not the rest of a JPEG";
        Require(FSpFromPath(path, spec) == noErr);
    }
};

void WriteSidecarBytes(const Picture& picture, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(SidecarPath(picture.path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Require(out.good());
}

// Every resource of the fork, as the Resource Manager lists them.
void ReadResources(const FSSpec& spec)
{
    const SInt16 saved = CurResFile();
    const SInt16 refNum = FSpOpenResFile(spec, fsRdPerm);
    if (refNum == -1)
        return;
    for (SInt16 t = 1; t <= Count1Types(); ++t) {
        ResType type = 0;
        Get1IndType(type, t);
        for (SInt16 i = 1; i <= Count1Resources(type); ++i)
            if (Handle h = Get1IndResource(type, i))
                ReleaseResource(h);
    }
    CloseResFile(refNum);
    UseResFile(saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Picture picture;
    WriteSidecarBytes(picture, data, size);

    const SidecarSummary summary = ReadSidecarSummary(picture.path);
    const FInfo info = ReadFinderInfo(picture.path);
    std::vector<UInt8> fork;
    Require(ReadResourceFork(picture.path, fork) == noErr);
    Require(SInt64(fork.size()) == summary.forkLength);
    CInfoPBRec pb;
    Require(FSpGetCatInfo(picture.spec, pb) == noErr);
    Require(pb.ioFlRLgLen == summary.forkLength && pb.ioFlFndrInfo == info);
    ReadResources(picture.spec);

    FInfo changed = info;
    changed.fdFlags ^= kIsInvisible;
    changed.fdLocation = Point{12, 34};
    Require(WriteFinderInfo(picture.path, changed) == noErr);
    Require(ReadFinderInfo(picture.path) == changed);
    std::vector<UInt8> kept;
    Require(ReadResourceFork(picture.path, kept) == noErr && kept == fork);
    return 0;
}
