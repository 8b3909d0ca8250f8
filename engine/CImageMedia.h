// One slide of a set: a picture file, a movie or a text-only slide, with everything the user
// can set on it (transition, text layer, link areas, sounds, timing, colours, caption,
// flip/rotate state, Chromatone settings and score), and its record in the set file.
#pragma once

#include "engine/CImageTrans.h"
#include "engine/CTextLayer.h"
#include "engine/SlideRecords.h"
#include "engine/StoredFileRefs.h"
#include "files/FSSpec.h"
#include "media/ImageDescription.h"
#include "media/Movies.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/Picture.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

struct MyFileInfo;

#include <memory>
#include <optional>
#include <vector>

class CEngineHost;
class LStream;
struct PreviewInfoRec;

class CImageMedia {
public:
    // Size of a slide record in the set file, and in files before the score was added.
    static constexpr std::size_t kRecordSize = 348;
    static constexpr std::size_t kOldRecordSize = 252;
    // Caption (Str63) and description (Str255) as they follow the record.
    static constexpr std::size_t kCaptionBlockSize = 320;
    // File type of a slide without a file.
    static constexpr OSType kTextOnlyType = '?\?\?\?';

    // The application object the slides call back; set before any slide is made.
    static CEngineHost* sApp;

    explicit CImageMedia(Boolean textOnly);
    explicit CImageMedia(const FSSpec& file);
    // A slide for a file whose thumbnail comes later, from ThumbnailFromCache or
    // ThumbnailFromFile (slides made many at a time, their pictures decoded ahead meanwhile).
    // It counts as unsupported until one of them has made the thumbnail.
    struct ThumbnailLater {};
    CImageMedia(const FSSpec& file, ThumbnailLater);
    // The same for a file that a folder scan has just described: its type, date and lengths
    // are taken as the scan found them, not read again.
    CImageMedia(const MyFileInfo& described, ThumbnailLater);
    virtual ~CImageMedia() = default;
    CImageMedia(const CImageMedia&) = delete;
    CImageMedia& operator=(const CImageMedia&) = delete;

    virtual void GetFile(FSSpec& file) const { file = mFile; }
    virtual UInt32 GetDate() const { return mDate; }
    virtual SInt64 GetSize() const { return mSize; }
    virtual OSType GetType() const { return mType; }
    virtual const ImageDescription* GetImageDesc() const { return &mImageDesc; }
    virtual Boolean GetUnsupported() const { return mUnsupported; }
    // The thumbnail (at most 128 x 96), owned by the slide; nullptr while it has none.
    virtual PicHandle GetThumbnail() const { return mThumbnail.get(); }
    // A text-only slide answers for the master slide it shows (imaging code).
    virtual void GetPosterRect(Rect& r) const;
    virtual void GetThumbnailRect(Rect& r) const;

    virtual CImageTrans* GetTrans() const { return mTrans.get(); }
    virtual CTextLayer* GetTextLayer() const { return mTextLayer.get(); }
    virtual const std::vector<ImageLinkRec>& GetLinks() const { return mLinks; }
    virtual SInt32 GetLinkCount() const { return static_cast<SInt32>(mLinks.size()); }

    virtual Boolean GetPlayTransSnd() const { return mPlayTransSnd; }
    virtual const Str63& GetNameTransSnd() const { return mTransSndName; }
    // A sound switched on whose file was not found when the set was read plays nothing, but
    // the slide keeps it (file and switch) for the set file until the user changes it.
    virtual Boolean GetPlayAudioFile() const { return mPlayAudioFile && !mAudioFileMissing; }
    virtual void GetAudioFile(FSSpec& file) const { file = mAudioFile; }
    virtual void SetPlayAudioFile(Boolean play);
    virtual void SetAudioFile(const FSSpec& file);
    Boolean GetAudioFileMissing() const { return mAudioFileMissing; }
    // The user chose to remove what was not found: the sound is off and names no file.
    void ForgetMissingAudioFile();

    virtual Boolean GetUseMasterSlide() const { return mUseMasterSlide; }
    virtual void SetUseMasterSlide(Boolean use) { mUseMasterSlide = use; }
    virtual Boolean GetUseBackColor() const { return mUseBackColor; }
    virtual void GetBackColor(RGBColor& color) const { color = mBackColor; }
    virtual void SetUseBackColor(Boolean use) { mUseBackColor = use; }
    virtual void SetBackColor(const RGBColor& color) { mBackColor = color; }

