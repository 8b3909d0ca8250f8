// The slide set of the open set file: the ordered, 1-based list of slides, which it owns,
// and its block of the set file. While background music plays it repeats, so that the event
// loop gives the music its steps.
#pragma once

#include "engine/CImageMedia.h"
#include "engine/CFiler.h"
#include "engine/CImageMediaComparator.h"
#include "engine/CKeptSlides.h"
#include "effects/EffectSequence.h"
#include "effects/QTAtomContainer.h"
#include "files/FSSpec.h"
#include "framework/LPeriodical.h"
#include "framework/StDialogHandler.h"
#include "media/Movies.h"
#include "quickdraw/IconServices.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CAudioCD;
class CChromatone;
class CEngineHost;
class CMyMovieController;
class CSlideControllerView;
class CSlideControllerWindow;
class CSlideShowPreviewWindow;
class CSlideWindow;
class LOverlayWindow;
class LProgressBar;
class LPushButton;
class LStaticText;
class CTransPlugIn;
class LGWorld;
class LStream;
class LWindow;

class CImageTrack : public LPeriodical {
public:
    // Insertion index that appends.
    static constexpr SInt32 kAtEnd = 0x7FFFFFFF;
    // Title of the progress window while a set is read (string list 201).
    static constexpr SInt32 kReadingTitleIndex = 13;
    // The Telestrator's colours by index: the creator and types its icons are registered
    // under, which are also the commands of the drawing options' colour buttons.
    static constexpr OSType kTelestratorIconCreator = 'COSL';
    static constexpr std::array<OSType, 5> kTelestratorColorTypes{'pcR ', 'pcG ', 'pcB ', 'pcY ', 'pcK '};

    explicit CImageTrack(CEngineHost* app);
    ~CImageTrack() override;
    CImageTrack(const CImageTrack&) = delete;
    CImageTrack& operator=(const CImageTrack&) = delete;

    virtual CImageMedia* GetMedia(SInt32 index) const;
    virtual SInt32 GetMediaCount() const { return static_cast<SInt32>(mSlides.size()); }
    virtual void SetApp(CEngineHost* app) { mApp = app; }
    // Inserts a slide at a 1-based index; kAtEnd or any index past the end appends.
    virtual void AddMedia(SInt32 at, std::unique_ptr<CImageMedia> slide);
    // Orders the slides by the key (name, size, type, date); slides that tie keep their order.
    virtual void DoSort(SInt16 key);

    // The slide block: the count, then each slide's entry, with the entries kept for slides
    // whose files were not found in their places.
    virtual void Save(LStream& stream) const;
    // The block of a set written for another place, with the slides' files as refs names them:
    // the slides shown alone.
    void SaveWithFiles(LStream& stream, const StoredFileRefs& refs) const;
    // Reads the slide block of a set of the given version, behind the progress window (stop
    // disabled) when showProgress is set; slides whose files cannot be found are left out of
    // the list and their entries kept, and a damaged entry ends the block. The thumbnails are
    // made on every core, in slide order.
    virtual void Read(LStream& stream, UInt32 version, Boolean showProgress = false);

    // What the last Read left out: the slides whose pictures or movies were not found and the
    // slides' sounds not found (the names of the first few of these files, in set order), and
    // the slides in a damaged part of the file.
    struct LeftOutSlides {
        static constexpr std::size_t kNamesKept = 3;
        SInt32 pictures = 0;
        SInt32 movies = 0;
        SInt32 sounds = 0;
        std::vector<Str63> firstNames;
        SInt32 damaged = 0;
        SInt32 NotFound() const { return pictures + movies + sounds; }
        SInt32 Count() const { return NotFound() + damaged; }
    };
    const LeftOutSlides& GetLeftOut() const { return mLeftOut; }
    // The slides the set file holds: those in the list and those kept while not found.
    SInt32 GetStoredCount() const { return GetMediaCount() + mKept.GetCount(); }
    // The kept slides and the slides' sounds not found are given up: the set no longer has
    // them. True when there were any.
    Boolean RemoveNotFound();

