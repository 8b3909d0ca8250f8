// The movie export: the set as one QuickTime movie. Every slide is a frame composed as the
// show composes it, held for the slide's time, brought on through its transition rendered frame
// by frame; a black opening and closing; the background-music files laid end to end as the
// sound track, cut at the pictures' end. The movie is written under a temporary name beside the
// chosen file and takes its place only when complete.
#pragma once

#include "engine/CEngineHost.h"
#include "engine/CImageTrack.h"
#include "engine/PrefRecords.h"
#include "files/FSSpec.h"
#include "media/MovieFileWriter.h"
#include "quickdraw/LGWorld.h"

#include <functional>
#include <memory>
#include <string>

class CExportSettingsDialog;
template <class Options>
class TSettingsPanes;
class CImageTrans;
class LCommander;

class CExportMovie {
public:
    using StoreOptions = std::function<void(const MovieOptions&)>;

    // Items of the error list (210) this export reports, in one place.
    static constexpr SInt16 kCodecErrorItem = 34;
    static constexpr SInt16 kMovieSizeErrorItem = 35;
    static constexpr SInt16 kSlideSecondsErrorItem = 36;
    static constexpr SInt16 kTransSecondsErrorItem = 37;
    static constexpr SInt16 kFrameRateErrorItem = 38;

    // The bounds of the settings' numbers.
    static constexpr SInt32 kMinMovieSide = 16;
    static constexpr SInt32 kMaxMovieSide = 4096;
    static constexpr SInt32 kMaxSeconds = 120;
    static constexpr SInt32 kMaxFramesPerSecond = 60;

    CExportMovie(CEngineHost* app, CImageTrack* set, const MovieOptions& options, StoreOptions storeDefaults,
                 LCommander* super = CEngineHost::sAppCommander);
    virtual ~CExportMovie();
    CExportMovie(const CExportMovie&) = delete;
    CExportMovie& operator=(const CExportMovie&) = delete;

    // Settings, file, movie. Either cancel writes nothing; true only when the movie was made.
    virtual Boolean DoExport();
    virtual Boolean DoSettings();
    virtual void GetCurrentSettings();
    virtual Boolean GetDestinationFile(FSSpec& file);
    virtual void GetCompressionSetting();
    virtual void UpdateCompressionStatus();
    // Builds the movie at the destination; a failure is reported, and leaves a file that was
    // there as it was. False then.
    virtual Boolean CreateAMovie();
    // The video: every frame of the opening, the slides and the closing.
    virtual OSErr CreateVideoTrack();
    // The music list's files end to end, cut at the video's end (none without music).
    virtual OSErr CreateAudioTrack();
    // The first "sltempmov_%03d.mov" that is free in the destination's folder.
    virtual void CreateTempFileName(Str255& name) const;
    virtual void BeginExport();
    virtual void EndExport();
    // The runner of the slide set, drawing into the work image: 0 when the transition from
    // one slide to the next (nullptr: the closing frame) is ready.
    virtual SInt32 BeginEffect(CImageMedia* from, CImageMedia* to);
    virtual void EndEffect();
    // One frame of the transition into the work image, added to the movie.
    virtual OSErr Run1Effect(SInt32 frame, CImageMedia* to);
    virtual OSErr RunEffect(CImageMedia* to);
    // Opening, slides and closing behind the progress window.
    virtual OSErr PlayExport();
    // The work image as the next frame, lasting duration units of 1/600 s.
    virtual OSErr AddCurrentWorkImage(SInt32 duration);

    // The compression status line of these settings, e.g. "H.264 codec, 24 bit color, medium
    // quality".
    static std::string CompressionStatus(const MovieOptions::Spatial& spatial);
    // How long the slide's last frame stays, in seconds (nullptr: the opening and closing).
    SInt32 SlideSeconds(const CImageMedia* slide) const;
    // The movie's frame: the largest slide or the options' size, within the bounds above, with
    // even sides for a codec that needs them.
    Rect MovieRect() const;

    const MovieOptions& GetOptions() const { return mOptions; }
    void SetDestinationFile(const FSSpec& file) { mFile = file; }
    Boolean WasStopped() const { return mStopped; }

private:
    // The settings dialog's panes and the options' fields they show.
    static const TSettingsPanes<MovieOptions>& Panes();
    Boolean CheckSettings(CExportSettingsDialog& dialog) const;
    SInt32 FramesPerSecond() const;
    SInt32 TransitionFrames() const;
    // Composes a slide into B; a movie slide's last frame goes into B afterwards.
    void ComposeB(CImageMedia* slide);
    void DrawLastFrame(CImageMedia* slide);
    // Brings on B: through the transition in force, else as one still frame.
    void AddSlideFrames(CImageMedia* slide);
    void ReportFailure(OSErr err) const;
    // Shows slide i (beyond the last: the closing frame) in the progress window and answers
    // its message.
    MessageT CheckProgress(SInt32 i);

    CEngineHost* mApp;
    CImageTrack* mSet;
    MovieOptions mOptions;
    StoreOptions mStoreDefaults;
    LCommander* mSuper;
    CExportSettingsDialog* mDialog = nullptr;   // while the settings dialog is open

    FSSpec mFile;
    FSSpec mTempFile;
    Rect mScreenRect{};
    Rect mMovieRect{};
    std::unique_ptr<LGWorld> mImageA;
    std::unique_ptr<LGWorld> mImageB;
    std::unique_ptr<LGWorld> mWorkImage;
    CImageTrans* mCurTrans = nullptr;
    CImageMedia* mPrevSlide = nullptr;
    MovieFileWriter mWriter;
    OSErr mWriteError = noErr;   // the first frame that could not be written ends the export
    Boolean mSettingsChosen = false;
    Boolean mStopped = false;
    Boolean mStopRequested = false;   // Stop during a transition: the export ends after it
    SInt32 mProgressIndex = 0;
    Boolean mSoundTrackAdded = false;
};
