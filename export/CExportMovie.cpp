/*
 * Plays the slide show into offscreen images and writes it as one movie with the background music.
 * DoExport asks for settings and a destination, then CreateAMovie fills a temporary file next to
 * the destination, first video and then sound, and finishes it under the chosen name. PlayExport
 * keeps the outgoing picture in mImageA and the incoming one in mImageB; transitions draw into
 * mWorkImage, and AddCurrentWorkImage appends that image with a duration. The first write error
 * stays in mWriteError, which blocks later frames and ends the loop.
 */
#include "export/CExportMovie.h"

#include "engine/CBGMList.h"
#include "engine/CImageTrans.h"
#include "engine/ShowOptions.h"
#include "export/CExportSettingsDialog.h"
#include "export/TSettingsPanes.h"
#include "export/CExportWriteError.h"
#include "export/CMovieCompressionDialog.h"
#include "export/StExportProgress.h"
#include "events/Events.h"
#include "files/Files.h"
#include "framework/LWindow.h"
#include "framework/UNavServicesDialogs.h"
#include "quickdraw/Picture.h"
#include "quickdraw/QDDrawing.h"
#include "resources/StringResources.h"
#include "toolbox/LException.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

namespace {

constexpr ResIDT kSettingsLayoutID = 211;
// Items of string list 201.
constexpr SInt16 kDefaultFileNameItem = 10;
constexpr SInt16 kProgressTitleItem = 17;
constexpr MessageT kStopMessage = 'stop';

constexpr OSType kMovieFileType = 'MooV';
constexpr OSType kMovieCreator = 'TVOD';
// Four question marks; the backslashes keep them from being read as a trigraph.
constexpr OSType kRandomTransition = '?\?\?\?';
constexpr SInt32 kTimeScale = MovieFileWriter::kTimeScale;
// Compared with the time type of a slide and with that of the show; a duration is taken from
// either one just when its type has this value.
constexpr SInt16 kShowTimeAfterDuration = 2;
constexpr int kMaxTempFiles = 1000;

} // namespace

CExportMovie::CExportMovie(CEngineHost* app, CImageTrack* set, const MovieOptions& options,
                           StoreOptions storeDefaults, LCommander* super)
    : mApp(app), mSet(set), mOptions(options), mStoreDefaults(std::move(storeDefaults)), mSuper(super)
{
}

CExportMovie::~CExportMovie() = default;

Boolean CExportMovie::DoExport()
{
    if (!DoSettings())
        return false;
    FSSpec file;
    if (!GetDestinationFile(file))
        return false;
    mFile = file;
    return CreateAMovie();
}

// ---- Settings.

const TSettingsPanes<MovieOptions>& CExportMovie::Panes()
{
    using P = TSettingsPanes<MovieOptions>;
    static const P panes{
        P::Radio('msgp', &MovieOptions::sizeMode, {{1, 'msli'}, {2, 'msms'}}),
        P::Radio('mfgp', &MovieOptions::fitMode, {{1, 'mfcr'}, {2, 'mfrs'}, {3, 'mfst'}}),
        P::Number('mswi', &MovieOptions::width),
        P::Number('mshi', &MovieOptions::height),
        P::Number('midr', &MovieOptions::slideSeconds),
        P::Number('mtdr', &MovieOptions::transSeconds),
        P::Number('mfps', &MovieOptions::framesPerSecond),
        P::Check('must', &MovieOptions::useShowTimings),
    };
    return panes;
}

