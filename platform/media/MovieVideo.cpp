/*
 * Decodes one video stream and draws its frames into a port. Frames move through three slots by
 * swapping: mPending is decoded but still ahead of the time, mDue is the latest one whose time has
 * come, mShown is the one on display. Advance drives this, calling Decode and FrameTime for each
 * new frame and Present for the one it settles on. SeekTo empties the first two slots but leaves
 * mShown, so Redraw and ShownImage go on working during a seek. If the reader cannot be opened
 * again, mCodec stays null, Advance does nothing and Ended is true.
 */
#include "media/MovieVideo.h"

#include "media/VideoConversion.h"
#include "quickdraw/QtBridge.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

// Packets one decode may read before it gives the caller its turn back.
constexpr int kMaxReadsPerDecode = 256;

} // namespace

std::unique_ptr<MovieVideo> MovieVideo::Open(const std::filesystem::path& path, int streamIndex, int quarterTurns,
                                             OSErr& err)
{
    std::unique_ptr<MovieVideo> video(new MovieVideo);
    video->mPath = path;
    video->mStream = streamIndex;
    video->mTurns = quarterTurns;
    video->mPacket.reset(av_packet_alloc());
    video->mPending.reset(av_frame_alloc());
    video->mDue.reset(av_frame_alloc());
    video->mShown.reset(av_frame_alloc());
    // The frames are allocated once and reused for the object's whole life; only their contents
    // are released between uses.
    if (!video->mPacket || !video->mPending || !video->mDue || !video->mShown) {
        err = memFullErr;
        return nullptr;
    }
    err = video->OpenReader();
    return err == noErr ? std::move(video) : nullptr;
}

MovieVideo::~MovieVideo()
{
    // Either context may still be null, which sws_freeContext accepts.
    sws_freeContext(mScaler);
    sws_freeContext(mPictureScaler);
}

OSErr MovieVideo::OpenReader()
{
    // The old reader goes first and the new one is moved in only on success, so mFormat and mCodec
    // are either both set or both null.
    mCodec.reset();
    mFormat.reset();
    FFmpegInput::UniqueFormat format;
    FFmpegInput::UniqueCodec codec;
    const OSErr err = FFmpegInput::OpenStreamReader(mPath, mStream, AVMEDIA_TYPE_VIDEO, 0, format, codec);
    if (err != noErr)
        return err;
    mOrigin = FFmpegInput::OriginMicros(*format);
    const AVRational rate = av_guess_frame_rate(format.get(), format->streams[mStream], nullptr);
    // A rate of 25/1 gives 40000, 30000/1001 gives 33367; an unknown rate gives 0.
    mFrameDuration = rate.num > 0 && rate.den > 0 ? av_rescale(1000000, rate.den, rate.num) : 0;
    mFormat = std::move(format);
    mCodec = std::move(codec);
    return noErr;
}

void MovieVideo::SetDestination(GrafPort* port, const Rect& box, const std::optional<Rect>& clip)
{
    mPort = port;
    mBox = box;
    mClip = clip;
}

void MovieVideo::SeekTo(SInt64 micros)
{
    bool readable = mFormat != nullptr;
    // Flushing drops frames of the old position and also takes the decoder out of its drained
    // state after the end. When seeking fails, the file is opened afresh and decoding runs forward
    // from its start.
    if (readable && FFmpegInput::SeekStream(*mFormat, mStream, micros, mOrigin))
        avcodec_flush_buffers(mCodec.get());
    else
        readable = OpenReader() == noErr;
    av_frame_unref(mPending.get());
    av_frame_unref(mDue.get());
    mHasPending = false;
    mHasDue = false;
    mSeekTime = micros;
    mInputEnded = false;
    mDecoderEnded = !readable;
    // Frames without a time stamp are counted on from here.
    mLastTime = micros;
}

bool MovieVideo::Decode(AVFrame& into)
{
    for (int reads = 0; reads < kMaxReadsPerDecode; ++reads) {
        // Frames are taken out before another packet goes in, so the decoder has room when it asks
        // for input with EAGAIN.
        const int got = avcodec_receive_frame(mCodec.get(), &into);
        if (got == 0)
            return true;
        if (got != AVERROR(EAGAIN) || mInputEnded) {
            mDecoderEnded = true;
            return false;
        }
        if (av_read_frame(mFormat.get(), mPacket.get()) < 0) {
            // The null packet starts draining: the frames the decoder still holds come out of the
            // following receive calls, then it reports its end.
            avcodec_send_packet(mCodec.get(), nullptr);
            mInputEnded = true;
            continue;
        }
        // A damaged packet is skipped; the decoder picks up at the next good one.
        if (mPacket->stream_index == mStream)
            avcodec_send_packet(mCodec.get(), mPacket.get());
        // Packets of other streams are released here too; av_read_frame hands over a new reference
        // each time.
        av_packet_unref(mPacket.get());
    }
    return false;
}

