// Reads arbitrary bytes as a set file, block by block with the readers that open a set: the
// header (ShowOptions), the text styles, the music and the slides. Whatever the bytes, reading
// must end (an error or the readable part of the set), and a set that was read must write
// out bytes that read back and write out the same. Slides and music found in the sandbox's
// "files" folder (a picture and a sound) are read as file slides and music.
#include "FuzzSupport.h"

#include "engine/CImageTrack.h"
#include "engine/ShowOptions.h"
#include "streams/LDataStream.h"
#include "tests/engine/TestHost.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <fstream>
#include <span>
#include <vector>

namespace {

// The application as the slides see it, for the whole run: it holds the set's lists and
// finds the files that the slides and the music name where they are stored. It writes no
// preview caches (the preference is off by default).
TestHost& App()
{
    static TestHost* const host = [] {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        fuzz::Require(picture.save(QString::fromStdString((fuzz::FilesFolder() / "a.png").string())));
        std::ofstream(fuzz::FilesFolder() / "s.aiff") << "sound";
        return new TestHost;
    }();
    return *host;
}

// The set as the readers leave it; false when the bytes are not a set.
bool ReadSet(std::span<const UInt8> bytes, ShowOptions& header, CImageTrack& track)
{
    TestHost& app = App();
    LDataStream in(bytes);
    std::array<UInt8, ShowOptions::kStoredSize> headerBytes{};
    in.ReadBlock(headerBytes.data(), SInt32(headerBytes.size()));
    header = ShowOptions::Load(headerBytes.data());
    if (in.RanOut() || header.signature != kSetSignature)
        return false;
    app.GetTextStyleList()->Clear();
    app.GetTextStyleList()->Read(in);
    app.GetBGMList()->Clear();
    app.GetBGMList()->Read(in);
    track.Read(in, header.version);
    return true;
}

std::vector<UInt8> WriteSet(ShowOptions header, const CImageTrack& track)
{
    TestHost& app = App();
    header.version = kSetVersion;
    std::array<UInt8, ShowOptions::kStoredSize> headerBytes{};
    header.Store(headerBytes.data());
    LDataStream out;
    out.WriteBlock(headerBytes.data(), SInt32(headerBytes.size()));
    app.GetTextStyleList()->Save(out);
    app.GetBGMList()->Save(out);
    track.Save(out);
    return out.TakeData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ShowOptions header;
    CImageTrack track(&App());
    if (!ReadSet(std::span<const UInt8>(data, size), header, track))
        return 0;
    const std::vector<UInt8> first = WriteSet(header, track);

    CImageTrack again(&App());
    fuzz::Require(ReadSet(first, header, again));
    fuzz::Require(again.GetMediaCount() == track.GetMediaCount());
    fuzz::Require(WriteSet(header, again) == first);
    return 0;
}