Boolean CExportMovie::DoSettings()
{
    return TJobSettings<MovieOptions>{
        .layoutID = kSettingsLayoutID,
        .super = mSuper,
        .panes = Panes(),
        .options = mOptions,
        .openDialog = mDialog,
        .store = mStoreDefaults,
        .getCurrentSettings = [this] { GetCurrentSettings(); },
        .prepare =
            [this](CExportSettingsDialog& dialog) {
                // The compression text has no entry in Panes, so it is filled in separately when
                // the dialog is prepared.
                UpdateCompressionStatus();
                // The size fields count only for a movie of the given size.
                dialog.EnableWhile({'mswi', 'mshi'}, [&dialog] { return dialog.GetRadio('msgp') == 'msms'; });
            },
        .check = [this](CExportSettingsDialog& dialog) { return CheckSettings(dialog); },
        .other =
            [this](MessageT message) {
                // This message opens the compression dialog on top of the settings dialog, which
                // stays open.
                if (message == 'mcad')
                    GetCompressionSetting();
            },
    }
        .Run();
}

void CExportMovie::GetCurrentSettings()
{
    if (mDialog == nullptr)
        return;
    // The compression settings have a dialog of their own; the reserved word is zeroed.
    MovieOptions o;
    // No pane shows the compression settings, so they are carried over by hand; otherwise each
    // read of the dialog would reset them to the defaults.
    o.spatial = mOptions.spatial;
    Panes().Read(*mDialog, o);
    mOptions = o;
}

// Numbers within their bounds; a refused number shows its old value again.
Boolean CExportMovie::CheckSettings(CExportSettingsDialog& dialog) const
{
    // One rule: the panes listed must all lie from min to max, both included, or errorItem is
    // shown with those two bounds.
    struct Check {
        std::initializer_list<PaneIDT> panes;
        SInt32 min;
        SInt32 max;
        SInt16 errorItem;
    };
    // Transition seconds may be 0, while slide seconds and the frame rate start at 1.
    const Check checks[] = {
        {{'mswi', 'mshi'}, kMinMovieSide, kMaxMovieSide, kMovieSizeErrorItem},
        {{'midr'}, 1, kMaxSeconds, kSlideSecondsErrorItem},
        {{'mtdr'}, 0, kMaxSeconds, kTransSecondsErrorItem},
        {{'mfps'}, 1, kMaxFramesPerSecond, kFrameRateErrorItem},
    };
    for (const Check& check : checks) {
        // The size counts only when the movie has the given size.
        if (check.errorItem == kMovieSizeErrorItem && dialog.GetRadio('msgp') == 'msli')
            continue;
        bool inside = true;
        for (const PaneIDT pane : check.panes) {
            const SInt32 v = dialog.GetNumber(pane);
            inside = inside && v >= check.min && v <= check.max;
        }
        if (!inside) {
            // The first refusal ends the check, so the user gets one alert per attempt even when
            // several numbers are out of bounds.
            CExportSettingsDialog::Refuse(check.errorItem, {std::to_string(check.min), std::to_string(check.max)});
            Panes().Show(dialog, mOptions);
            return false;
        }
    }
    return true;
}

void CExportMovie::GetCompressionSetting()
{
    // With the settings dialog open, the new dialog is attached to it; otherwise it goes to the
    // commander given to the constructor.
    CMovieCompressionDialog compression(mDialog != nullptr ? mDialog->GetDialog() : mSuper);
    // The dialog edits a copy, so a cancel leaves the current compression settings as they were.
    MovieOptions::Spatial spatial = mOptions.spatial;
    if (compression.Run(spatial)) {
        mOptions.spatial = spatial;
        mSettingsChosen = true;
    }
    UpdateCompressionStatus();
}

std::string CExportMovie::CompressionStatus(const MovieOptions::Spatial& spatial)
{
    // A codec type that is not found takes the name MovieCodecFor gives, the same lookup MovieRect
    // uses, so the text matches the codec whose rules apply.
    const MovieCodecInfo* codec = FindMovieCodec(spatial.codecType);
    std::string status = codec != nullptr ? codec->name : MovieCodecFor(spatial.codecType).name;
    status += " codec, ";
    // Depth 0 reads as "best depth"; a depth of 24 reads as "24 bit color".
    status += spatial.depth == 0 ? std::string("best depth, ") : std::to_string(spatial.depth) + " bit color, ";
    status += CMovieCompressionDialog::QualityName(spatial.spatialQuality) + " quality";
    return status;
}