    // Title of the progress window while files are added (string list 201).
    static constexpr SInt32 kAddingTitleIndex = 13;
    // Message of the progress window's stop button.
    static constexpr MessageT kStopMessage = 'stop';

    // The current slide: index 0 and nullptr when there is none.
    virtual SInt32 GetCurIdx() const { return mCurIdx; }
    virtual CImageMedia* GetCurMedia() const { return mCurMedia; }
    // Makes the slide at the index current (0 or an index outside the list: none) and tells
    // the application object.
    virtual void SetCurIdx(SInt32 index);

    // ---- Adding and removing slides (CImageTrackEditing.cpp).
    // Adds the files of the folder tree (creation-date order), kept together from `at` on. A
    // scan that takes more than a moment shows the progress window, whose stop button ends
    // it; nothing is added then.
    virtual void AddFromFolder(const FSSpec& folder, SInt32 at);
    // Scanning shows no window for this many ticks.
    static constexpr UInt32 kQuietScanTicks = 30;
    // Appends the files of the folder tree as AddFromFolder lists them, behind the progress
    // window when the scan takes more than a moment (it stays open for the add that follows);
    // false when the user stopped the scan.
    virtual Boolean ScanFolder(const FSSpec& folder, std::vector<MyFileInfo>& files);
    // Adds the files in list order from `at` on (kAtEnd appends). Shows the progress window;
    // its stop button ends the add and keeps what was added.
    virtual void AddFiles(const std::vector<FSSpec>& files, SInt32 at);
    // The same for files as a scan described them (or, listed 0, only named).
    virtual void AddFiles(const std::vector<MyFileInfo>& files, SInt32 at);
    // Adds one file without the progress window.
    virtual void Add1File(const FSSpec& file, SInt32 at);
    // Adds text-only slides after the current slide (or at the start when none is
    // current), else at the end.
    virtual void AddSlides(SInt32 count, Boolean afterCurrent);
    // True when a slide's file is this very file (same volume, folder and name). The set
    // keeps an index of its slides' files, so the answer takes the same time for any count.
    virtual Boolean IsExist(const FSSpec& file) const;

    // Removes the slide at the index; returns it when deleteIt is false (a slide being moved).
    virtual std::unique_ptr<CImageMedia> RemoveMedia(SInt32 index, Boolean deleteIt);
    // Removes the slides at the ascending indices (as they were before the call); returns them
    // in list order when deleteIt is false.
    virtual std::vector<std::unique_ptr<CImageMedia>> RemoveMedia(const std::vector<SInt32>& indices,
                                                                  Boolean deleteIt);
    // Removes and deletes the current slide; its former index, 0 when there was none.
    virtual SInt32 RemoveCurMedia();

    // (0, 0, widest poster width, highest poster height) over all slides.
    virtual void GetBiggestMediaSize(Rect& r) const;
    // The nearest unscored slide before (after) the index; 0 when there is none.
    virtual SInt32 FindPrevNotScoredSlide(SInt32 index) const;
    virtual SInt32 FindNextNotScoredSlide(SInt32 index) const;

    // ---- Text continuation (CImageTrackText.cpp): every slide's parts that take their look from an earlier slide get
    // it from the nearest one that sets its own (run before a show and after reordering).
    virtual void UpdateAllTextLayer();
    // Fills the part from the nearest slide before index (0: before the current slide) whose
    // same part is on with its own style; true when there is one. Without one, only the style
    // name becomes the list's "head" ("subhead", "body") style when the list has it.
    virtual Boolean GetPrevHeadTextStyle(SInt32 index, TextStyleHead& head) const;
    virtual Boolean GetPrevSubTextStyle(SInt32 index, TextStyleSubhead& sub) const;
    virtual Boolean GetPrevBodyTextStyle(SInt32 index, TextStyleBody& body) const;

    // ---- The progress window of long operations (CImageTrackProgress.cpp). It is shown only while the framework's
    // application runs; without one (tools, tests without a screen) the calls do nothing
    // and DoProgressWindow answers msg_Nothing. A total of 0 shows a bar without an amount
    // and the count alone.
    virtual LWindow* OpenProgressWindow(SInt32 total, SInt32 titleIndex, Boolean canStop);
    virtual MessageT DoProgressWindow(const FSSpec& file, SInt32 i);
    virtual MessageT DoProgressWindow(SInt32 i);
    virtual void CloseProgressWindow();

