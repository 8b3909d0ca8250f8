/*
 * Turns the preference records into fixed-size byte images and back, and fills them with starting
 * values. The Put and Get helpers hold the byte access and the range checks, so a Store and its
 * Load are two lists of the same offsets and must change together. A Load compares the image's
 * size first, because the helpers index a raw pointer with no bound of their own; it then builds a
 * record, falling back to the caller's defaults for refused values. The Init functions make
 * records that can serve as those defaults. MyRecentSets takes no defaults: its Load returns
 * nothing for a bad image.
 */
#include "engine/PrefRecords.h"

#include "resources/StringResources.h"
#include "toolbox/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Sensible bounds of the sizes and counts read back; anything outside takes the default.
constexpr SInt16 kMaxThumbSide = 2048;
constexpr SInt16 kMaxPictureSide = 8192;
// Limits rows and columns separately, so 100 by 100 still passes. As an SInt8 it could be raised
// to 127 at most.
constexpr SInt8 kMaxTableCells = 100;
constexpr SInt8 kMaxFramesPerSecond = 60;

// Fields at an offset of a stored record.
void Put16(UInt8* out, std::size_t at, UInt16 v) { StoreU16(out + at, v); }
void Put32(UInt8* out, std::size_t at, UInt32 v) { StoreU32(out + at, v); }
void PutColor(UInt8* out, std::size_t at, const RGBColor& c) { StoreRGB(out + at, c); }
void PutRect(UInt8* out, std::size_t at, const Rect& r) { StoreRect(out + at, r); }

// The length comes from the array's type: the 48 reserved bytes of a handout record put at 8 fill
// bytes 8 to 55.
template <std::size_t N>
void PutBytes(UInt8* out, std::size_t at, const std::array<UInt8, N>& bytes)
{
    std::memcpy(out + at, bytes.data(), N);
}

UInt16 Get16(const UInt8* in, std::size_t at) { return LoadU16(in + at); }
UInt32 Get32(const UInt8* in, std::size_t at) { return LoadU32(in + at); }
RGBColor GetColor(const UInt8* in, std::size_t at) { return LoadRGB(in + at); }
Rect GetRect(const UInt8* in, std::size_t at) { return LoadRect(in + at); }

// N cannot be deduced from the arguments, so the caller names it; a count that differs from the
// member's array does not compile.
template <std::size_t N>
std::array<UInt8, N> GetBytes(const UInt8* in, std::size_t at)
{
    std::array<UInt8, N> bytes{};
    std::memcpy(bytes.data(), in + at, N);
    return bytes;
}

// Only 0 and 1 count as stored Booleans. A byte of 2 to 255 gives the fallback, not true.
Boolean GetBool(const UInt8* in, std::size_t at, Boolean fallback)
{
    return in[at] <= 1 ? in[at] == 1 : fallback;
}

// Both bounds are inclusive. The byte is read as signed, so a stored 200 becomes -56 and fails a
// lower bound of 1. A refused value is replaced by the fallback, not clamped to the nearer bound.
SInt8 GetS8In(const UInt8* in, std::size_t at, SInt8 lo, SInt8 hi, SInt8 fallback)
{
    const SInt8 v = SInt8(in[at]);
    return v >= lo && v <= hi ? v : fallback;
}

// For fields whose valid values have gaps, where a range check would let a wrong one through.
SInt8 GetS8Of(const UInt8* in, std::size_t at, std::initializer_list<SInt8> choices, SInt8 fallback)
{
    const SInt8 v = SInt8(in[at]);
    return std::find(choices.begin(), choices.end(), v) != choices.end() ? v : fallback;
}

// The sign matters here as well: stored bytes FF FF read as -1, which a lower bound of 1 refuses.
SInt16 GetS16In(const UInt8* in, std::size_t at, SInt16 lo, SInt16 hi, SInt16 fallback)
{
    const SInt16 v = SInt16(Get16(in, at));
    return v >= lo && v <= hi ? v : fallback;
}

// A string whose length byte overruns its field is damaged and takes the default.
template <std::size_t N>
TPString<N> GetString(const UInt8* in, std::size_t at, const TPString<N>& fallback)
{
    // N counts the length byte, so a 64-byte field holds at most 63 characters: a length of 63
    // passes and 64 gives the fallback. The test comes before AssignStored so that a damaged
    // length is never used.
    if (in[at] > N - 1)
        return fallback;
    TPString<N> s;
    s.AssignStored(in + at, N);
    return s;
}

