// The preview cache of a picture file: its thumbnail and the facts about its picture, kept in
// the file's resource fork ('pnot' 0, the 'PICT' it names, 'COSL' 0) so that a slide made
// again from the untouched file needs no decoding.
#include "engine/CImageMedia.h"

#include "engine/PreviewInfoRec.h"
#include "files/Files.h"
#include "media/ImagePrefetch.h"
#include "resources/Resources.h"
#include "toolbox/ByteOrder.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

namespace {

constexpr ResType kPreviewType = 'pnot';
constexpr ResType kPictureType = 'PICT';
constexpr ResType kInfoType = 'COSL';
constexpr ResIDT kPreviewID = 0;
constexpr ResIDT kInfoID = 0;

// Bytes 2..9 of PICT data hold its frame.
constexpr std::size_t kPictFrameOffset = 2;

std::span<const UInt8> BytesOf(Handle h)
{
    return h ? std::span<const UInt8>(h->bytes) : std::span<const UInt8>();
}

// Releases a resource handle that is still owned by its file.
void Release(Handle h)
{
    if (h)
        ReleaseResource(h);
}

void RemoveAndDispose(Handle h)
{
    if (!h)
        return;
    RemoveResource(h);
    if (ResError() == noErr)
        DisposeHandle(h);
}

// Adds a block as a resource of the current file; false when it could not be added.
bool AddHandle(UniqueHandle h, ResType type, ResIDT id)
{
    if (!h)
        return false;
    AddResource(h.get(), type, id, Str255());
    if (ResError() != noErr)
        return false;
    h.release(); // the file owns it now
    return true;
}

bool AddBytes(std::span<const UInt8> bytes, ResType type, ResIDT id)
{
    UniqueHandle h = NewUniqueHandle(Size(bytes.size()));
    if (h)
        std::copy(bytes.begin(), bytes.end(), h->bytes.begin());
    return AddHandle(std::move(h), type, id);
}

} // namespace

Boolean CImageMedia::OpenResFork(SInt8 permission, Boolean create)
{
    if (mTextOnly)
        return false;
    SInt16 refNum = FSpOpenResFile(mFile, permission);
    const OSErr err = ResError();
    // Only an existing file gets a new fork; a vanished one is not made again.
    if (refNum == -1 && create && (err == fnfErr || err == eofErr) && FSpExists(mFile)) {
        FInfo info;
        if (FSpGetFInfo(mFile, info) == noErr) {
            FSpCreateResFile(mFile, info.fdCreator, info.fdType, smSystemScript);
            refNum = FSpOpenResFile(mFile, permission);
        }
    }
    if (refNum == -1)
        return false;
    mResFile = refNum;
    UseResFile(refNum);
    return true;
}

void CImageMedia::CloseResFork(Boolean update)
{
    if (mResFile != 0) {
        if (update)
            UpdateResFile(mResFile);
        CloseResFile(mResFile);
        mResFile = 0;
    }
    UseAppResFile();
}

Boolean CImageMedia::CheckModifiedDate(UInt32 date) const
{
    return date == mDate;
}

Boolean CImageMedia::CheckTransformation(const TransStatus& t) const
{
    return t.flipHorizontal == mTransform.flipHorizontal && t.flipVertical == mTransform.flipVertical
        && t.rotation == mTransform.rotation;
}

// The cached picture, handed to the worker threads, and what the slide takes with it.
struct CImageMedia::PendingPreview {
    UInt64 ticket = 0;
    Rect thumbnailRect;
    Rect posterRect;
    Fixed resolution = 0;
    SInt32 depth = 0;

    PendingPreview() = default;
    PendingPreview(const PendingPreview&) = delete;
    PendingPreview& operator=(const PendingPreview&) = delete;
    ~PendingPreview()
    {
        if (ticket != 0)
            ImagePrefetch::ForgetPicture(ticket);
    }
};

void CImageMedia::PendingPreviewDeleter::operator()(PendingPreview* pending) const
{
    delete pending;
}

Boolean CImageMedia::ReadPreviewCache()
{
    if (!OpenResFork(fsRdPerm, false))
        return false;
    const Handle previewHandle = Get1Resource(kPreviewType, kPreviewID);
    const Handle infoHandle = Get1Resource(kInfoType, kInfoID);
    const auto preview = PreviewResource::Load(BytesOf(previewHandle));
    const auto info = PreviewInfoRec::Load(BytesOf(infoHandle));
    const Boolean taken = preview && info && CheckModifiedDate(info->fileDate)
        && CheckTransformation(info->transform) && info->PlausiblePosterRect()
        && BeginCachedThumbnail(preview->resID, *info);
    Release(previewHandle);
    Release(infoHandle);
    CloseResFork(false);
    return taken;
}