    // Show sound and background music (CImageTrackSound.cpp).
    // The music step, then the Chromatone player's look at the colour under the mouse.
    void SpendTime(const EventRecord& event) override;
    // Starts the music at the music index: the audio CD (which plays nothing) or the files of
    // the music list. A file that cannot be played is skipped (see the show log); 0, or the
    // error of the last file tried when none plays.
    virtual OSErr PlayBGM();
    // Starts entry i of the music list; 0 without playing for an empty list or entry. On an
    // error nothing plays and the error is returned.
    virtual OSErr PlayBGMFileByIndex(SInt16 i);
    virtual void StopBGM();
    // The file of that name in the system Sounds folder, to its end or until Escape.
    virtual void PlaySnd(const Str255& name);
    // The slide's audio file / a file, to its end or until Escape.
    virtual void PlayAudioFile(CImageMedia* slide);
    virtual void PlayAudioFile(const FSSpec& file);

    // ---- The shows (CImageTrackShow.cpp, CImageTrackTiming.cpp, CImageTrackController.cpp,
    // CImageTrackPreview.cpp, CImageTrackTelestrator.cpp). Positions are 1-based positions
    // of the show order; count + 1 is the black end frame.
    static constexpr ResIDT kShowWindowLayoutID = 129;
    static constexpr ResIDT kControllerLayoutID = 500;
    // Cursors of the waits.
    static constexpr ResIDT kClickCursorID = 1002;
    static constexpr ResIDT kLinkCursorID = 1004;
    static constexpr ResIDT kChromatoneCursorID = 2000;

    // The window and pane classes of the shows, for the layouts.
    static void RegisterShowClasses();
    // Plays the whole show full screen from position max(start, 1); returns when it ends.
    // Nothing happens while a show (full screen or preview) runs already.
    virtual void PlayShow(SInt32 start);
    // Prepares the screen; false (nothing left behind) when the two images cannot be made.
    virtual Boolean BeginShow();
    // Undoes whatever BeginShow did; safe after a partial BeginShow.
    virtual void EndShow();
    // The show order 1..count, shuffled when the preferences ask for it.
    virtual void PrepareSlideList();
    virtual void ShuffleSlideList();
    // Makes the window's port current with the rectangle (nullptr: its whole port) as its
    // visible and clip region.
    virtual void UseEntireWindow(LWindow* window, const Rect* r);
    // Copies the current image onto the show window and flushes it.
    virtual void DrawCurrentSlide();
    // The wait of a slide as its timing says; pos is in and out, -1 ends the show.
    virtual void CheckTiming(SInt32& pos, CImageMedia* slide, UInt32 tick, Boolean preview);
    virtual void TimingAuto(SInt32& pos, UInt32 tick, CImageMedia* slide);
    virtual void TimingMouse(SInt32& pos);
    virtual void TimingLink(SInt32& pos, CImageMedia* slide);
    // Runs a link area; true when the wait is to end.
    virtual Boolean DoLinkAction(const ImageLinkRec& link, SInt32& pos, CImageMedia* slide);
    // Index (set order) of the first slide whose file name equals name ignoring case; 0.
    virtual SInt32 FindLinkFile(const Str255& name) const;
    // Outlines the link area on the show window (drawn twice, it is gone).
    virtual void DrawLinkHilight(const ImageLinkRec& link, Boolean erase);
    virtual void UseCurChromatoneSet(CImageMedia* slide);
    // The key of that virtual code has been pressed: its press, not yet acted on, is taken
    // (a press acts once; a key held down, or let go late, is no new press).
    static Boolean CheckKey(UInt16 keyCode);
    // A mouse-down is the next pending event: waits for the release, flushes the events and
    // answers true.
    static Boolean CheckMouse();
    // True from the start of a show (full screen or preview) to its end.
    Boolean IsShowRunning() const { return mShowRunning; }
    // Where the slide on screen was drawn and at what scale its picture was fitted.
    const Rect& GetPictureRect() const { return mPictRect; }
    // How a slide is laid out when composed: the picture-drawing mode (1 natural size, 2
    // fitted, 3 stretched), the main screen's rectangle (what text placed on the screen is
    // laid out for, and the size that counts for a slide without a picture), and whether the
    // text layer is scaled from there to the frame (a frame smaller than the screen).
    struct SlideLayout {
        SInt8 fitMode = 2;
        Rect screen{};
        Boolean scaleText = false;
    };
    // Composes the slide into the current port over r (top-left 0,0) as the shows do: the
    // slide's or the set's background colour, the master slide, the picture, the text layer.
    // pictRect is where the picture landed (r without one), pictScale its scale there.
    void ComposeSlideImage(CImageMedia* slide, const Rect& r, const SlideLayout& layout, Rect& pictRect,
                           double& pictScale) const;
    double GetPictureScale() const { return mPictScale; }
    const std::vector<SInt32>& GetSlideList() const { return mSlideList; }
    CSlideWindow* GetSlideWindow() const { return mSlideWindow; }