// A stored 4 lies inside the range but is no valid choice, so it takes the fallback like 0 or 6.
SInt8 GetQuality(const UInt8* in, std::size_t at, SInt8 fallback)
{
    return GetS8Of(in, at, {1, 2, 3, 5}, fallback);
}

// The size must be equal, not merely sufficient: a longer image is refused too, since the offsets
// belong to one exact layout.
bool SizeMatches(std::span<const UInt8> stored, std::size_t size) { return stored.size() == size; }

} // namespace

std::array<UInt8, HTMLOptions::kStoredSize> HTMLOptions::Store() const
{
    // The zero fill matters: byte 103 is a pad that no line below writes, and it must not carry
    // stray memory into the image.
    std::array<UInt8, kStoredSize> bytes{};
    UInt8* out = bytes.data();
    title.StoreTo(out + 0);
    out[64] = UInt8(extension);
    out[65] = UInt8(browser);
    PutColor(out, 66, backColor);
    PutColor(out, 72, textColor);
    PutColor(out, 78, linkColor);
    PutColor(out, 84, visitedColor);
    out[90] = UInt8(rows);
    out[91] = UInt8(columns);
    Put16(out, 92, UInt16(thumbWidth));
    Put16(out, 94, UInt16(thumbHeight));
    out[96] = UInt8(quality);
    out[97] = embedMovies;
    out[98] = showInfo;
    out[99] = showName;
    out[100] = showSize;
    out[101] = showDimensions;
    out[102] = openInBrowser;
    return bytes;
}

// The record r starts with its member initializers, not with d. A new field therefore needs its
// own line here as well as in Store; without one it would come back as the initializer's value and
// ignore both the image and d.
HTMLOptions HTMLOptions::Load(std::span<const UInt8> stored, const HTMLOptions& d)
{
    if (!SizeMatches(stored, kStoredSize))
        return d;
    const UInt8* in = stored.data();
    HTMLOptions r;
    r.title = GetString(in, 0, d.title);
    r.extension = GetS8In(in, 64, 1, 2, d.extension);
    r.browser = GetS8In(in, 65, 1, 2, d.browser);
    // Colours are taken as stored: any 16-bit component is a valid intensity, so there is nothing
    // to refuse.
    r.backColor = GetColor(in, 66);
    r.textColor = GetColor(in, 72);
    r.linkColor = GetColor(in, 78);
    r.visitedColor = GetColor(in, 84);
    r.rows = GetS8In(in, 90, 1, kMaxTableCells, d.rows);
    r.columns = GetS8In(in, 91, 1, kMaxTableCells, d.columns);
    r.thumbWidth = GetS16In(in, 92, 1, kMaxThumbSide, d.thumbWidth);
    r.thumbHeight = GetS16In(in, 94, 1, kMaxThumbSide, d.thumbHeight);
    r.quality = GetQuality(in, 96, d.quality);
    r.embedMovies = GetBool(in, 97, d.embedMovies);
    r.showInfo = GetBool(in, 98, d.showInfo);
    r.showName = GetBool(in, 99, d.showName);
    r.showSize = GetBool(in, 100, d.showSize);
    r.showDimensions = GetBool(in, 101, d.showDimensions);
    r.openInBrowser = GetBool(in, 102, d.openInBrowser);
    return r;
}

// Assigning a fresh record first clears whatever the caller had in it. The title stays empty, and
// showSize and showDimensions stay off, because no line below sets them.
void InitHTMLOptions(HTMLOptions& rec)
{
    rec = HTMLOptions{};
    rec.extension = 2;
    rec.browser = 1;
    rec.backColor = {65535, 65535, 65535};
    rec.textColor = {0, 0, 0};
    rec.linkColor = {0, 0, 65535};
    rec.visitedColor = {65535, 0, 65535};
    rec.rows = 5;
    rec.columns = 5;
    rec.thumbWidth = 128;
    rec.thumbHeight = 96;
    rec.quality = 3;
    rec.embedMovies = true;
    rec.showInfo = true;
    rec.showName = true;
    rec.openInBrowser = true;
}

