/*
 * Holds one slide's settings, changes them at the user's request, and moves them between memory
 * and the slide's entry in a set file. An entry is a fixed big record followed by up to five
 * sub-records, in the order transition, text layer, links, caption block, Chromatone set; byte
 * counts and flags in the record tell which follow and how long they are. Saving fills the record
 * first and then streams the sub-records. Reading checks the counts against the bytes left, finds
 * the picture file through the shared application object, and only then takes the contents. The
 * constructors read the file's description before they set the defaults.
 */
#include "engine/CImageMedia.h"

#include "engine/CEngineHost.h"
#include "engine/CChromatone.h"
#include "engine/CFiler.h"
#include "engine/CTransPlugInManager.h"
#include "engine/ShowOptions.h"
#include "files/Files.h"
#include "files/TypeMapping.h"
#include "streams/LStream.h"
#include "toolbox/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// While this is null, a plug-in transition cannot be made and reading a file slide reports its
// file as not found; text-only slides can still be read.
CEngineHost* CImageMedia::sApp = nullptr;

namespace {

// Offsets of the slide record.
enum : std::size_t {
    kOffFile = 0,
    kOffTransBytes = 72,
    // The transition, text, link and Chromatone counts are lengths in bytes, not numbers of items.
    // The Chromatone count is a 16-bit field, the other three are 32-bit.
    kOffTextBytes = 76,
    kOffPlayTransSnd = 80,
    kOffLoopMovie = 81,
    kOffShowController = 82,
    kOffCustomTiming = 83,
    kOffTransSndName = 84,
    kOffPlayAudio = 148,
    kOffChromatoneMode = 149,
    kOffAudioFile = 152,
    kOffUseBackColor = 222,
    kOffUseMaster = 223,
    kOffTextOnly = 224,
    kOffCaptionBlock = 225,
    kOffBackColor = 226,
    kOffLinkBytes = 236,
    kOffTimeType = 240,
    kOffDuration = 242,
    kOffTransform = 244,
    kOffChromatoneBytes = 248,
    // The score begins at 252, exactly where the older, shorter record ends, so all the other
    // offsets hold for both record sizes.
    kOffScore = 252,
};

// The one mode in which the Chromatone set is written after the record, and the highest mode that
// reading accepts.
constexpr SInt8 kChromatoneOn = 2;

template <std::size_t N>
void WriteRecord(LStream& stream, const std::array<UInt8, N>& bytes)
{
    stream.WriteBlock(bytes.data(), SInt32(N));
}

// Negative when the marker stands beyond the end, which the callers' comparisons treat as too
// little data.
SInt64 BytesLeft(const LStream& stream)
{
    return stream.GetLength() - stream.GetMarker();
}

} // namespace

// The sub-record counts of a slide record, checked against the record's rules.
struct CImageMedia::SubRecordCounts {
    SInt32 trans = 0;
    SInt32 text = 0;
    SInt32 links = 0;
    SInt32 caption = 0;
    SInt32 chromatone = 0;

    // The caption block has no count of its own: a nonzero flag stands for its fixed 320 bytes. A
    // negative Chromatone count is taken as 0, so it does not make the record invalid.
    explicit SubRecordCounts(const UInt8* rec)
        : trans(LoadS32(rec + kOffTransBytes))
        , text(LoadS32(rec + kOffTextBytes))
        , links(LoadS32(rec + kOffLinkBytes))
        , caption(rec[kOffCaptionBlock] != 0 ? SInt32(kCaptionBlockSize) : 0)
        , chromatone(std::max<SInt32>(LoadS16(rec + kOffChromatoneBytes), 0))
    {
    }

    // Caption and chromatone need no test here, because the constructor cannot make them negative.
    bool Valid() const { return trans >= 0 && text >= 0 && links >= 0; }
    // Added up in 64 bits: two counts of 2,000,000,000 would already overflow a 32-bit sum and
    // could then pass the check against the bytes left.
    SInt64 Total() const { return SInt64(trans) + text + links + caption + chromatone; }
};