// The cached picture is taken when its size is the one the record's poster rect gives;
// anything else is a cache that cannot be trusted. It is decoded on the worker threads.
Boolean CImageMedia::BeginCachedThumbnail(SInt16 pictID, const PreviewInfoRec& info)
{
    Rect expected;
    CalcFitInRect(info.posterRect, expected, kThumbnailWidth, kThumbnailHeight);
    const Handle pictHandle = Get1Resource(kPictureType, pictID);
    const std::span<const UInt8> bytes = BytesOf(pictHandle);
    Boolean fits = false;
    if (bytes.size() >= kPictFrameOffset + 8) {
        const Rect stored = LoadRect(bytes.data() + kPictFrameOffset);
        fits = stored.Width() == expected.right && stored.Height() == expected.bottom;
    }
    if (!fits) {
        Release(pictHandle);
        return false;
    }
    // Detached from the file, the picture's bytes go to the workers as they are.
    DetachResource(pictHandle);
    if (ResError() != noErr) {
        Release(pictHandle);
        return false;
    }
    const UniqueHandle picture(pictHandle);
    std::unique_ptr<PendingPreview, PendingPreviewDeleter> pending(new PendingPreview);
    pending->thumbnailRect = expected;
    pending->posterRect = info.posterRect;
    pending->resolution = info.resolution;
    pending->depth = info.depth;
    pending->ticket = ImagePrefetch::PrefetchPicture(std::move(picture->bytes));
    mPendingPreview = std::move(pending);
    return true;
}

Boolean CImageMedia::FinishThumbnailFromCache()
{
    const auto pending = std::move(mPendingPreview);
    if (!pending)
        return false;
    UniquePicture thumb(ImagePrefetch::TakePicture(std::exchange(pending->ticket, 0)));
    const Rect& expected = pending->thumbnailRect;
    if (!thumb || thumb->picFrame.Width() != expected.right || thumb->picFrame.Height() != expected.bottom)
        return false;
    KeepThumbnail(thumb.release());
    mThumbnailRect = expected;
    mPosterRect = pending->posterRect;
    mImageDesc.hRes = pending->resolution;
    mImageDesc.vRes = pending->resolution;
    mImageDesc.depth = static_cast<SInt16>(pending->depth & 0xFFFF);
    mUnsupported = false;
    return true;
}

// Writing the cache puts the recorded date back on the file, which is only right while the
// file is still the one the slide was made from: same date and same data length.
Boolean CImageMedia::FileUnchangedSinceMade() const
{
    CInfoPBRec pb;
    return mDataLength >= 0 && FSpGetCatInfo(mFile, pb) == noErr && pb.ioFlMdDat == mDate
        && pb.ioFlLgLen == mDataLength;
}

void CImageMedia::SavePreviewInfo()
{
    if (mTextOnly || !FileUnchangedSinceMade())
        return;
    if (!OpenResFork(fsRdWrPerm, true))
        return;
    RemoveOldPreview();
    AddPreviewResources();
    CloseResFork(true);
    SetFileModifiedDate(mFile, mDate);
}

void CImageMedia::RemoveOldPreview()
{
    if (const Handle previewHandle = Get1Resource(kPreviewType, kPreviewID)) {
        if (const auto preview = PreviewResource::Load(BytesOf(previewHandle)))
            RemoveAndDispose(Get1Resource(kPictureType, preview->resID));
        RemoveAndDispose(previewHandle);
    }
    RemoveAndDispose(Get1Resource(kInfoType, kInfoID));
}

void CImageMedia::AddPreviewResources()
{
    PreviewInfoRec info;
    info.posterRect = mPosterRect;
    info.fileDate = mDate;
    info.fileSize = static_cast<SInt32>(std::clamp<SInt64>(mSize, 0, std::numeric_limits<SInt32>::max()));
    info.fileType = mType;
    info.resolution = std::max(mImageDesc.hRes, mImageDesc.vRes);
    info.depth = mImageDesc.depth;
    info.transform = mTransform;
    AddBytes(info.Store(), kInfoType, kInfoID);

    PreviewResource preview;
    preview.modDate = mDate;
    preview.resID = UniqueID(kPictureType);
    AddBytes(preview.Store(), kPreviewType, kPreviewID);

    // Without a picture the file keeps the record but no preview.
    if (!AddHandle(mThumbnail ? PictureToHandle(mThumbnail.get()) : nullptr, kPictureType, preview.resID))
        RemoveAndDispose(Get1Resource(kPreviewType, kPreviewID));
}

OSErr CImageMedia::SetFileModifiedDate(const FSSpec& file, UInt32 date)
{
    CInfoPBRec pb;
    if (const OSErr err = FSpGetCatInfo(file, pb); err != noErr)
        return err;
    pb.ioFlMdDat = date;
    return PBSetCatInfoSync(pb);
}