namespace {

// The eleven strings in stored order with their offsets.
template <typename Record, typename Fn>
void ForEachXMLName(Record& r, Fn&& fn)
{
    // The two 64-byte strings are passed on their own because they are of another type than the
    // nine Str31 fields, and the list below can hold pointers of one type only. For the same
    // reason fn has to be generic.
    fn(r.rootName, 0);
    fn(r.comment, 64);
    // The nine short strings follow at steps of 32 bytes: slideName at 128, fileName at 160, and
    // so on to description at 384, which ends at 416, the stored size. Reordering the list would
    // change the stored format and also which default name goes to which field.
    std::size_t at = 128;
    for (auto* s : {&r.slideName, &r.fileName, &r.fileType, &r.fileSize, &r.fileDate, &r.width,
                    &r.height, &r.caption, &r.description}) {
        fn(*s, at);
        at += Str31::kFieldSize;
    }
}

} // namespace

std::array<UInt8, XMLOptions::kStoredSize> XMLOptions::Store() const
{
    std::array<UInt8, kStoredSize> bytes{};
    ForEachXMLName(*this, [&](const auto& s, std::size_t at) { s.StoreTo(bytes.data() + at); });
    return bytes;
}

XMLOptions XMLOptions::Load(std::span<const UInt8> stored, const XMLOptions& d)
{
    if (!SizeMatches(stored, kStoredSize))
        return d;
    // Unlike the other records this one starts as a copy of the defaults, because the walk below
    // has only the field itself at hand: s is both the fallback handed to GetString and the place
    // for the result.
    XMLOptions r = d;
    ForEachXMLName(r, [&](auto& s, std::size_t at) { s = GetString(stored.data(), at, s); });
    return r;
}

// Names are matched to fields by position in the order of ForEachXMLName. With nine names, caption
// and description stay empty; names beyond the eleventh are ignored.
void InitXMLOptions(XMLOptions& rec, std::span<const Str255> names)
{
    rec = XMLOptions{};
    std::size_t i = 0;
    ForEachXMLName(rec, [&](auto& s, std::size_t) {
        if (i < names.size())
            s.Assign(names[i].Bytes());
        // Counts fields, not assignments, so it advances even when the names have run out.
        ++i;
    });
}

std::array<UInt8, JPEGOptions::kStoredSize> JPEGOptions::Store() const
{
    // Byte 101, the last one, is not written below and stays zero.
    std::array<UInt8, kStoredSize> bytes{};
    UInt8* out = bytes.data();
    PutBytes(out, 0, reserved);
    PutColor(out, 64, backColor);
    PutColor(out, 70, cellColor);
    PutColor(out, 76, frameColor);
    PutColor(out, 82, textColor);
    Put16(out, 88, UInt16(sheetWidth));
    Put16(out, 90, UInt16(sheetHeight));
    Put16(out, 92, UInt16(thumbWidth));
    Put16(out, 94, UInt16(thumbHeight));
    out[96] = UInt8(quality);
    out[97] = showInfo;
    out[98] = showName;
    out[99] = showSize;
    out[100] = showDimensions;
    return bytes;
}

// The offsets resemble those of the HTML record but are not the same: the flags start at 97 with
// showInfo, where the HTML image has embedMovies. Lines cannot be copied between the two without
// checking them.
JPEGOptions JPEGOptions::Load(std::span<const UInt8> stored, const JPEGOptions& d)
{
    if (!SizeMatches(stored, kStoredSize))
        return d;
    const UInt8* in = stored.data();
    JPEGOptions r;
    r.reserved = GetBytes<64>(in, 0);
    r.backColor = GetColor(in, 64);
    r.cellColor = GetColor(in, 70);
    r.frameColor = GetColor(in, 76);
    r.textColor = GetColor(in, 82);
    // The sheet may be up to 8192 on a side, a thumbnail only 2048. The two are checked
    // independently, so a thumbnail larger than its sheet passes.
    r.sheetWidth = GetS16In(in, 88, 1, kMaxPictureSide, d.sheetWidth);
    r.sheetHeight = GetS16In(in, 90, 1, kMaxPictureSide, d.sheetHeight);
    r.thumbWidth = GetS16In(in, 92, 1, kMaxThumbSide, d.thumbWidth);
    r.thumbHeight = GetS16In(in, 94, 1, kMaxThumbSide, d.thumbHeight);
    r.quality = GetQuality(in, 96, d.quality);
    r.showInfo = GetBool(in, 97, d.showInfo);
    r.showName = GetBool(in, 98, d.showName);
    r.showSize = GetBool(in, 99, d.showSize);
    r.showDimensions = GetBool(in, 100, d.showDimensions);
    return r;
}