// Call once per decoded frame, in order, since it moves mLastTime on: after 400000, a frame
// without a stamp at 25 frames a second gets 440000.
SInt64 MovieVideo::FrameTime(const AVFrame& frame)
{
    const SInt64 pts = frame.best_effort_timestamp;
    mLastTime = pts != AV_NOPTS_VALUE
                    ? FFmpegInput::StreamToMicros(pts, mFormat->streams[mStream]->time_base, mOrigin)
                    : mLastTime + mFrameDuration;
    return mLastTime;
}

bool MovieVideo::Advance(SInt64 now, int maxDecodes)
{
    if (!mCodec)
        return false;
    mBehind = false;
    // With now at 100000 and frames at 0, 40000, 80000 and 120000, the first two are dropped,
    // 80000 is shown and 120000 waits in mPending for a later call.
    for (int decoded = 0;;) {
        if (!mHasPending) {
            if (decoded == maxDecodes) {
                mBehind = true;
                break;
            }
            if (mDecoderEnded || !Decode(*mPending))
                break;
            mPendingTime = FrameTime(*mPending);
            mHasPending = true;
            ++decoded;
        }
        if (mPendingTime > now)
            break;
        // Due: it overtakes the frame that was due before it, which is never converted.
        if (mHasDue)
            ++mFramesDropped;
        std::swap(mDue, mPending);
        mDueTime = mPendingTime;
        mHasDue = true;
        mHasPending = false;
    }
    // While decoding still works towards the time sought, the frames before it stay unseen.
    if (!mHasDue || (mBehind && mDueTime + mFrameDuration < mSeekTime))
        return false;
    // The swap leaves the old picture in mDue, where its buffers are released at once. The new
    // frame counts as shown even without a port, so ShownImage can still convert it.
    std::swap(mShown, mDue);
    av_frame_unref(mDue.get());
    mHasDue = false;
    mShownTime = mDueTime;
    mHasShown = true;
    ++mFramesShown;
    Present();
    return true;
}

bool MovieVideo::Ended(SInt64 now) const
{
    // The last frame keeps its full duration: shown at 4960000 and lasting 40000, it ends at
    // 5000000.
    return !mCodec || (mDecoderEnded && !mHasPending && !mHasDue && (!mHasShown || now >= mShownTime + mFrameDuration));
}

void MovieVideo::Redraw()
{
    Present();
}

void MovieVideo::Present()
{
    const int w = mBox.Width();
    const int h = mBox.Height();
    if (mPort == nullptr || !mHasShown || w <= 0 || h <= 0)
        return;
    QImage& pixels = GrafPortImage(*mPort);
    const Rect& portRect = mPort->GetPortRect();
    // Box and clip are in port coordinates, the image starts at 0,0: with the port's left edge at
    // 100, a box at 120 begins in pixel column 20.
    const QRect target(mBox.left - portRect.left, mBox.top - portRect.top, w, h);
    QRect visible = target & pixels.rect();
    if (mClip)
        visible &= QRect(mClip->left - portRect.left, mClip->top - portRect.top, mClip->Width(), mClip->Height());
    if (visible.isEmpty())
        return;
    if (visible == target && mTurns == 0) {
        if (!VideoConversion::ConvertInto(mScaler, *mShown, pixels.scanLine(target.y()) + target.x() * 4,
                                          int(pixels.bytesPerLine()), w, h))
            return;
    } else {
        // An odd number of quarter turns swaps the sides: a box of 320 x 240 is scaled to 240 x
        // 320 and then turned into place.
        const bool turned = mTurns % 2 == 1;
        const int sw = turned ? h : w;
        const int sh = turned ? w : h;
        if (mScratch.width() != sw || mScratch.height() != sh)
            mScratch = QImage(sw, sh, QImage::Format_ARGB32_Premultiplied);
        if (mScratch.isNull()
            || !VideoConversion::ConvertInto(mScaler, *mShown, mScratch.bits(), int(mScratch.bytesPerLine()), sw,
                                             sh))
            return;
        VideoConversion::CopyTurned(mScratch, mTurns, pixels, target.topLeft(), visible);
    }
    const Rect shown = FromQRect(visible);
    mPort->Flush(&shown);
}

QImage MovieVideo::ShownImage(int width, int height)
{
    if (!mHasShown || width <= 0 || height <= 0)
        return {};
    const bool turned = mTurns % 2 == 1;
    // Uses a scaler of its own, so a picture of another size does not disturb the one Present uses
    // for the box.
    return VideoConversion::ToImage(mPictureScaler, *mShown, turned ? height : width, turned ? width : height, mTurns);
}