// The two flags are set after InitMore, which clears both; set earlier, they would be lost.
CImageMedia::CImageMedia(Boolean textOnly)
{
    InitMore();
    mTextOnly = textOnly;
    if (textOnly)
        mUseMasterSlide = true;
}

CImageMedia::CImageMedia(const FSSpec& file)
    : CImageMedia(file, ThumbnailLater{})
{
    mUnsupported = !BuildPosterAndThumbnail();
}

// The type starts at 0 instead of the text-only type, so that TypeFromName still tries the file
// name when the file's information cannot be read. InitMore may run last because it leaves the
// file, type, date and size alone.
CImageMedia::CImageMedia(const FSSpec& file, ThumbnailLater)
    : mFile(file)
    , mType(0)
    , mUnsupported(true)
{
    ReadFileInfo();
    TypeFromName();
    InitMore();
}

CImageMedia::CImageMedia(const MyFileInfo& described, ThumbnailLater)
    : mFile(described.spec)
    , mType(0)
    , mUnsupported(true)
{
    // A scan's lengths are cut at its fields' limit: a file that long is looked at again.
    constexpr SInt32 kCut = std::numeric_limits<SInt32>::max();
    // Negative lengths are raised to 0 before the unsigned conversion; -1 would otherwise become
    // 4294967295, which TakeFileInfo takes for a length that was cut.
    if (described.dataForkLength < kCut && described.resourceForkLength < kCut)
        TakeFileInfo(described.fileType, described.modificationDate, UInt32(std::max(described.dataForkLength, 0)),
                     UInt32(std::max(described.resourceForkLength, 0)));
    else
        ReadFileInfo();
    TypeFromName();
    InitMore();
}

// A type the file itself carries wins; the name is consulted only when there is none. If the name
// maps to nothing, the type stays 0.
void CImageMedia::TypeFromName()
{
    if (mType != 0)
        return;
    OSType type = 0;
    OSType creator = 0;
    if (ICMapFilename(Str255(mFile.name), type, creator) == noErr)
        mType = type;
}

void CImageMedia::ReadFileInfo()
{
    OSType type = 0;
    UInt32 date = 0;
    UInt32 dataLength = 0;
    UInt32 resourceLength = 0;
    // Cleared before the query, so that a failed one does not leave lengths from an earlier
    // reading. Type, date and size keep their values on failure.
    mForkLengths.reset();
    if (CFiler::GetFileInfo(&mFile, &type, nullptr, nullptr, &date, &dataLength, &resourceLength) == noErr)
        TakeFileInfo(type, date, dataLength, resourceLength);
}

void CImageMedia::TakeFileInfo(OSType type, UInt32 date, UInt32 dataLength, UInt32 resourceLength)
{
    mType = type;
    mDate = date;
    // Widened before adding: forks of 3,000,000,000 and 2,000,000,000 bytes give 5,000,000,000,
    // which 32 bits cannot hold.
    mSize = SInt64(dataLength) + resourceLength;
    // Lengths at the field's limit may have been cut: they are read again when needed.
    if (dataLength < std::numeric_limits<UInt32>::max() && resourceLength < std::numeric_limits<UInt32>::max())
        mForkLengths = ForkLengths{dataLength, resourceLength};
}

// Resets the user's settings, but not what describes the file (specification, type, date, size)
// nor the thumbnail. Called from a constructor, it runs this class's version even if a derived
// class overrides it.
void CImageMedia::InitMore()
{
    mTrans.reset();
    mTextLayer.reset();
    mLinks.clear();
    mPlayTransSnd = false;
    mTransSndName = Str63();
    mPlayAudioFile = false;
    mAudioFile = FSSpec();
    mAudioFileMissing = false;
    mUseBackColor = false;
    mUseMasterSlide = false;
    mBackColor = RGBColor{0, 0, 0};
    mLoopMovie = false;
    mShowMovieController = false;
    mCustomTiming = false;
    mTimeType = 1;
    mTimeDuration = 5;
    mTextOnly = false;
    mCaption = Str63();
    mDescription = Str255();
    mPosterRect = Rect{};
    mThumbnailRect = Rect{};
    mTransform = TransStatus{};
    mChromatoneMode = 0;
    CChromatone::InitChromatoneSet(mChromatoneSet);
    mScore = ScoreRec{};
}