void InitXMLOptions(XMLOptions& rec)
{
    // Fetches items 11 to 21 of the list, one for each field, then leaves the assignment to the
    // overload that takes names.
    std::array<Str255, XMLOptions::kNameCount> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        GetIndString(names[i], XMLOptions::kDefaultsListID, SInt16(XMLOptions::kFirstDefaultItem + i));
    InitXMLOptions(rec, names);
}

// showSize and showDimensions stay off and the reserved bytes zero, as the fresh record leaves
// them.
void InitJPEGOptions(JPEGOptions& rec)
{
    rec = JPEGOptions{};
    rec.backColor = {65535, 65535, 65535};
    rec.cellColor = {65535, 65535, 65535};
    rec.frameColor = {0, 0, 0};
    rec.textColor = {0, 0, 0};
    rec.sheetWidth = 640;
    rec.sheetHeight = 480;
    rec.thumbWidth = 128;
    rec.thumbHeight = 96;
    rec.quality = 3;
    rec.showInfo = true;
    rec.showName = true;
}

namespace {

constexpr UInt32 kMaxSpatialQuality = 0x400;  // lossless

// The depths above 32 are QuickTime's greyscale ones, 32 plus the bits per pixel: 34, 36 and 40
// stand for 2, 4 and 8 bits.
bool IsPixelDepth(SInt16 depth)
{
    for (SInt16 d : {1, 2, 4, 8, 16, 24, 32, 34, 36, 40})
        if (d == depth)
            return true;
    return false;
}

} // namespace

// The nested spatial settings are laid flat from byte 12 on. The depth takes only two bytes, so
// the quality follows at 22 and ends the image at 26 with no pad.
std::array<UInt8, MovieOptions::kStoredSize> MovieOptions::Store() const
{
    std::array<UInt8, kStoredSize> bytes{};
    UInt8* out = bytes.data();
    out[0] = UInt8(sizeMode);
    out[1] = UInt8(fitMode);
    out[2] = UInt8(slideSeconds);
    out[3] = UInt8(transSeconds);
    out[4] = UInt8(framesPerSecond);
    out[5] = useShowTimings;
    Put16(out, 6, UInt16(reserved));
    Put16(out, 8, UInt16(width));
    Put16(out, 10, UInt16(height));
    Put32(out, 12, spatial.codecType);
    Put32(out, 16, spatial.codec);
    Put16(out, 20, UInt16(spatial.depth));
    Put32(out, 22, spatial.spatialQuality);
    return bytes;
}

MovieOptions MovieOptions::Load(std::span<const UInt8> stored, const MovieOptions& d)
{
    if (!SizeMatches(stored, kStoredSize))
        return d;
    const UInt8* in = stored.data();
    MovieOptions r;
    r.sizeMode = GetS8In(in, 0, 1, 2, d.sizeMode);
    r.fitMode = GetS8In(in, 1, 1, 3, d.fitMode);
    // With 127 as the upper bound of a signed byte, only 0 and the negative values are refused.
    r.slideSeconds = GetS8In(in, 2, 1, 127, d.slideSeconds);
    // A transition of 0 seconds counts as one.
    r.transSeconds = GetS8In(in, 3, 0, 127, d.transSeconds);
    r.framesPerSecond = GetS8In(in, 4, 1, kMaxFramesPerSecond, d.framesPerSecond);
    r.useShowTimings = GetBool(in, 5, d.useShowTimings);
    r.reserved = SInt16(Get16(in, 6));
    r.width = GetS16In(in, 8, 1, kMaxPictureSide, d.width);
    r.height = GetS16In(in, 10, 1, kMaxPictureSide, d.height);
    // Zero means no codec type and takes the default. The codec field after it is kept as stored,
    // whatever its value, even when the type beside it was replaced.
    const OSType codecType = Get32(in, 12);
    r.spatial.codecType = codecType != 0 ? codecType : d.spatial.codecType;
    r.spatial.codec = Get32(in, 16);
    const SInt16 depth = SInt16(Get16(in, 20));
    r.spatial.depth = IsPixelDepth(depth) ? depth : d.spatial.depth;
    // Read as unsigned, so one upper bound is enough: a value with the top bit set is simply too
    // large.
    const UInt32 quality = Get32(in, 22);
    r.spatial.spatialQuality = quality <= kMaxSpatialQuality ? quality : d.spatial.spatialQuality;
    return r;
}