    // The transition the next slide change uses (nullptr: none).
    CImageTrans* GetTransInForce() const { return mCurTrans; }

    // The controller palette of the full-screen show.
    virtual void OpenSlideController();
    virtual void CloseSlideController();
    // The palette is gone (its window tells it, also when the user closed it).
    virtual void ControlPaletteClosed();
    // One poll: fetches the next event and returns the palette's message (0: none).
    virtual SInt32 HandleController();
    virtual SInt32 HandleSlideController();
    virtual void UpdateSlideController(CImageMedia* slide, Boolean paused);
    CSlideControllerWindow* GetControllerWindow() const { return mControllerWindow; }
    SInt32 GetSliderValue() const { return mSliderValue; }

    // The preview show in the show-preview palette.
    virtual void PlayShowPreview(LWindow* window, SInt32 start);
    virtual Boolean BeginShowPreview(LWindow* window);
    virtual void EndShowPreview();
    virtual SInt32 HandlePreviewController();

    // The drawing overlay over the full-screen show; true only when left with Space (which
    // counts only when spaceEnds is set).
    virtual Boolean DoTelestrator(Boolean spaceEnds);
    LOverlayWindow* GetOverlay() const { return mOverlay.get(); }

protected:
    // Music of a show: the playing file's movie, the list's count when the show began and the
    // entry that plays (1-based); the audio-CD player while that source is chosen.
    Movie mMusicMovie = nullptr;
    SInt16 mMusicCount = 0;
    SInt16 mMusicIndex = 0;
    // The file that plays next and its entry, opened and decoded while the one before plays and
    // started to follow it in the mix without a pause; nil when none is waiting.
    Movie mNextMusicMovie = nullptr;
    SInt16 mNextMusicIndex = 0;
    std::unique_ptr<CAudioCD> mAudioCD;
    // The show's Chromatone player (the application's), while a show runs.
    CChromatone* mChromatone = nullptr;