void CImageMedia::SetImageCaption(const Str255& caption)
{
    mCaption.Assign(caption.Bytes());
}

Boolean CImageMedia::IsMovie() const
{
    return IsMovieType(mType);
}

Boolean CImageMedia::IsMovieType(OSType type)
{
    return type == 'MooV' || type == 'MPEG' || type == 'VfW ' || type == 'dvc!';
}

// Setting the switch or the file ends the "missing" state, since from then on the values are the
// user's choice and no longer a leftover of the set file.
void CImageMedia::SetPlayAudioFile(Boolean play)
{
    mPlayAudioFile = play;
    mAudioFileMissing = false;
}

void CImageMedia::SetAudioFile(const FSSpec& file)
{
    mAudioFile = file;
    mAudioFileMissing = false;
}

void CImageMedia::ForgetMissingAudioFile()
{
    if (!mAudioFileMissing)
        return;
    mAudioFile = FSSpec();
    mPlayAudioFile = false;
    mAudioFileMissing = false;
}

void CImageMedia::SoundApply(Boolean play, const Str255& name)
{
    mPlayTransSnd = play;
    mTransSndName.Assign(name.Bytes());
}

// Rotation counts quarter turns from -3 to 3, and a fourth turn in one direction comes back to 0:
// 3 with 'rotr' gives 4, stored as 0, and -3 with 'rotl' gives -4, also 0. The sign is kept, so -1
// and 3 are stored as different values.
void CImageMedia::SetTransform(SInt32 code)
{
    switch (code) {
    case 'flph':
        mTransform.flipHorizontal = mTransform.flipHorizontal ? 0 : 1;
        break;
    case 'flpv':
        mTransform.flipVertical = mTransform.flipVertical ? 0 : 1;
        break;
    case 'rotl':
    case 'rotr': {
        const int turned = mTransform.rotation + (code == 'rotr' ? 1 : -1);
        mTransform.rotation = static_cast<SInt8>(turned < -3 || turned > 3 ? 0 : turned);
        break;
    }
    default:
        break;
    }
}

// Returns true in every case, even when the plug-in cannot be made and the slide ends up without a
// transition; callers that need to know must look at GetTrans.
Boolean CImageMedia::TransApply(const ImageTransData& entry)
{
    if (!mTrans)
        mTrans = std::make_unique<CImageTrans>();
    MyEffectParamsRec& p = mTrans->GetParamsRec();
    p.type = entry.type;
    p.percentStart = entry.Word(40);
    p.percentEnd = entry.Word(44);

    if (entry.type != kEffectPlugIn) {
        // The transition object is reused, so a plug-in from an earlier choice has to be removed
        // here.
        mTrans->SetPlugIn(nullptr);
        if (IsSMPTEEffect(entry.type)) {
            p.p1 = entry.Word(48);
            p.p2 = entry.Word(64);
            p.p3 = entry.Word(52);
            p.p4 = entry.Word(56);
            p.borderColor = entry.color;
            // Only the low byte is kept: 260 would become 4.
            p.softEdge = static_cast<UInt8>(entry.Word(60) & 0xFF);
        } else if (entry.type == kEffectImplode || entry.type == kEffectExplode) {
            p.p1 = entry.Word(64);
            p.p2 = entry.Word(68);
            p.p3 = entry.Word(72);
            p.p4 = entry.Word(76);
        } else if (entry.type == kEffectSlide) {
            p.p1 = entry.Word(64);
            p.p2 = entry.Word(68);
        }
        return true;
    }

    // For a plug-in entry, the word at 40 is the number by which the manager makes the plug-in.
    p.p1 = entry.Word(40);
    p.p2 = 0;
    CTransPlugInManager* manager = sApp ? sApp->GetTransPlugInManager() : nullptr;
    std::unique_ptr<CTransPlugIn> plugIn = manager ? manager->CreatePlugIn(UInt32(p.p1), nullptr) : nullptr;
    if (!plugIn) {
        // The parameter reference p points into this object and must not be used after the reset.
        mTrans.reset();
        return true;
    }
    // The plug-in receives a copy, so the list entry keeps its default options for the next slide.
    // This has to come before the move below, which leaves plugIn empty.
    plugIn->SetPrefData(CopyHandle(entry.defaultOptionData.get()));
    mTrans->SetPlugIn(std::move(plugIn));
    return true;
}