void CExportMovie::UpdateCompressionStatus()
{
    if (mDialog != nullptr)
        mDialog->SetCaption('mcst', CompressionStatus(mOptions.spatial));
}

Boolean CExportMovie::GetDestinationFile(FSSpec& file)
{
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType(kMovieFileType);
    designator.SetFileCreator(kMovieCreator);
    // A file that is replaced stays until the new movie is complete.
    return designator.AskDesignateFile(IndText(CEngineHost::kStringListMisc, kDefaultFileNameItem), file);
}

// ---- The movie.

SInt32 CExportMovie::FramesPerSecond() const
{
    // A rate that cannot be (a damaged preferences file) counts as one frame a second.
    return std::max<SInt32>(mOptions.framesPerSecond, 1);
}

// The number of steps in a transition: 10 frames a second for 2 seconds make 20. A setting of 0
// seconds counts as one second, so the result is at least 1 and RunEffect always has a last frame
// to hold the slide.
SInt32 CExportMovie::TransitionFrames() const
{
    return FramesPerSecond() * std::max<SInt32>(mOptions.transSeconds, 1);
}

// Picks how long a slide stays. With show timings on, the slide's own duration comes first, then
// the show's, then the number from the settings. A slide whose custom timing is of another type
// also falls through to the show. Without a slide, as for the black at both ends, the settings
// decide.
SInt32 CExportMovie::SlideSeconds(const CImageMedia* slide) const
{
    SInt32 seconds = mOptions.slideSeconds;
    if (mOptions.useShowTimings && slide != nullptr) {
        const ShowOptions* show = mApp != nullptr ? mApp->GetShowOptions() : nullptr;
        if (slide->GetCustomTiming() && slide->GetTimeType() == kShowTimeAfterDuration)
            seconds = slide->GetTimeDuration();
        else if (show != nullptr && show->timeType == kShowTimeAfterDuration)
            seconds = show->duration;
    }
    return std::max<SInt32>(seconds, 0);
}

// Works out the frame size in a fixed order: the biggest slide or the given size, then the upper
// bound, the lower bound and last the codec's demand for even sides.
Rect CExportMovie::MovieRect() const
{
    Rect r{0, 0, mOptions.height, mOptions.width};
    if (mOptions.sizeMode == 1) {
        Rect biggest;
        mSet->GetBiggestMediaSize(biggest);
        // A set without any picture size takes the given size.
        if (biggest.Width() > 0 && biggest.Height() > 0)
            r = biggest;
    }
    Rect bounded;
    CImageMedia::CalcFitInRect(r, bounded, SInt16(kMaxMovieSide), SInt16(kMaxMovieSide));
    SInt16 width = std::max<SInt16>(bounded.right, SInt16(kMinMovieSide));
    SInt16 height = std::max<SInt16>(bounded.bottom, SInt16(kMinMovieSide));
    if (MovieCodecFor(mOptions.spatial.codecType).evenSize) {
        // Clearing the lowest bit rounds down to even: 481 becomes 480, and 480 stays.
        width = SInt16(width & ~1);
        height = SInt16(height & ~1);
    }
    return Rect{0, 0, height, width};
}

// Looks for a free name in the destination's folder, so mFile must be set first. FSMakeFSSpec
// returns noErr for a file that exists, and any other result ends the search. When 000 to 999 are
// all taken, the last name is returned anyway and CreateAMovie refuses it.
void CExportMovie::CreateTempFileName(Str255& name) const
{
    for (int n = 0; n < kMaxTempFiles; ++n) {
        char text[32];
        std::snprintf(text, sizeof text, "sltempmov_%03d.mov", n);
        FSSpec probe;
        if (FSMakeFSSpec(mFile.vRefNum, mFile.parID, Str255(text), probe) != noErr) {
            name.Assign(text);
            return;
        }
    }
    name.Assign("sltempmov_999.mov");
}