    // Show state: nil and zero outside a show.
    LWindow* mShowWindow = nullptr;
    CSlideWindow* mSlideWindow = nullptr;
    CSlideShowPreviewWindow* mPreviewWindow = nullptr;
    Rect mShowRect{};
    Rect mScreenRect{};
    std::unique_ptr<LGWorld> mWorld1;
    std::unique_ptr<LGWorld> mWorld2;
    LGWorld* mPrevWorld = nullptr;
    LGWorld* mCurWorld = nullptr;
    Rect mPictRect{};
    double mPictScale = 1.0;
    CImageTrans* mCurTrans = nullptr;
    std::vector<SInt32> mSlideList;
    SInt32 mPrevPos = 0;
    SInt32 mPaletteMessage = 0;
    SInt32 mSliderValue = 0;
    CSlideControllerWindow* mControllerWindow = nullptr;
    CSlideControllerView* mControllerView = nullptr;
    EventRecord mEvent{};
    Boolean mGotEvent = false;
    Boolean mChromatoneOn = false;
    Boolean mShowRunning = false;
    Boolean mScreenPrepared = false;   // the menu bar and the palettes are hidden
    Boolean mNavigated = false;
    std::unique_ptr<LOverlayWindow> mOverlay;

public:
    // ---- The transition runner (CImageTrackEffect.cpp).
    // What a transition is drawn with; the show sets it before BeginEffect and keeps it
    // alive until EndEffect.
    static constexpr SInt32 kEffectSteps = 30;
    // Who runs a transition, as a plug-in is told: a show into its window, or the movie
    // export into an offscreen image.
    static constexpr SInt8 kShowTypeShow = 1;
    static constexpr SInt8 kShowTypeMovie = 2;
    static constexpr SInt8 kDestTypeWindow = 1;
    static constexpr SInt8 kDestTypeOffscreen = 2;
    struct EffectStage {
        CImageTrans* trans = nullptr;   // the transition in force
        GrafPtr dest = nullptr;         // the show window's port (or the export's image)
        Rect rect{};                    // the show rectangle (top-left 0,0)
        LGWorld* imageA = nullptr;      // the outgoing slide's picture
        LGWorld* imageB = nullptr;      // the incoming slide's picture
        SInt32 steps = kEffectSteps;
        SInt8 showType = kShowTypeShow;
        SInt8 destType = kDestTypeWindow;
    };
    // Paints the image black: the opening, the end frame, the picture before the first slide.
    static void PaintBlack(LGWorld& world, const Rect& r);
    // Whether the transition draws anything: one is given, it is not "none", and a plug-in
    // transition has its plug-in.
    static Boolean TransitionRuns(const CImageTrans* trans);
    // Virtual key code of Escape, which stops a transition.
    static constexpr UInt16 kEscapeKey = 53;

    virtual void SetEffectStage(const EffectStage& stage) { mStage = stage; }
    virtual const EffectStage& GetEffectStage() const { return mStage; }
    // Readies the transition from one slide (nullptr at the start of a show) to the next
    // (nullptr for the closing black frame): 0, else an error (1 when a plug-in transition
    // cannot begin). Nothing of it is left when it fails.
    virtual SInt32 BeginEffect(CImageMedia* from, CImageMedia* to);
    // Draws one step, 1 to the stage's steps.
    virtual OSErr Run1Effect(SInt32 step);
    // Draws every step, showing each; Escape or a failing step ends it early.
    virtual OSErr RunEffect();
    // Ends the transition and releases what BeginEffect made.
    virtual void EndEffect();

private:
    void ReleaseEffect();
    SInt32 BeginPlugInEffect(CTransPlugIn& plugIn, CImageMedia* from, CImageMedia* to);
    OSErr BeginQTEffect(OSType type);

    EffectStage mStage;
    CTransPlugIn* mEffectPlugIn = nullptr;     // the plug-in of the transition running
    ImageDescriptionHandle mEffectDesc;
    QTAtomContainer mEffectContainer = nullptr;
    ImageSequence mEffectSequence = nullptr;
    TimeBase mEffectTimeBase = nullptr;
    SInt32 mEffectStep = 0;
    ImageDescriptionHandle mSrcADesc;
    ImageDescriptionHandle mSrcBDesc;
    SInt32 mEffectStepCount = 0;

private:
    // One show (the preview when it has the preview's window): the show state set, begin, the
    // loop when it began, and the end whatever leaves the loop.
    void RunShow(SInt32 start, LWindow* previewWindow, const std::function<Boolean()>& begin,
                 void (CImageTrack::*end)());
    // Has the picture of the slide at the position decoded ahead, fitted into the box.
    void PrefetchPosition(SInt32 pos, const Rect& box) const;
    // One show from its first pass to its end frame; the callers begin and end it.
    void RunShowLoop(SInt32 start, Boolean preview);
    // Composes the slide at pos (nullptr: the end frame) into the current image.
    void ComposeSlide(CImageMedia* slide, SInt32 pos, Boolean preview, Boolean numberLine);
    // Brings the current image on screen: through the transition in force or by a copy.
    void ShowComposedSlide(CImageMedia* from, CImageMedia* to, Boolean preview);
    void CopyCurrentToWindow(Boolean flush);
    // The movie of a movie slide, in the show window; the wait follows unless navigated, and
    // pos is -1 when Escape ended it (the show ends).
    void PlayShowMovie(CImageMedia* slide, SInt32& pos, UInt32 tick, Boolean preview);
    // A movie without its controller fetches no events: the next key pressed since the last look
    // becomes the fetched event (so that a tap counts), the clicks stay for CheckMouse.
    void TakeKeyPress();
    // The checks every wait makes on each pass; true when the wait ends.
    Boolean CommonWaitChecks(SInt32& pos, Boolean withSlider, Boolean clickWait);
    // A key of the waits and of a movie: pressed by the event fetched last. Each press is one
    // key-down event, fetched once, so it acts once however long the key is held and however
    // late its release is read.
    Boolean WaitKey(UInt16 keyCode) const;
    // The wait's cursor: the Chromatone cursor when the player is on, else the given one.
    void SetWaitCursor(ResIDT id) const;
    SInt32 ShowCount() const { return static_cast<SInt32>(mSlideList.size()); }
    CImageMedia* SlideAtPosition(SInt32 pos) const;
    void MakeShowImages();
    void ForgetShowImages();