Boolean CImageMedia::TransClear()
{
    const Boolean had = mTrans != nullptr;
    mTrans.reset();
    return had;
}

// False when the slide has no transition. A random effect opens no dialog and counts as confirmed.
Boolean CImageMedia::TransOption()
{
    if (!mTrans)
        return false;
    const OSType type = mTrans->GetParamsRec().type;
    if (type == kEffectPlugIn)
        return mTrans->DoPlugInOption();
    if (type == kEffectRandom)
        return true;
    // The effect's parameter dialog stays open after this returns; the transition reads the
    // user's choices back when the user is done with it.
    return mTrans->QT_BeginParamsDialog() == noErr;
}

void CImageMedia::TextApply(TextLayerRec&& rec)
{
    if (!mTextLayer)
        mTextLayer = std::make_unique<CTextLayer>(sApp);
    // Asked before the record is moved away, because its contents cannot be relied on afterwards.
    const bool anyPart = rec.AnyPartEnabled();
    mTextLayer->SetData(std::move(rec));
    if (!anyPart)
        TextClear();
}

void CImageMedia::TextClear()
{
    mTextLayer.reset();
}

// Divides by the zoom scale and cuts towards zero: at scale 2.0 a coordinate of 101 gives 50.5, so
// 50. A zero, negative or non-finite scale counts as 1.0.
Point CImageMedia::ToPicture(Point pt, double scale)
{
    const double inverse = scale > 0 && std::isfinite(scale) ? 1.0 / scale : 1.0;
    return Point{ClampCoordinate(SInt64(std::trunc(pt.v * inverse))),
                 ClampCoordinate(SInt64(std::trunc(pt.h * inverse)))};
}

Boolean CImageMedia::PtInOval(Point pt, const Rect& r)
{
    // The empty test also keeps the half axes below from being 0 as divisors.
    if (EmptyRect(r) || !PtInRect(pt, r))
        return false;
    // The pixel's centre inside the ellipse inscribed in r.
    const double a = r.Width() / 2.0;
    const double b = r.Height() / 2.0;
    // In a 4 by 4 rectangle at the origin, pixel (0, 0) gives x = y = -0.75 and a sum of 1.125, so
    // it is outside; with h = 1 and v = 0 the sum is 0.0625 + 0.5625 = 0.625, inside.
    const double x = (pt.h + 0.5 - (r.left + a)) / a;
    const double y = (pt.v + 0.5 - (r.top + b)) / b;
    return x * x + y * y <= 1.0;
}

Boolean CImageMedia::FindLinkObject(Point pt, double scale, SInt32& index) const
{
    const Point p = ToPicture(pt, scale);
    // Runs from the last link to the first, so that the topmost of overlapping areas is found. The
    // index is left unchanged when nothing is hit.
    for (SInt32 i = GetLinkCount(); i >= 1; --i) {
        const ImageLinkRec& link = mLinks[std::size_t(i - 1)];
        const bool hit = PtInRect(p, link.area)
            && (link.shape == kLinkShapeRect || (link.shape == kLinkShapeOval && PtInOval(p, link.area)));
        if (hit) {
            index = i;
            return true;
        }
    }
    return false;
}

// The area is stored in picture coordinates, independent of the zoom. A new link leads to slide 1
// until it is changed, and goes on top of the others.
void CImageMedia::AddLinkObject(const Rect& area, double scale, SInt16 shape)
{
    const Point topLeft = ToPicture(Point{area.top, area.left}, scale);
    const Point bottomRight = ToPicture(Point{area.bottom, area.right}, scale);
    ImageLinkRec link;
    link.kind = kLinkKindSlide;
    link.SetTargetSlide(1);
    link.shape = shape;
    link.area = Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    mLinks.push_back(link);
}

