/*
 * Draws an effect frame by frame from two named pixel sources into a port. The container bytes
 * become parameters and two source names; at each frame the names are looked up among the added
 * sources, all pictures are cut to their common size, and the renderer writes into the port's
 * pixels. A sequence is begun, given its sources and their pixels, drawn any number of times and
 * then ended. It holds plain pointers to the port and to the source pixels, so both must outlive
 * their use here, while the source records belong to the sequence and go with it.
 */
#include "effects/EffectSequence.h"

#include "effects/EffectAtoms.h"
#include "effects/QTAtomContainer.h"
#include "toolbox/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

// One picture the effect reads. The description is a copy, but data points at the caller's memory
// and is not freed here; null means that no pixels have been set.
struct EffectDataSource {
    OSType name = 0;
    SInt32 inputNumber = 0;
    ImageDescription desc;
    UInt8* data = nullptr;
    SInt32 dataSize = 0;
};

class EffectSequence {
public:
    EffectSequence(const ImageDescription& desc, CGrafPtr port) : mDesc(desc), mPort(port) {}

    // Reads the container; false when its bytes are not a well-made container.
    bool TakeDescription(const void* data, SInt32 size)
    {
        // A size of 0 or a null pointer both count as an empty container.
        const UInt8* bytes = size > 0 ? static_cast<const UInt8*>(data) : nullptr;
        // mHaveDescription tells a first call with an empty container from a repeated one; without
        // it the first would match the empty mContainer and the defaults would not be loaded.
        if (mHaveDescription && SInt64(mContainer.size()) == (bytes ? size : 0)
            && (bytes == nullptr || std::equal(mContainer.begin(), mContainer.end(), bytes)))
            return true; // the same as last time: nothing to work out again
        std::vector<UInt8> copy;
        if (bytes != nullptr)
            copy.assign(bytes, bytes + size);
        // The new bytes are checked in a local copy before any member changes, so a refused
        // container leaves the previous parameters in force.
        const QTAtomReader reader(copy.data(), Size(copy.size()));
        if (!copy.empty() && !reader.IsValid())
            return false;
        mParams = copy.empty() ? EffectParameters::Defaults(mDesc.cType)
                               : ReadEffectParameters(reader, kParentAtomIsContainer, mDesc.cType);
        mSourceNames[0] = SourceName(reader, 1, 'srcA');
        mSourceNames[1] = SourceName(reader, 2, 'srcB');
        mContainer = std::move(copy);
        mHaveDescription = true;
        // New parameters make the renderer's preparation stale; the next DrawFrame prepares again
        // even at the same size.
        mPrepared = false;
        return true;
    }

    // Meaningful only after TakeDescription has filled mParams.
    bool HasEffect() const { return FindEffectKernel(mParams.type) != nullptr; }

    ImageSequenceDataSource AddSource(OSType name, SInt32 input, const ImageDescription& desc)
    {
        // Each source is allocated separately because callers keep its address, which must stay
        // valid when the vector grows.
        mSources.push_back(std::make_unique<EffectDataSource>(EffectDataSource{name, input, desc, nullptr, 0}));
        return mSources.back().get();
    }

    void SetTimeBase(TimeBase tb) { mTimeBase = tb; }
    TimeBase GetTimeBase() const { return mTimeBase; }