    // Starts the first entry from the music index on that plays, wrapping the list once.
    OSErr StartMusicFromIndex();
    // The entry's file as a movie; nil for an empty list or name, and nil with the error (told
    // in the show's log) when the file cannot be played.
    OSErr OpenMusicFile(SInt16 i, Movie& movie);
    // Opens the first entry after the one that plays that can be played (wrapping the list
    // once) and has it follow the music, when the list has more than one entry.
    void QueueNextMusic();
    void DisposeMusic();
    SInt16 MusicIndexAfter(SInt16 i) const { return SInt16(i >= mMusicCount ? 1 : i + 1); }
    // The music step: the file that plays gets time, and at its end the next one starts (a
    // single file loops by itself). The drawing overlay gives it too, so that the music goes
    // on meanwhile.
    void GiveMusicTime();

    // The files as a scan described them, or (listed 0) only named.
    void AddFileList(const std::vector<MyFileInfo>& files, SInt32 at);
    void EndAdding(SInt32 countBefore);
    void NoteLeftOut(const CImageMedia& slide, CImageMedia::EEntry result);
    void NoteLeftOutName(const Str63& name);
    // Keeps the entry that the stream holds from start to where it stands now.
    void KeepEntry(LStream& stream, SInt64 start, UInt32 version, const CImageMedia* after);
    void SlidesAdded();
    // Every change of the list goes through these two, which keep the file index in step.
    void InsertSlide(std::size_t at, std::unique_ptr<CImageMedia> slide);
    std::unique_ptr<CImageMedia> TakeSlide(std::size_t at);
    void IndexFile(const CImageMedia& slide, int change);
    void ForgetCurrentIf(const CImageMedia* removed);
    void SyncCurIdx();
    void FindProgressPanes(SInt32 titleIndex);
    void SetProgressTitle(SInt32 titleIndex);
    void SetProgressPath(const FSSpec& file);
    Boolean ShowsStep(SInt32 i);
    MessageT ProgressStep(SInt32 i, Boolean shown);

    SInt32 mCurIdx = 0;
    CImageMedia* mCurMedia = nullptr;
    std::unique_ptr<StDialogHandler> mProgress;
    LStaticText* mProgressPath = nullptr;
    LStaticText* mProgressNumber = nullptr;
    LProgressBar* mProgressBar = nullptr;
    LPushButton* mProgressStop = nullptr;
    SInt32 mProgressTotal = 0;
    UInt32 mProgressShownAt = 0;   // tick of the last step shown

    // The Telestrator's colour icons, from the bundle's icon files (nullptr: not registered).
    void RegisterTelestratorIcons();
    void ReleaseTelestratorIcons();
    std::array<IconRef, kTelestratorColorTypes.size()> mTelestratorIcons{};

    CEngineHost* mApp;
    std::vector<std::unique_ptr<CImageMedia>> mSlides;
    CImageMediaComparator mComparator;
    LeftOutSlides mLeftOut;
    CKeptSlides mKept;

    // How many slides have each file, for IsExist.
    std::unordered_map<FSSpec, SInt32, FSSpecHash> mFileIndex;
};