// Links after the deleted one move down by one index, so indices held by a caller become stale. An
// index out of range does nothing.
void CImageMedia::DeleteLinkObject(SInt32 index)
{
    if (index >= 1 && index <= GetLinkCount())
        mLinks.erase(mLinks.begin() + (index - 1));
}

Boolean CImageMedia::GetLinkObject(SInt32 index, ImageLinkRec& rec) const
{
    if (index < 1 || index > GetLinkCount())
        return false;
    rec = mLinks[std::size_t(index - 1)];
    return true;
}

Boolean CImageMedia::SetLinkObject(SInt32 index, const ImageLinkRec& rec)
{
    if (index < 1 || index > GetLinkCount())
        return false;
    mLinks[std::size_t(index - 1)] = rec;
    return true;
}

void CImageMedia::Save(LStream& stream) const
{
    SaveWithFiles(stream, {});
}

void CImageMedia::SaveWithFiles(LStream& stream, const StoredFileRefs& refs) const
{
    // Zero-filled, so bytes that no field covers are written as 0.
    std::array<UInt8, kRecordSize> rec{};
    const SInt64 linkBytes = SInt64(mLinks.size()) * SInt64(ImageLinkRec::kStoredSize);

    StoreFSSpec(StoredFileRef(refs, mFile), rec.data() + kOffFile);
    // Each count must equal what SaveSubRecords writes for that part, because reading finds the
    // next part, and the next slide, by these counts.
    StoreS32(rec.data() + kOffTransBytes, mTrans ? mTrans->GetWriteSize() : 0);
    StoreS32(rec.data() + kOffTextBytes, mTextLayer ? mTextLayer->GetWriteSize() : 0);
    rec[kOffPlayTransSnd] = mPlayTransSnd;
    rec[kOffLoopMovie] = mLoopMovie;
    rec[kOffShowController] = mShowMovieController;
    rec[kOffCustomTiming] = mCustomTiming;
    mTransSndName.StoreTo(rec.data() + kOffTransSndName);
    // With refs, a sound whose file is missing is written as off; without them the raw switch is
    // written, so the sound survives another save.
    rec[kOffPlayAudio] = refs ? GetPlayAudioFile() : mPlayAudioFile;
    rec[kOffChromatoneMode] = static_cast<UInt8>(mChromatoneMode);
    StoreFSSpec(StoredFileRef(refs, mAudioFile), rec.data() + kOffAudioFile);
    rec[kOffUseBackColor] = mUseBackColor;
    rec[kOffUseMaster] = mUseMasterSlide;
    rec[kOffTextOnly] = mTextOnly;
    rec[kOffCaptionBlock] = HasCaptionBlock();
    StoreRGB(rec.data() + kOffBackColor, mBackColor);
    StoreS32(rec.data() + kOffLinkBytes, static_cast<SInt32>(std::min<SInt64>(linkBytes, std::numeric_limits<SInt32>::max())));
    StoreS16(rec.data() + kOffTimeType, mTimeType);
    StoreS16(rec.data() + kOffDuration, mTimeDuration);
    mTransform.Store(rec.data() + kOffTransform);
    // The count is nonzero under the same condition that SaveSubRecords uses to write the block;
    // the two must change together.
    StoreS16(rec.data() + kOffChromatoneBytes, mChromatoneMode == kChromatoneOn ? SInt16(ChromatoneSet::kStoredSize) : 0);
    mScore.Store(rec.data() + kOffScore);
    WriteRecord(stream, rec);
    SaveSubRecords(stream);
}

Boolean CImageMedia::HasCaptionBlock() const
{
    return !mCaption.IsEmpty() || !mDescription.IsEmpty();
}