    OSErr DrawFrame(double t)
    {
        EffectImage a;
        EffectImage b;
        if (!SourceImage(mSourceNames[0], a) || !SourceImage(mSourceNames[1], b))
            return paramErr;
        EffectImage dest{GetPixBaseAddr(mPort), GetPixRowBytes(mPort), mPort->GetPortRect().Width(),
                         mPort->GetPortRect().Height()};
        // The common area is the smallest of each measure: a 640-wide effect and port with sources
        // 640 and 320 wide draw 320 columns.
        const SInt32 width = std::min({SInt32(mDesc.width), dest.width, a.width, b.width});
        const SInt32 height = std::min({SInt32(mDesc.height), dest.height, a.height, b.height});
        if (dest.IsEmpty() || width <= 0 || height <= 0)
            return noErr; // nothing of the port to draw into
        // Preparation is reused from frame to frame and repeated only when the parameters or the
        // common size change.
        if (!mPrepared || mWidth != width || mHeight != height) {
            if (const OSErr err = mRenderer.Prepare(mParams, width, height))
                return err;
            mPrepared = true;
            mWidth = width;
            mHeight = height;
        }
        return mRenderer.Render(a.Part(0, 0, width, height), b.Part(0, 0, width, height),
                                dest.Part(0, 0, width, height), t);
    }

private:
    static OSType SourceName(const QTAtomReader& reader, QTAtomID id, OSType fallback)
    {
        SInt32 size = 0;
        const UInt8* data = reader.Data(reader.FindChildByID(kParentAtomIsContainer, kEffectSourceAtom, id), size);
        // A missing atom, or one that is not exactly four bytes, leaves the usual name in place.
        return data && size == 4 ? LoadU32(data) : fallback;
    }

    // The pixels of the data source of that name, when they fit its description.
    bool SourceImage(OSType name, EffectImage& out) const
    {
        for (const auto& s : mSources) {
            // The first source with the name decides: a later duplicate is not reached, even when
            // the first has no usable pixels.
            if (s->name != name)
                continue;
            const ImageDescription& d = s->desc;
            if (s->data == nullptr || d.depth != 32 || d.width <= 0 || d.height <= 0)
                return false;
            // The row length is recovered from the description, so padded rows work: 1259520 bytes
            // over 480 rows give 2624 per row, enough for 640 pixels of 4 bytes. Shorter rows, or
            // a buffer smaller than all rows together, are refused.
            const SInt32 rowBytes = d.dataSize / d.height;
            if (rowBytes < SInt32(d.width) * 4 || s->dataSize < rowBytes * SInt32(d.height))
                return false;
            out = EffectImage{s->data, rowBytes, d.width, d.height};
            return true;
        }
        return false;
    }

    ImageDescription mDesc;
    CGrafPtr mPort;
    // The last accepted bytes, kept to recognise an unchanged container.
    std::vector<UInt8> mContainer;
    bool mHaveDescription = false;
    EffectParameters mParams;
    OSType mSourceNames[2] = {'srcA', 'srcB'};
    std::vector<std::unique_ptr<EffectDataSource>> mSources;
    TimeBase mTimeBase = nullptr;
    EffectRenderer mRenderer;
    bool mPrepared = false;
    SInt32 mWidth = 0;
    SInt32 mHeight = 0;
};

OSErr MakeImageDescriptionForEffect(OSType effectType, ImageDescriptionHandle* desc)
{
    if (desc == nullptr)
        return paramErr;
    const EffectKernel* kernel = FindEffectKernel(effectType);
    if (kernel == nullptr)
        return noCodecErr;
    // Width and height are not set here, yet DrawFrame draws no larger than the description's
    // size, so the caller has to supply them.
    auto d = std::make_unique<ImageDescription>();
    d->idSize = SInt32(kImageDescriptionStoredSize);
    d->cType = effectType;
    d->depth = 32;
    d->hRes = d->vRes = IntToFixed(72);
    d->frameCount = 1;
    d->name = kernel->name;
    *desc = std::move(d);
    return noErr;
}

OSErr MakeImageDescriptionForPixMap(PixMapHandle pixMap, ImageDescriptionHandle* desc)
{
    if (desc == nullptr || pixMap == nullptr)
        return paramErr;
    const Rect& r = pixMap->GetPortRect();
    auto d = std::make_unique<ImageDescription>();
    d->idSize = SInt32(kImageDescriptionStoredSize);
    d->cType = 'raw ';
    d->width = SInt16(r.Width());
    d->height = SInt16(r.Height());
    d->hRes = d->vRes = IntToFixed(72);
    // Multiplied in 64 bits and capped at the largest SInt32. SourceImage divides this by the
    // height to get the row bytes back.
    d->dataSize = SInt32(std::min<SInt64>(SInt64(GetPixRowBytes(pixMap)) * r.Height(), 0x7FFFFFFF));
    d->frameCount = 1;
    d->depth = 32;
    d->clutID = -1;
    *desc = std::move(d);
    return noErr;
}

