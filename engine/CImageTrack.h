// The slide set of the open set file: the ordered, 1-based list of slides, which it owns,
// and its block of the set file. While background music plays it repeats, so that the event
// loop gives the music its steps.
#pragma once

#include "engine/CImageMedia.h"
#include "engine/CImageMediaComparator.h"
#include "effects/EffectSequence.h"
#include "effects/QTAtomContainer.h"
#include "files/FSSpec.h"
#include "framework/LPeriodical.h"
#include "framework/StDialogHandler.h"
#include "media/Movies.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CAudioCD;
class CChromatone;
class CEngineHost;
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

    // The slide block: the count, then each slide's entry.
    virtual void Save(LStream& stream) const;
    // Reads the slide block of a set of the given version, behind the progress window (stop
    // disabled) when showProgress is set; slides whose files cannot be found are dropped, and
    // a damaged entry ends the block. The thumbnails are made on every core, in slide order.
    virtual void Read(LStream& stream, UInt32 version, Boolean showProgress = false);

    // The slides that the last Read left out: those whose files were not found (the names of
    // the first few kept), and those in a damaged part of the file.
    struct LeftOutSlides {
        static constexpr std::size_t kNamesKept = 3;
        SInt32 notFound = 0;
        std::vector<Str63> firstNames;
        SInt32 damaged = 0;
        SInt32 Count() const { return notFound + damaged; }
    };
    const LeftOutSlides& GetLeftOut() const { return mLeftOut; }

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

    // Adds the files of the folder tree (creation-date order), kept together from `at` on. A
    // scan that takes more than a moment shows the progress window, whose stop button ends
    // it; nothing is added then.
    virtual void AddFromFolder(const FSSpec& folder, SInt32 at);
    // Scanning shows no window for this many ticks.
    static constexpr UInt32 kQuietScanTicks = 30;
    // Appends the files of the folder tree as AddFromFolder lists them, behind the progress
    // window when the scan takes more than a moment (it stays open for the add that follows);
    // false when the user stopped the scan.
    virtual Boolean ScanFolder(const FSSpec& folder, std::vector<FSSpec>& files);
    // Adds the files in list order from `at` on (kAtEnd appends). Shows the progress window;
    // its stop button ends the add and keeps what was added.
    virtual void AddFiles(const std::vector<FSSpec>& files, SInt32 at);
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

    // Index of the first slide whose file has that name, ignoring case; 0 when none has.
    virtual SInt32 FindLinkFile(const Str255& name) const;

    // (0, 0, widest poster width, highest poster height) over all slides.
    virtual void GetBiggestMediaSize(Rect& r) const;
    // The nearest unscored slide before (after) the index; 0 when there is none.
    virtual SInt32 FindPrevNotScoredSlide(SInt32 index) const;
    virtual SInt32 FindNextNotScoredSlide(SInt32 index) const;

    // Text continuation: every slide's parts that take their look from an earlier slide get
    // it from the nearest one that sets its own (run before a show and after reordering).
    virtual void UpdateAllTextLayer();
    // Fills the part from the nearest slide before index (0: before the current slide) whose
    // same part is on with its own style; true when there is one. Without one, only the style
    // name becomes the list's "head" ("subhead", "body") style when the list has it.
    virtual Boolean GetPrevHeadTextStyle(SInt32 index, TextStyleHead& head) const;
    virtual Boolean GetPrevSubTextStyle(SInt32 index, TextStyleSubhead& sub) const;
    virtual Boolean GetPrevBodyTextStyle(SInt32 index, TextStyleBody& body) const;

    // The progress window of long operations. It is shown only while the framework's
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

protected:
    // Music of a show: the playing file's movie, the list's count when the show began and the
    // entry that plays (1-based); the audio-CD player while that source is chosen.
    Movie mMusicMovie = nullptr;
    SInt16 mMusicCount = 0;
    SInt16 mMusicIndex = 0;
    std::unique_ptr<CAudioCD> mAudioCD;
    // The show's Chromatone player (the application's), while a show runs.
    CChromatone* mChromatone = nullptr;

public:
    // ---- The transition runner.
    // What a transition is drawn with; the show sets it before BeginEffect and keeps it
    // alive until EndEffect.
    struct EffectStage {
        CImageTrans* trans = nullptr;   // the transition in force
        GrafPtr dest = nullptr;         // the show window's port
        Rect rect{};                    // the show rectangle (top-left 0,0)
        LGWorld* imageA = nullptr;      // the outgoing slide's picture
        LGWorld* imageB = nullptr;      // the incoming slide's picture
    };
    static constexpr SInt32 kEffectSteps = 30;
    // Virtual key code of Escape, which stops a transition.
    static constexpr UInt16 kEscapeKey = 53;

    virtual void SetEffectStage(const EffectStage& stage) { mStage = stage; }
    virtual const EffectStage& GetEffectStage() const { return mStage; }
    // Readies the transition from one slide (nullptr at the start of a show) to the next
    // (nullptr for the closing black frame): 0, else an error (1 when a plug-in transition
    // cannot begin). Nothing of it is left when it fails.
    virtual SInt32 BeginEffect(CImageMedia* from, CImageMedia* to);
    // Draws one step, 1 to kEffectSteps.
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
    // Starts the first entry from the music index on that plays, wrapping the list once.
    OSErr StartMusicFromIndex();

    void AddFileList(const std::vector<FSSpec>& files, SInt32 at);
    void EndAdding(SInt32 countBefore);
    void NoteLeftOut(const CImageMedia& slide, CImageMedia::EEntry result);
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

    CEngineHost* mApp;
    std::vector<std::unique_ptr<CImageMedia>> mSlides;
    CImageMediaComparator mComparator;
    LeftOutSlides mLeftOut;

    // The file of a slide as IsExist compares it, and how many slides have it.
    struct FileKey {
        SInt16 vRefNum = 0;
        SInt32 parID = 0;
        std::string name;
        bool operator==(const FileKey&) const = default;
    };
    struct FileKeyHash {
        std::size_t operator()(const FileKey& key) const;
    };
    static FileKey KeyOf(const FSSpec& file);
    std::unordered_map<FileKey, SInt32, FileKeyHash> mFileIndex;
};