// The order here must match ReadSubRecords, since the parts carry no tags in the stream.
void CImageMedia::SaveSubRecords(LStream& stream) const
{
    if (mTrans)
        mTrans->Save(stream);
    if (mTextLayer)
        mTextLayer->Save(stream);
    if (!mLinks.empty()) {
        std::vector<UInt8> block(mLinks.size() * ImageLinkRec::kStoredSize);
        for (std::size_t i = 0; i < mLinks.size(); ++i)
            mLinks[i].Store(block.data() + i * ImageLinkRec::kStoredSize);
        stream.WriteBlock(block.data(), SInt32(block.size()));
    }
    if (HasCaptionBlock()) {
        // Both strings go out at their full field size, even when one is empty, which keeps the
        // block at its fixed length.
        std::array<UInt8, kCaptionBlockSize> block{};
        mCaption.StoreTo(block.data());
        mDescription.StoreTo(block.data() + Str63::kFieldSize);
        WriteRecord(stream, block);
    }
    if (mChromatoneMode == kChromatoneOn) {
        std::array<UInt8, ChromatoneSet::kStoredSize> block{};
        mChromatoneSet.Store(block.data());
        WriteRecord(stream, block);
    }
}

// The result of making the thumbnail is ignored: a picture that cannot be shown does not drop the
// slide from the set.
Boolean CImageMedia::Read(LStream& stream, UInt32 version)
{
    if (ReadEntry(stream, version) != EEntry::Read)
        return false;
    if (!mTextOnly)
        BuildPosterAndThumbnail();
    return true;
}

CImageMedia::EEntry CImageMedia::ReadEntry(LStream& stream, UInt32 version)
{
    // For an older set the tail of the zeroed buffer stays 0, and the score is loaded from those
    // zeros.
    const std::size_t recordSize = version >= kSetVersionWithScore ? kRecordSize : kOldRecordSize;
    std::array<UInt8, kRecordSize> rec{};
    if (BytesLeft(stream) < SInt64(recordSize)) {
        stream.SetMarker(0, streamFrom_End);
        return EEntry::Damaged;
    }
    stream.ReadBlock(rec.data(), SInt32(recordSize));

    const SubRecordCounts counts(rec.data());
    // Checked before any sub-record is read or memory is taken for it, so that a damaged count
    // cannot lead the reading past the end of the stream.
    if (!counts.Valid() || counts.Total() > BytesLeft(stream)) {
        stream.SetMarker(0, streamFrom_End);
        return EEntry::Damaged;
    }

    const FSSpec storedAudio = LoadFSSpec(rec.data() + kOffAudioFile);
    // A text-only slide looks up no files: its audio file is kept as stored, without a search.
    if (rec[kOffTextOnly] != 0) {
        ReadSubRecords(stream, counts);
        TakeFields(rec.data());
        mAudioFile = storedAudio;
        return EEntry::Read;
    }

    const FSSpec storedFile = LoadFSSpec(rec.data() + kOffFile);
    if (!sApp || sApp->FindImageFile(storedFile, mFile) != noErr) {
        // Steps over the sub-records, so that the caller can go on with the next slide's entry.
        stream.SetMarker(counts.Total(), streamFrom_Marker);
        mFile = storedFile;
        return EEntry::FileNotFound;
    }
    ReadFileInfo();
    ReadSubRecords(stream, counts);
    // Must come before the audio lookup, which reads and may change the sound switch set here.
    TakeFields(rec.data());
    if (sApp->FindAudioFile(storedAudio, mAudioFile) != noErr) {
        mAudioFile = storedAudio;
        // A sound switched on is kept for the set file; one naming no file stays off.
        mAudioFileMissing = mPlayAudioFile && !storedAudio.name.IsEmpty();
        // Switch and missing flag are then both on or both off. With both on, GetPlayAudioFile
        // answers false while Save still writes the switch as on.
        mPlayAudioFile = mAudioFileMissing;
    }
    return EEntry::Read;
}