OSErr DecompressSequenceBeginS(ImageSequence* seq, const ImageDescription* desc, const void* data, SInt32 dataSize,
                               CGrafPtr port, void*, const Rect* srcRect, const MatrixRecord* matrix, SInt16,
                               RgnHandle mask, CodecFlags, CodecQ, DecompressorComponent)
{
    // A refusal here leaves *seq untouched; later failures leave it null.
    if (seq == nullptr || desc == nullptr || port == nullptr || dataSize < 0 || srcRect || matrix || mask)
        return paramErr;
    *seq = nullptr;
    auto s = std::make_unique<EffectSequence>(*desc, port);
    if (!s->TakeDescription(data, dataSize))
        return paramErr;
    // Asked after TakeDescription, since the type is read from the parameters it produced.
    if (!s->HasEffect())
        return noCodecErr;
    *seq = s.release();
    return noErr;
}

OSErr CDSequenceNewDataSource(ImageSequence seq, ImageSequenceDataSource* source, OSType sourceType, SInt32 input,
                              const ImageDescription* desc, void*, void*)
{
    if (seq == nullptr || source == nullptr || desc == nullptr)
        return paramErr;
    *source = seq->AddSource(sourceType, input, *desc);
    return noErr;
}

OSErr CDSequenceSetSourceData(ImageSequenceDataSource source, void* data, SInt32 dataSize)
{
    if (source == nullptr || dataSize < 0)
        return paramErr;
    // Only the pointer is stored. Whether the size suits the description is checked at each frame,
    // and null makes the next frame fail with paramErr.
    source->data = static_cast<UInt8*>(data);
    source->dataSize = data ? dataSize : 0;
    return noErr;
}

OSErr CDSequenceSetTimeBase(ImageSequence seq, TimeBase base)
{
    if (seq == nullptr)
        return paramErr;
    seq->SetTimeBase(base);
    return noErr;
}

OSErr DecompressSequenceFrameWhen(ImageSequence seq, const void* data, SInt32 dataSize, CodecFlags,
                                  CodecFlags* outFlags, void*, const ICMFrameTimeRecord* frameTime)
{
    if (outFlags)
        *outFlags = 0;
    if (seq == nullptr || dataSize < 0)
        return paramErr;
    // The container comes with every frame, so parameters can change midway; an empty one brings
    // back the defaults.
    if (!seq->TakeDescription(data, dataSize))
        return paramErr;
    double t = 0;
    // The virtual span wins over the plain duration: value 150 with start 100 and duration 200
    // gives 0.25. A record with neither duration positive gives 0, and the time base is consulted
    // only when there is no record.
    if (frameTime) {
        if ((frameTime->flags & icmFrameTimeHasVirtualStartTimeAndDuration) && frameTime->virtualDuration > 0)
            t = double(frameTime->value - frameTime->virtualStartTime) / double(frameTime->virtualDuration);
        else if (frameTime->duration > 0)
            t = double(frameTime->value) / frameTime->duration;
    } else if (TimeBase tb = seq->GetTimeBase()) {
        // Read in 600ths of a second, so 300 gives 0.5 and the effect is complete after one
        // second.
        t = double(GetTimeBaseTime(tb, 600, nullptr)) / 600.0;
    }
    return seq->DrawFrame(std::clamp(t, 0.0, 1.0));
}

OSErr CDSequenceEnd(ImageSequence seq)
{
    // Also destroys the sources, so their handles are invalid afterwards. Null is accepted.
    delete seq;
    return noErr;
}