void InitMovieOptions(MovieOptions& rec)
{
    rec = MovieOptions{};
    rec.sizeMode = 1;
    rec.fitMode = 2;
    rec.slideSeconds = 1;
    rec.transSeconds = 1;
    rec.framesPerSecond = 24;
    rec.width = 300;
    rec.height = 200;
    // In member order: codec type, codec, depth and spatial quality. The depth and quality must
    // pass the checks in Load, or these defaults would not survive being stored and read back; 16
    // is a listed depth and 512 is below 0x400.
    rec.spatial = {'rpza', 0, 16, 512};
}

std::array<UInt8, HandoutOptions::kStoredSize> HandoutOptions::Store() const
{
    std::array<UInt8, kStoredSize> bytes{};
    UInt8* out = bytes.data();
    out[0] = UInt8(layout);
    out[1] = UInt8(rows);
    out[2] = UInt8(columns);
    out[3] = UInt8(order);
    out[4] = noteLines;
    out[5] = fileInfo;
    out[6] = backColor;
    out[7] = masterSlide;
    PutBytes(out, 8, reserved);
    return bytes;
}

HandoutOptions HandoutOptions::Load(std::span<const UInt8> stored, const HandoutOptions& d)
{
    if (!SizeMatches(stored, kStoredSize))
        return d;
    const UInt8* in = stored.data();
    HandoutOptions r;
    r.layout = GetS8In(in, 0, 1, 3, d.layout);
    // Zero is accepted for rows and columns here, although InitHandoutOptions starts both at 1, so
    // users of the record must be ready for a 0.
    r.rows = GetS8In(in, 1, 0, kMaxRowsOrColumns, d.rows);
    r.columns = GetS8In(in, 2, 0, kMaxRowsOrColumns, d.columns);
    r.order = GetS8In(in, 3, 1, 2, d.order);
    r.noteLines = GetBool(in, 4, d.noteLines);
    r.fileInfo = GetBool(in, 5, d.fileInfo);
    // Files of older versions may hold other values here: they mean "on".
    r.backColor = GetBool(in, 6, true);
    r.masterSlide = GetBool(in, 7, true);
    r.reserved = GetBytes<48>(in, 8);
    return r;
}

// fileInfo is the one flag left off.
void InitHandoutOptions(HandoutOptions& rec)
{
    rec = HandoutOptions{};
    rec.layout = 1;
    rec.rows = 1;
    rec.columns = 1;
    rec.order = 1;
    rec.noteLines = true;
    rec.backColor = true;
    rec.masterSlide = true;
}

std::array<UInt8, EncapOptions::kStoredSize> EncapOptions::Store() const
{
    std::array<UInt8, kStoredSize> bytes{};
    UInt8* out = bytes.data();
    out[0] = copyMovies;
    out[1] = copyAudio;
    out[2] = copyPlugIns;
    out[3] = UInt8(player);
    PutBytes(out, 4, reserved);
    return bytes;
}

EncapOptions EncapOptions::Load(std::span<const UInt8> stored, const EncapOptions& d)
{
    if (!SizeMatches(stored, kStoredSize))
        return d;
    const UInt8* in = stored.data();
    EncapOptions r;
    r.copyMovies = GetBool(in, 0, d.copyMovies);
    r.copyAudio = GetBool(in, 1, d.copyAudio);
    r.copyPlugIns = GetBool(in, 2, d.copyPlugIns);
    // Here 0 is a real choice, so the range starts at 0.
    r.player = GetS8In(in, 3, 0, 1, d.player);
    r.reserved = GetBytes<36>(in, 4);
    return r;
}

// The player stays 0, the classic one, from the fresh record.
void InitEncapOptions(EncapOptions& rec)
{
    rec = EncapOptions{};
    rec.copyMovies = true;
    rec.copyAudio = true;
    rec.copyPlugIns = true;
}

std::array<UInt8, MiscPrefRec::kStoredSize> MiscPrefRec::Store() const
{
    // Bytes 26 and 27 are a gap between reserved25 and reserved28: they are written as zero and
    // Load does not read them.
    std::array<UInt8, kStoredSize> bytes{};
    UInt8* out = bytes.data();
    out[0] = startShowOnOpen;
    out[1] = loopShow;
    out[2] = savePreview;
    out[3] = showSlideNumber;
    PutColor(out, 4, linkColor);
    PutColor(out, 10, currentLinkColor);
    PutColor(out, 16, handleColor);
    out[22] = randomOrder;
    out[23] = showController;
    out[24] = keepDrawing;
    out[25] = reserved25;
    PutBytes(out, 28, reserved28);
    return bytes;
}