    virtual Boolean GetLoopMovie() const { return mLoopMovie; }
    virtual void SetLoopMovie(Boolean loop) { mLoopMovie = loop; }
    virtual Boolean GetShowMovieController() const { return mShowMovieController; }
    virtual void SetShowMovieController(Boolean show) { mShowMovieController = show; }
    // The slide's own timing, whatever the custom-timing flag says.
    virtual Boolean GetCustomTiming() const { return mCustomTiming; }
    virtual void SetCustomTiming(Boolean custom) { mCustomTiming = custom; }
    virtual SInt16 GetTimeType() const { return mTimeType; }
    virtual void SetTimeType(SInt16 type) { mTimeType = type; }
    virtual SInt16 GetTimeDuration() const { return mTimeDuration; }
    virtual void SetTimeDuration(SInt16 seconds) { mTimeDuration = seconds; }

    virtual Boolean GetTextOnly() const { return mTextOnly; }
    virtual const Str63& GetImageCaption() const { return mCaption; }
    // Keeps at most 63 bytes (255 for the description), cut on a character boundary.
    virtual void SetImageCaption(const Str255& caption);
    virtual const Str255& GetImageDescription() const { return mDescription; }
    virtual void SetImageDescription(const Str255& description) { mDescription = description; }

    virtual void GetTransStatus(TransStatus& status) const { status = mTransform; }
    virtual SInt8 GetChromatoneMode() const { return mChromatoneMode; }
    virtual void SetChromatoneMode(SInt8 mode) { mChromatoneMode = mode; }
    virtual void GetChromatoneSet(ChromatoneSet& set) const { set = mChromatoneSet; }
    virtual void SetChromatoneSet(const ChromatoneSet& set) { mChromatoneSet = set; }
    virtual void GetScoreRec(ScoreRec& score) const { score = mScore; }
    virtual void SetScoreRec(const ScoreRec& score) { mScore = score; }

    // The defaults of every setting.
    virtual void InitMore();
    // 'MooV', 'MPEG', 'VfW ' and 'dvc!' files are movies.
    virtual Boolean IsMovie() const;
    static Boolean IsMovieType(OSType type);
    // Movies of a movie slide (CImageMediaMovie.cpp); nullptr when the slide is none or its
    // file cannot be played (the show's log says why). GetMovie's movie stands at its start;
    // PlayMovie's plays centred in the port and is the one GetCurFrame shows. The caller
    // disposes of either; after disposing of PlayMovie's it tells the slide (ForgetMovie).
    virtual Movie GetMovie();
    virtual Movie PlayMovie(GrafPtr port);
    void ForgetMovie() { mMovie = nullptr; }
    // Opens the file as a movie (the file is closed again): noErr, or the error and no movie.
    static OSErr QT_OpenMovie(const FSSpec& file, SInt16 flags, Movie& movie);
    // Puts the slide's picture on its background, with its text layer, on the clipboard
    // (CImageMediaClipboard.cpp). A memory shortage shows the memory warning instead.
    virtual void CopyImageIntoClipboard();

    // Transition from an entry of the list of available transitions. A plug-in entry whose
    // plug-in is not loaded leaves the slide without a transition.
    virtual Boolean TransApply(const ImageTransData& entry);
    virtual Boolean TransClear();
    // Opens the transition's option dialog; true when the user confirmed it.
    virtual Boolean TransOption();
    // Stores the record (taking over its body text) in the slide's text layer, made when
    // needed; a record with all three parts off removes the layer.
    virtual void TextApply(TextLayerRec&& rec);
    virtual void TextClear();
    virtual void SoundApply(Boolean play, const Str255& name);
    // 'flph', 'flpv' toggle a flip; 'rotl', 'rotr' turn a quarter; other codes do nothing.
    virtual void SetTransform(SInt32 code);

    // Link areas, 1-based in drawing order (the last is on top). Points and rectangles come
    // in canvas coordinates at the given zoom scale.
    virtual Boolean FindLinkObject(Point pt, double scale, SInt32& index) const;
    static Boolean PtInOval(Point pt, const Rect& r);
    virtual void AddLinkObject(const Rect& area, double scale, SInt16 shape);
    virtual void DeleteLinkObject(SInt32 index);
    virtual Boolean GetLinkObject(SInt32 index, ImageLinkRec& rec) const;
    virtual Boolean SetLinkObject(SInt32 index, const ImageLinkRec& rec);