// Sorts a failure into three alerts: memory, a codec that cannot handle the frame size, and the
// rest as a write error on the destination. The codec alert computes the size afresh, so it does
// not depend on mMovieRect.
void CExportMovie::ReportFailure(OSErr err) const
{
    if (err == memFullErr) {
        CEngineHost::ShowMemoryWarning();
    } else if (err == codecErr || err == noCodecErr) {
        const Rect r = MovieRect();
        CExportSettingsDialog::Refuse(kCodecErrorItem, {MovieCodecFor(mOptions.spatial.codecType).name,
                                                        std::to_string(r.Width()), std::to_string(r.Height())});
    } else {
        CExportWriteError(mFile, err).Report();
    }
}

Boolean CExportMovie::CreateAMovie()
{
    mStopped = false;
    mSoundTrackAdded = false;
    mWriteError = noErr;
    Str255 tempName;
    CreateTempFileName(tempName);
    OSErr err = FSMakeFSSpec(mFile.vRefNum, mFile.parID, tempName, mTempFile);
    // Here fnfErr is the good answer: the name is valid and still free. A plain noErr means the
    // file exists, which is reported as a duplicate name.
    if (err != fnfErr) {
        ReportFailure(err == noErr ? OSErr(dupFNErr) : err);
        return false;
    }
    // Fixed once for the whole export: the writer, the three offscreen images and the transitions
    // must agree on this size.
    mMovieRect = MovieRect();
    CBGMList* music = mApp != nullptr ? mApp->GetBGMList() : nullptr;
    const MovieFileWriter::VideoSettings settings{mOptions.spatial.codecType, mOptions.spatial.depth,
                                                  mOptions.spatial.spatialQuality};
    // The last argument announces music before any frame is written, with the same test that
    // CreateAudioTrack uses to decide whether there is something to add.
    err = mWriter.Create(mTempFile, SInt16(mMovieRect.Width()), SInt16(mMovieRect.Height()), settings,
                         music != nullptr && music->GetCount() > 0);
    // Each step runs if the ones before it succeeded, so err holds the first failure. A stop by
    // the user is not an error: the slides written so far still get their music and a finished
    // file.
    if (err == noErr)
        err = CreateVideoTrack();
    if (err == noErr)
        err = CreateAudioTrack();
    if (err == noErr)
        err = mWriter.Finish(&mFile);
    if (err != noErr) {
        // The partial movie goes; a file that was at the destination was never touched.
        mWriter.Abandon();
        ReportFailure(err);
        return false;
    }
    return true;
}

OSErr CExportMovie::CreateVideoTrack()
{
    return PlayExport();
}

OSErr CExportMovie::CreateAudioTrack()
{
    CBGMList* music = mApp != nullptr ? mApp->GetBGMList() : nullptr;
    if (music == nullptr || music->GetCount() == 0)
        return noErr;
    std::vector<FSSpec> files;
    // The music list counts from 1. Entries without a file or with an empty name are passed over.
    for (SInt32 i = 1; i <= music->GetCount(); ++i) {
        FSSpec file;
        if (music->GetFile(i, file) && !file.name.IsEmpty())
            files.push_back(file);
    }
    SInt64 soundDuration = 0;
    const OSErr err = mWriter.AddSoundFiles(files, soundDuration);
    mSoundTrackAdded = true;
    return err;
}

// Allocates the three images at the movie's size. A failure can leave some of them allocated,
// which is why PlayExport calls EndExport in its handlers too.
void CExportMovie::BeginExport()
{
    CEngineHost::GetMainDeviceRect(mScreenRect);
    mImageA = std::make_unique<LGWorld>(mMovieRect, 32, useTempMem);
    mImageB = std::make_unique<LGWorld>(mMovieRect, 32, useTempMem);
    mWorkImage = std::make_unique<LGWorld>(mMovieRect, 32, useTempMem);
    mCurTrans = nullptr;
    mPrevSlide = nullptr;
}