MiscPrefRec MiscPrefRec::Load(std::span<const UInt8> stored, const MiscPrefRec& d)
{
    if (!SizeMatches(stored, kStoredSize))
        return d;
    const UInt8* in = stored.data();
    MiscPrefRec r;
    r.startShowOnOpen = GetBool(in, 0, d.startShowOnOpen);
    r.loopShow = GetBool(in, 1, d.loopShow);
    r.savePreview = GetBool(in, 2, d.savePreview);
    r.showSlideNumber = GetBool(in, 3, d.showSlideNumber);
    r.linkColor = GetColor(in, 4);
    r.currentLinkColor = GetColor(in, 10);
    r.handleColor = GetColor(in, 16);
    r.randomOrder = GetBool(in, 22, d.randomOrder);
    r.showController = GetBool(in, 23, d.showController);
    r.keepDrawing = GetBool(in, 24, d.keepDrawing);
    // The reserved bytes pass through unchecked, so a value found in the image is written back
    // unchanged by the next Store.
    r.reserved25 = in[25];
    r.reserved28 = GetBytes<32>(in, 28);
    return r;
}

// Only the colours need setting; the flags all start off through the fresh record.
void InitPrefs(MiscPrefRec& rec)
{
    rec = MiscPrefRec{};
    rec.linkColor = kDefaultLinkColor;
    rec.currentLinkColor = kDefaultCurrentLinkColor;
    rec.handleColor = kDefaultLinkHandleColor;
}

std::array<UInt8, WinPosRec::kStoredSize> WinPosRec::Store() const
{
    std::array<UInt8, kStoredSize> bytes{};
    PutRect(bytes.data(), 0, bounds);
    bytes[8] = visible;
    PutBytes(bytes.data(), 9, extra);
    return bytes;
}

WinPosRec WinPosRec::Load(std::span<const UInt8> stored, const WinPosRec& d)
{
    if (!SizeMatches(stored, kStoredSize))
        return d;
    const UInt8* in = stored.data();
    WinPosRec r;
    // Equal edges pass the test below, so the empty rectangle that stands for no saved position is
    // read back as it is. When the test fails, the bounds in d are not used either, unlike the
    // other refused fields.
    const Rect bounds = GetRect(in, 0);
    // A turned-over rectangle is no position: the palette's owner places it.
    if (bounds.bottom >= bounds.top && bounds.right >= bounds.left)
        r.bounds = bounds;
    r.visible = GetBool(in, 8, d.visible);
    r.extra = GetBytes<3>(in, 9);
    return r;
}

void InitWinPos(WinPosRec& rec, Boolean visible)
{
    rec = WinPosRec{};
    rec.visible = visible;
}

// Ownership passes to the entry: the block's contents are moved into alias and the emptied handle
// is disposed of, so the caller must not use it again. A null handle just leaves the entry without
// an alias. Never pass the entry's own GetAlias() result, since the reset would destroy that block
// before the move.
void MyRecentSets::AdoptAlias(AliasHandle handle)
{
    alias.reset();
    if (handle != nullptr) {
        alias.emplace(std::move(*handle));
        DisposeHandle(handle);
    }
}

std::array<UInt8, MyRecentSets::kStoredSize> MyRecentSets::Store() const
{
    // The alias field, bytes 74 to 77, is not written below and so stays zero even when the entry
    // owns an alias.
    std::array<UInt8, kStoredSize> bytes{};
    UInt8* out = bytes.data();
    StoreFSSpec(spec, out);
    Put16(out, 70, UInt16(slideCount));
    Put16(out, 72, UInt16(reserved72));
    PutBytes(out, 78, reserved78);
    return bytes;
}

std::optional<MyRecentSets> MyRecentSets::Load(std::span<const UInt8> stored)
{
    constexpr std::size_t kNameAt = 6;
    // The size is tested first, so the name's length byte is read only from a full image. It sits
    // at 6, after the two-byte volume number and four-byte directory ID of the file spec. An
    // overlong name rejects the whole entry, as no default could stand in for a file.
    if (!SizeMatches(stored, kStoredSize) || stored[kNameAt] > Str63::kMaxLength)
        return std::nullopt;
    const UInt8* in = stored.data();
    MyRecentSets r;
    r.spec = LoadFSSpec(in);
    // A negative count becomes 0 rather than costing the entry: a stored -1 loads as 0.
    r.slideCount = std::max<SInt16>(SInt16(Get16(in, 70)), 0);
    r.reserved72 = SInt16(Get16(in, 72));
    r.reserved78 = GetBytes<12>(in, 78);
    return r;
}