    // The slide's entry of the set file. Save writes a sound kept while its file is not found
    // as it was read; SaveWithFiles (a set written for another place) leaves it off. Read returns false for a slide that is dropped (its
    // file cannot be found, or the entry is damaged); after a damaged entry the stream is
    // left at its end, since nothing after it can be placed.
    virtual void Save(LStream& stream) const;
    // The same entry with the slide's file and audio file as refs names them.
    void SaveWithFiles(LStream& stream, const StoredFileRefs& refs) const;
    virtual Boolean Read(LStream& stream, UInt32 version);
    // What reading an entry gave.
    enum class EEntry { Read, FileNotFound, Damaged };
    // Read without making the thumbnail of a file slide (the caller makes it, as
    // BuildPosterAndThumbnail does). A slide whose file is not found keeps the stored
    // file, so that GetFile names the missing one.
    virtual EEntry ReadEntry(LStream& stream, UInt32 version);

    // Imaging (CImageMediaImaging.cpp).
    static constexpr SInt16 kThumbnailWidth = 128;
    static constexpr SInt16 kThumbnailHeight = 96;
    // Where the last picture or image drawn by the drawing functions below landed.
    static Rect mLastDstRect;

    // Pictures of the slide; the caller owns each (nullptr when none can be made). All but
    // GetCurFrame set the poster rect.
    virtual PicHandle GetPoster();
    virtual PicHandle GetPosterFromImage();
    // The poster no larger than the size (never enlarged): what a show draws fitted to the
    // screen. The poster rect stays the picture's true size.
    virtual PicHandle GetPosterWithin(SInt16 maxWidth, SInt16 maxHeight);
    virtual PicHandle GetPosterFromMovie();
    virtual PicHandle GetImageFromMovie(Movie movie);
    virtual PicHandle GetLastFrame();
    // The movie that PlayMovie started, at its current time.
    virtual PicHandle GetCurFrame();
    // Thumbnail and rectangles, from the preview cache when it is valid; true when the
    // slide has a thumbnail.
    virtual Boolean BuildPosterAndThumbnail();
    // Its two steps. The thumbnail from the preview cache: true when the cache was valid and
    // the slide is done. Otherwise the thumbnail from the file, then the preview cache
    // written when the preference asks for it: true when a thumbnail was made.
    virtual Boolean ThumbnailFromCache();
    virtual Boolean ThumbnailFromFile();
    // The first step in two halves, for a caller that makes many slides: the cache is read
    // and checked (true when valid) and its picture decoded on the worker threads meanwhile;
    // the second half takes the picture (false when it cannot be read after all).
    virtual Boolean BeginThumbnailFromCache();
    virtual Boolean FinishThumbnailFromCache();
    // Rebuilds the thumbnail from pic, or from the slide's kept poster when pic is nullptr
    // (none is made when it has neither); then writes the preview cache when asked to.
    virtual void UpdateThumbnail(PicHandle pic);
    virtual void CalcPosterPictureCenter(const Rect& frame, Rect& out, double scale, Boolean useScreen) const;
    virtual void DrawGWorldCenter(LGWorld* world, const Rect& frame, double scale, Boolean useScreen);
    virtual void DrawPoster(const Rect& frame, double scale, LGWorld* world, PicHandle pic, Boolean useScreen,
                            Rect* out);
    virtual void DrawThumbnailCenter(const Rect& r) const;
    virtual void DrawSmallThumbnailCenter(const Rect& r) const;

    // Picture geometry and drawing shared by the views, the shows and the exports.
    static void CalcFitInRect(const Rect& src, Rect& dst, SInt16 maxW, SInt16 maxH);
    static void CalcCenterRect(const Rect& src, const Rect& frame, Rect& out, double scale);
    static void CalcPictureCenter(PicHandle pic, const Rect& frame, Rect& out, double scale);
    static void DrawPictureCenter(PicHandle pic, const Rect& frame, double scale);
    // Mode 1 natural size centred, 2 fitted (shrink only) and centred, 3 stretched.
    static void DrawPictureMode(PicHandle pic, const Rect& r, SInt8 mode, Rect* out);
    // Draws the slide's text layer, when it has one, over its picture shown at `drawn`, as
    // large against the picture as the full-screen show on that screen draws it: the show fits
    // the picture into the screen (shrinking only) and draws the text at 1.0 there. A slide
    // without a picture counts as the screen's size.
    void DrawTextAsShown(const Rect& drawn, const Rect& screen) const;
    // pic drawn into a 32-bit image of r and recorded as a bitmap picture; caller owns it.
    static PicHandle CreateThumbnailPicture(PicHandle pic, const Rect& r);
    // Writes the world's pixels as a new JPEG file (creator 'ogle', type 'JPEG'); on failure
    // no file is left behind. With replacing, a file of that name is replaced once the new
    // one is complete. Safe on worker threads.
    static OSErr QT_SaveJPEG(LGWorld* world, UInt32 quality, const FSSpec& file, Boolean replacing = false);

