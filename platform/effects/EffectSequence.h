// Decompression sequences of the image-compression layer, as the visual effects use them: an
// effect description (an image description of the effect's type, and the atom container with
// 'what', the source names and the effect's parameters) drawn frame by frame into a port from
// two data sources, the pixels of two offscreen worlds. A frame is rendered straight into
// the destination port's pixels (a window's backing image, an offscreen world) at the time
// its frame-time record gives; QDFlushPortBuffer then presents a window's.
#pragma once

#include "effects/EffectRenderer.h"
#include "media/ImageCompression.h"
#include "media/ImageDescription.h"
#include "media/MatrixRecord.h"
#include "media/TimeBase.h"
#include "quickdraw/QDPorts.h"

#include <memory>

using ImageDescriptionHandle = std::unique_ptr<ImageDescription>;

class EffectSequence;
using ImageSequence = EffectSequence*;
struct EffectDataSource;
using ImageSequenceDataSource = EffectDataSource*;
using CodecFlags = UInt16;
using DecompressorComponent = OSType;

constexpr DecompressorComponent anyCodec = 0;

// ICMFrameTimeRecord flags.
enum : SInt32 {
    icmFrameTimeHasVirtualStartTimeAndDuration = 1 << 0,
};

struct ICMFrameTimeRecord {
    SInt64 value = 0;           // the frame's time, in scale units
    TimeScale scale = 0;
    TimeBase base = nullptr;
    SInt32 duration = 0;        // the whole effect, in scale units
    Fixed rate = 0;
    SInt32 recordSize = 0;
    SInt32 frameNumber = 0;
    SInt32 flags = 0;
    SInt64 virtualStartTime = 0;
    SInt64 virtualDuration = 0;
};

// An image description of the effect type (noCodecErr for a type without an effect).
OSErr MakeImageDescriptionForEffect(OSType effectType, ImageDescriptionHandle* desc);
// An image description of a port's pixels: 32-bit, their size, and their data size (the row
// bytes times the rows), so that a data source can read them in place.
OSErr MakeImageDescriptionForPixMap(PixMapHandle pixMap, ImageDescriptionHandle* desc);

// Starts a sequence for the effect description drawing into port. The data is the atom
// container's bytes. Without a source rectangle, matrix or mask (paramErr otherwise), the
// effect fills the port from its top-left corner, copying. noCodecErr when no effect has the
// description's type, paramErr for container bytes that are not well made.
OSErr DecompressSequenceBeginS(ImageSequence* seq, const ImageDescription* desc, const void* data, SInt32 dataSize,
                               CGrafPtr port, void* device, const Rect* srcRect, const MatrixRecord* matrix,
                               SInt16 mode, RgnHandle mask, CodecFlags flags, CodecQ accuracy,
                               DecompressorComponent codec);
// A source named sourceType ('srcA', 'srcB': the names the container's 'src ' atoms give)
// whose pixels the description describes.
OSErr CDSequenceNewDataSource(ImageSequence seq, ImageSequenceDataSource* source, OSType sourceType,
                              SInt32 sourceInputNumber, const ImageDescription* desc, void* transferProc,
                              void* refCon);
// The source's pixels from now on (read in place at every frame; the caller keeps them).
OSErr CDSequenceSetSourceData(ImageSequenceDataSource source, void* data, SInt32 dataSize);
OSErr CDSequenceSetTimeBase(ImageSequence seq, TimeBase base);
// Draws the frame at the frame time (or, without one, at the time base's time, in seconds
// of the effect). The data is the container again: parameters changed since are used.
// paramErr when a source has no pixels or its pixels do not fit its description.
OSErr DecompressSequenceFrameWhen(ImageSequence seq, const void* data, SInt32 dataSize, CodecFlags inFlags,
                                  CodecFlags* outFlags, void* asyncCompletion, const ICMFrameTimeRecord* frameTime);
// Ends the sequence and disposes of its data sources.
OSErr CDSequenceEnd(ImageSequence seq);