void CExportMovie::EndExport()
{
    // Clicks and keys left in the queue during the export are dropped, so they do not act on the
    // window selected below.
    FlushEvents(everyEvent, 0);
    mImageA.reset();
    mImageB.reset();
    mWorkImage.reset();
    mCurTrans = nullptr;
    mPrevSlide = nullptr;
    if (mApp != nullptr && mApp->GetMainWindow() != nullptr)
        mApp->GetMainWindow()->Select();
}

OSErr CExportMovie::AddCurrentWorkImage(SInt32 duration)
{
    // After a failed write no more frames are sent, and callers keep getting the first error.
    if (mWriteError != noErr)
        return mWriteError;
    mWriteError = mWriter.AddVideoFrame(mWorkImage->GetMacGWorld(), duration);
    return mWriteError;
}

// Lends the images to the image track and starts the transition. The stage is built anew for each
// slide because PlayExport swaps mImageA and mImageB. A nonzero result means no transition was
// started; the stage is then cleared here and EndEffect must not be called.
SInt32 CExportMovie::BeginEffect(CImageMedia* from, CImageMedia* to)
{
    CImageTrack::EffectStage stage;
    stage.trans = mCurTrans;
    stage.dest = mWorkImage->GetMacGWorld();
    stage.rect = mMovieRect;
    stage.imageA = mImageA.get();
    stage.imageB = mImageB.get();
    stage.steps = TransitionFrames();
    stage.showType = CImageTrack::kShowTypeMovie;
    stage.destType = CImageTrack::kDestTypeOffscreen;
    mSet->SetEffectStage(stage);
    const SInt32 result = mSet->BeginEffect(from, to);
    if (result != 0)
        mSet->SetEffectStage(CImageTrack::EffectStage{});
    return result;
}

void CExportMovie::EndEffect()
{
    mSet->EndEffect();
    // The stage holds bare pointers to this object's images, so it is emptied before they are
    // swapped or freed.
    mSet->SetEffectStage(CImageTrack::EffectStage{});
}

OSErr CExportMovie::Run1Effect(SInt32 frame, CImageMedia* to)
{
    if (const OSErr err = mSet->Run1Effect(frame); err != noErr)
        return err;
    const SInt32 frames = TransitionFrames();
    // The last frame shows the slide complete and so carries its whole display time. With 20
    // frames, 1 to 19 last one frame period each and the 20th stays for the slide's seconds.
    const SInt32 duration = frame < frames ? kTimeScale / FramesPerSecond() : SlideSeconds(to) * kTimeScale;
    const OSErr err = AddCurrentWorkImage(duration);
    // The progress window stays alive during a long transition; a stop takes effect before
    // the next slide, so that this one is complete.
    if (CheckProgress(mProgressIndex) == kStopMessage)
        mStopRequested = true;
    return err;
}

MessageT CExportMovie::CheckProgress(SInt32 i)
{
    // PlayExport goes one past the last slide for the closing black; that step has no file to
    // show, so the progress call without one is used.
    CImageMedia* slide = i <= mSet->GetMediaCount() ? mSet->GetMedia(i) : nullptr;
    if (slide == nullptr)
        return mSet->DoProgressWindow(mSet->GetMediaCount());
    FSSpec file;
    slide->GetFile(file);
    return mSet->DoProgressWindow(file, i);
}

OSErr CExportMovie::RunEffect(CImageMedia* to)
{
    const SInt32 frames = TransitionFrames();
    for (SInt32 k = 1; k <= frames; ++k) {
        if (const OSErr err = Run1Effect(k, to); err != noErr)
            return err;
    }
    return noErr;
}

void CExportMovie::ComposeB(CImageMedia* slide)
{
    // Black comes first because a fitted picture need not cover the frame. Without a slide the
    // black remains, which is how the closing image is made.
    CImageTrack::PaintBlack(*mImageB, mMovieRect);
    if (slide == nullptr)
        return;
    StGWorldDrawing drawing(*mImageB);
    const CImageTrack::SlideLayout layout{mOptions.fitMode, mScreenRect, true};
    Rect pictRect;
    double pictScale = 1.0;
    mSet->ComposeSlideImage(slide, mMovieRect, layout, pictRect, pictScale);
}