    // The picture of an image file slide through its flips and turns, fitted into the box
    // (shrinking only, aspect kept), with the picture's true size and the importer's
    // description when it gave one. It changes neither the slide nor the current resource
    // file, so a worker thread may call it while nothing changes the slide.
    struct ImportedImage {
        UniquePicture picture;
        Rect trueRect;
        std::optional<ImageDescription> description;
    };
    virtual ImportedImage ImportFitted(SInt16 maxWidth, SInt16 maxHeight) const;

    // Preview cache in the resource fork of the slide's file (CImageMediaPreviewCache.cpp).
    virtual Boolean OpenResFork(SInt8 permission, Boolean create);
    virtual void CloseResFork(Boolean update);
    virtual Boolean CheckModifiedDate(UInt32 date) const;
    virtual Boolean CheckTransformation(const TransStatus& t) const;
    virtual void SavePreviewInfo();
    virtual OSErr SetFileModifiedDate(const FSSpec& file, UInt32 date);

private:
    struct SubRecordCounts;
    void TakeFields(const UInt8* rec);
    void ReadSubRecords(LStream& stream, const SubRecordCounts& counts);
    void ReadFileInfo();
    void TakeFileInfo(OSType type, UInt32 date, UInt32 dataLength, UInt32 resourceLength);
    void TypeFromName();
    void SaveSubRecords(LStream& stream) const;
    // The caption block is written when the caption or the description has text.
    Boolean HasCaptionBlock() const;
    static Point ToPicture(Point pt, double scale);

    PicHandle ImportImage(Boolean thumbnailOnly);
    PicHandle ImportImageWithin(SInt16 maxWidth, SInt16 maxHeight);
    PicHandle MoviePicture(Boolean lastFrame);
    Boolean MakeThumbnailFromFile();
    void KeepThumbnail(PicHandle thumbnail);
    Boolean ReadPreviewCache();
    struct PendingPreview;
    struct PendingPreviewDeleter {
        void operator()(PendingPreview* pending) const;
    };
    Boolean FileUnchangedSinceMade() const;
    Boolean SavePreviewPreference() const;
    Rect BaseRect(Boolean useScreen) const;
    CImageMedia* ShownMaster() const;
    PicHandle ShownThumbnail() const;
    Boolean BeginCachedThumbnail(SInt16 pictID, const PreviewInfoRec& info);
    void RemoveOldPreview();
    void AddPreviewResources();
    static void UseAppResFile();

    SInt16 mResFile = 0;          // the file's resource fork while the preview cache is open
    SInt64 mDataLength = -1;      // data fork length when the picture was made, -1 unknown
    // The fork lengths that ReadFileInfo has just read, until the thumbnail is begun.
    struct ForkLengths {
        SInt64 data = 0;
        SInt64 resource = 0;
    };
    std::optional<ForkLengths> mForkLengths;
    // The cached thumbnail being decoded between the halves of the first step.
    std::unique_ptr<PendingPreview, PendingPreviewDeleter> mPendingPreview;
    Movie mMovie = nullptr;       // the movie PlayMovie started, not owned

    FSSpec mFile;
    UInt32 mDate = 0;
    SInt64 mSize = 0;
    OSType mType = kTextOnlyType;
    ImageDescription mImageDesc;
    Boolean mUnsupported = false;
    UniquePicture mPoster;       // made on demand and normally released at once
    UniquePicture mThumbnail;
    Rect mPosterRect;
    Rect mThumbnailRect;
    std::unique_ptr<CImageTrans> mTrans;
    std::unique_ptr<CTextLayer> mTextLayer;
    std::vector<ImageLinkRec> mLinks;
    Boolean mPlayTransSnd = false;
    Str63 mTransSndName;
    Boolean mPlayAudioFile = false;
    FSSpec mAudioFile;
    Boolean mAudioFileMissing = false;
    Boolean mUseBackColor = false;
    Boolean mUseMasterSlide = false;
    RGBColor mBackColor;
    Boolean mLoopMovie = false;
    Boolean mShowMovieController = false;
    Boolean mCustomTiming = false;
    SInt16 mTimeType = 1;
    SInt16 mTimeDuration = 5;
    Boolean mTextOnly = false;
    Str63 mCaption;
    Str255 mDescription;
    TransStatus mTransform;
    SInt8 mChromatoneMode = 0;
    ChromatoneSet mChromatoneSet;
    ScoreRec mScore;
};