void CImageMedia::ReadSubRecords(LStream& stream, const SubRecordCounts& counts)
{
    // Each sub-record is read from its start and the stream then moves to its start plus
    // its count, whatever the sub-record itself says about its length.
    SInt64 start = stream.GetMarker();
    // A part shorter than its fixed record is not read at all, but still stepped over by its
    // count.
    if (counts.trans >= SInt32(MyEffectParamsRec::kStoredSize)) {
        mTrans = std::make_unique<CImageTrans>();
        mTrans->Read(stream, counts.trans);
    }
    start += counts.trans;
    stream.SetMarker(start, streamFrom_Start);

    if (counts.text >= SInt32(TextLayerRec::kStoredSize)) {
        mTextLayer = std::make_unique<CTextLayer>(sApp);
        mTextLayer->Read(stream, counts.text);
    }
    start += counts.text;
    stream.SetMarker(start, streamFrom_Start);

    // Rounded down; bytes left over after the last whole link are skipped by the marker below.
    // Links are appended, so the slide should have none before reading.
    const std::size_t linkCount = std::size_t(counts.links) / ImageLinkRec::kStoredSize;
    std::array<UInt8, ImageLinkRec::kStoredSize> link{};
    for (std::size_t i = 0; i < linkCount; ++i) {
        stream.ReadBlock(link.data(), SInt32(link.size()));
        mLinks.push_back(ImageLinkRec::Load(link.data()));
    }
    start += counts.links;
    stream.SetMarker(start, streamFrom_Start);

    if (counts.caption > 0) {
        std::array<UInt8, kCaptionBlockSize> block{};
        stream.ReadBlock(block.data(), SInt32(block.size()));
        mCaption.AssignStored(block.data(), Str63::kFieldSize);
        mDescription.AssignStored(block.data() + Str63::kFieldSize, Str255::kFieldSize);
    }
    // The marker needs no move here: the count is either 0 or the size of the block just read.
    start += counts.caption;

    if (counts.chromatone > 0) {
        std::array<UInt8, ChromatoneSet::kStoredSize> block{};
        // The buffer is first filled with the current set, so a shorter stored block replaces only
        // its beginning and the rest keeps its values. A longer block is cut to the size known
        // here.
        mChromatoneSet.Store(block.data());
        const SInt32 used = std::min<SInt32>(counts.chromatone, SInt32(block.size()));
        stream.ReadBlock(block.data(), used);
        mChromatoneSet = ChromatoneSet::Load(block.data());
        // A damaged or foreign file may hold values the player cannot use.
        CChromatone::ClampChromatoneSet(mChromatoneSet);
    }
    start += counts.chromatone;
    stream.SetMarker(start, streamFrom_Start);
}

// Takes the plain settings of the record; the files and the missing flag are left to ReadEntry,
// and values out of range are replaced by defaults.
void CImageMedia::TakeFields(const UInt8* rec)
{
    mPlayTransSnd = rec[kOffPlayTransSnd] != 0;
    mTransSndName.AssignStored(rec + kOffTransSndName, Str63::kFieldSize);
    mPlayAudioFile = rec[kOffPlayAudio] != 0;
    mUseBackColor = rec[kOffUseBackColor] != 0;
    mUseMasterSlide = rec[kOffUseMaster] != 0;
    mBackColor = LoadRGB(rec + kOffBackColor);
    mLoopMovie = rec[kOffLoopMovie] != 0;
    mShowMovieController = rec[kOffShowController] != 0;
    mCustomTiming = rec[kOffCustomTiming] != 0;
    const SInt16 timeType = LoadS16(rec + kOffTimeType);
    mTimeType = timeType >= 1 && timeType <= 3 ? timeType : 1;
    mTimeDuration = LoadS16(rec + kOffDuration);
    mTransform = TransStatus::Load(rec + kOffTransform);
    mTextOnly = rec[kOffTextOnly] != 0;
    const SInt8 mode = static_cast<SInt8>(rec[kOffChromatoneMode]);
    // The byte is read as signed: 255 becomes -1 and so mode 0, as does 3, which is above the
    // highest mode.
    mChromatoneMode = mode >= 0 && mode <= kChromatoneOn ? mode : 0;
    mScore = ScoreRec::Load(rec + kOffScore);
}