void CExportMovie::DrawLastFrame(CImageMedia* slide)
{
    // The next transition starts from where the movie ends (the movie itself is not part of
    // the export: its poster stands for it).
    if (slide == nullptr || !slide->IsMovie())
        return;
    // Runs after the slide's frames are written, so the new content of mImageB does not appear in
    // them. The next swap makes it mImageA, the picture the following transition leaves from.
    UniquePicture last{slide->GetLastFrame()};
    if (!last)
        return;
    StGWorldDrawing drawing(*mImageB);
    CImageMedia::DrawPictureMode(last.get(), mMovieRect, mOptions.fitMode, nullptr);
}

void CExportMovie::AddSlideFrames(CImageMedia* slide)
{
    if (CImageTrack::TransitionRuns(mCurTrans)) {
        // A random transition is rolled again for each slide that uses it.
        if (mCurTrans->GetParamsRec().type == kRandomTransition)
            mCurTrans->BuildRandomEffect();
        if (BeginEffect(mPrevSlide, slide) == 0) {
            const OSErr err = RunEffect(slide);
            EndEffect();
            // A transition that fails part way still leaves the slide for its time.
            if (err == noErr || mWriteError != noErr)
                return;
        }
    }
    // Used for a plain cut, a transition that did not start and one that broke off. Frames already
    // written by a broken transition stay in the movie ahead of this one.
    mImageB->CopyImage(mWorkImage->GetMacGWorld(), mMovieRect, srcCopy);
    AddCurrentWorkImage(SlideSeconds(slide) * kTimeScale);
}

OSErr CExportMovie::PlayExport()
{
    const SInt32 count = mSet->GetMediaCount();
    StExportProgress progress(*mSet, count, kProgressTitleItem);
    try {
        BeginExport();
    } catch (const LException& e) {
        EndExport();
        // Allocation errors become result codes, so that CreateAMovie can discard the partial file
        // and report them.
        return e.GetErrorCode() == memFullErr ? OSErr(memFullErr) : OSErr(e.GetErrorCode());
    } catch (const std::bad_alloc&) {
        EndExport();
        return memFullErr;
    }
    mSet->UpdateAllTextLayer();
    CImageTrack::PaintBlack(*mImageA, mMovieRect);
    CImageTrack::PaintBlack(*mImageB, mMovieRect);
    CImageTrack::PaintBlack(*mWorkImage, mMovieRect);

    // The movie opens on black for the time given in the settings, and the first slide's
    // transition starts from there.
    AddCurrentWorkImage(SlideSeconds(nullptr) * kTimeScale);
    mStopRequested = false;
    // One step more than there are slides: with 3 slides, the fourth has none and leads back to
    // black using the last transition in force. A stop skips it, so a stopped movie ends on the
    // last slide written.
    for (SInt32 i = 1; i <= count + 1 && mWriteError == noErr; ++i) {
        CImageMedia* slide = i <= count ? mSet->GetMedia(i) : nullptr;
        // Remembered so that Run1Effect can keep the progress window on this slide during its
        // transition.
        mProgressIndex = i;
        if (mStopRequested || CheckProgress(i) == kStopMessage) {
            mStopped = true;
            break;
        }
        // The last incoming picture becomes the outgoing one without copying pixels. This must
        // precede ComposeB, which overwrites mImageB.
        std::swap(mImageA, mImageB);
        // A slide without a transition of its own keeps the one before it. Until some slide brings
        // one, mCurTrans is null.
        if (slide != nullptr && slide->GetTrans() != nullptr)
            mCurTrans = slide->GetTrans();
        ComposeB(slide);
        AddSlideFrames(slide);
        DrawLastFrame(slide);
        mPrevSlide = slide;
    }
    EndExport();
    return mWriteError;
}
