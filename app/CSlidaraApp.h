// The application object: the top of the command chain and the listener of the main window's
// controls. It owns the open set (show options, text styles, music, slides), the master slide,
// the plug-in manager and the working copies of the option records, knows every window and
// pane once they are built, finds the files a set refers to, and reads and writes set files.
// The default constructor makes the data side alone (no preferences file, no windows), which
// tests use; the entry point launches with the start-up constructor.
#pragma once

#include "engine/CBGMList.h"
#include "app/CPrefAutoSave.h"
#include "app/CScoreHandler.h"
#include "app/CSlidaraPref.h"
#include "engine/CTextStyleList.h"
#include "engine/PrefRecords.h"
#include "engine/CChromatone.h"
#include "engine/CEngineHost.h"
#include "engine/CFiler.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "engine/CTransPlugInManager.h"
#include "engine/ShowOptions.h"
#include "files/FSSpec.h"
#include "framework/LApplication.h"
#include "framework/LListener.h"
#include "framework/LPrintSpec.h"
#include "framework/LPeriodical.h"
#include "quickdraw/Picture.h"
#include "system/Processes.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CBGMListView;
class CFileCollector;
class CBorderView;
class CNudgeControl;
class CRecentSetsListView;
class CTextPosControl;
class CTextStyleGroupView;
class CTextStyleListView;
class CTransListView;
class LCheckBox;
class LCheckBoxGroupBox;
class LEditText;
class LGAColorSwatchControl;
class LMultiPanelView;
class LPictureControl;
class LPushButton;
class LRadioButton;
class LSlider;
class LTabsControl;
class CPictFrameView;
class CPreviewView;
class CScalePanelView;
class CSortPanelView;
class CThumbListView;
class LBevelButton;
class LPopupButton;
class LRadioGroupView;
class LStaticText;
class LStream;
class LView;
class LWindow;

class CSlidaraApp : public LApplication, public LListener, public LPeriodical, public CEngineHost {
public:
    // Error numbers of the application's error list that the set commands report.
    static constexpr SInt16 kErrNotASetFile = 2;
    // The player copy finds too little memory to work in.
    static constexpr SInt16 kErrPlayerCopyMemory = 3;
    // The slides that opening a set left out, all in a damaged part of the file: how many
    // (^0) and why (^1, the text below).
    static constexpr SInt16 kErrSlidesLeftOut = 28;
    static constexpr SInt16 kErrDamagedSlides = 30;
    // The caution alert after opening a set whose files were not all found: what was not
    // found (^0), the first names (^1) and the slides of a damaged part (^2), with the
    // buttons Keep (the default) and Remove from Set; and its string list.
    static constexpr ResIDT kFilesNotFoundAlertID = 135;
    static constexpr SInt16 kKeepNotFoundItem = 1;
    static constexpr SInt16 kRemoveNotFoundItem = 2;
    static constexpr SInt16 kStringListNotFound = 218;
    // Items of string list 201: the sub-folders beside a set that hold its files.
    static constexpr SInt16 kImagesFolderItem = 20;
    static constexpr SInt16 kAudioFolderItem = 21;
    // Finder information of a set file.
    static constexpr OSType kSetFileType = 'pSET';
    static constexpr OSType kCreator = 'COSL';

    // The resource file current now becomes the application's resource file. Makes the
    // plug-in manager, an empty slide set and the default show options; the option records
    // hold their defaults until start-up copies them from the preferences.
    CSlidaraApp();
    ~CSlidaraApp() override;
    CSlidaraApp(const CSlidaraApp&) = delete;
    CSlidaraApp& operator=(const CSlidaraApp&) = delete;

    SInt16 GetAppResRef() const override { return mAppResRef; }
    // An item of one of the application's string lists, whatever resource file is current.
    Str255 GetAppIndString(SInt16 listID, SInt16 item) const;
    virtual SInt16 GetCurSetSndFileResRef() const { return mTransSndResRef; }
    virtual FSSpec GetAppSpec() const { return mAppSpec; }
    CImageTrack* GetTrack() const override { return mTrack.get(); }
    virtual CImageMedia* GetCurMedia() const { return mCurMedia; }
    // Stores the current slide (nullptr: none) and refreshes the panels that show it
    // (CSlidaraAppCurrentSlide.cpp).
    void SetCurMedia(CImageMedia* slide) override;
    // Main window buttons, layout and link options.
    void UpdateMiscControls() override;
    // The link panel's popup of slide file names.
    void BuildSlideFilePopup() override;
    // The link-target popup lists the slides that have a file, in slide order, by the real
    // names of their files; a link keeps the name its slide's file is stored under. The stored
    // name of an item's slide (empty for none), and the item of a link's target selected.
    Str63 LinkFileOfItem(SInt16 item) const;
    void SelectLinkFileItem(const Str255& target);
    ShowOptions* GetShowOptions() override { return &mShowOptions; }
    CTextStyleList* GetTextStyleList() override { return &mTextStyles; }
    CBGMList* GetBGMList() override { return &mBGMList; }
    CTransPlugInManager* GetTransPlugInManager() const override { return mPlugInManager.get(); }
    // ---- Transitions and plug-ins (CSlidaraAppPlugIns.cpp).
    // The type of a row of the transition list (of the built-in table before the list exists).
    OSType GetTransListType(SInt32 row) const override;
    // Caution alert naming the folder and the plug-ins: true when the user agrees.
    Boolean AskLoadSetPlugIns(const FSSpec& folder, const std::vector<Str31>& names) override;
    virtual void SetHTMLOptions(const HTMLOptions& rec) { mHTMLOptions = rec; }
    virtual void SetXMLOptions(const XMLOptions& rec) { mXMLOptions = rec; }
    virtual void SetJPEGOptions(const JPEGOptions& rec) { mJPEGOptions = rec; }
    virtual void SetMovieOptions(const MovieOptions& rec) { mMovieOptions = rec; }
    virtual void SetHandoutOptions(const HandoutOptions& rec) { mHandoutOptions = rec; }
    virtual void SetPrefs(const MiscPrefRec& rec) { mPrefs = rec; }
    MiscPrefRec* GetPrefs() override { return &mPrefs; }
    // The preferences object; nullptr until start-up has opened the preferences file.
    virtual CSlidaraPref* GetPrefHandler() const { return mPrefHandler.get(); }
    CImageMedia* GetMasterSlide() const override { return mMasterSlide.get(); }
    PicHandle GetMasterSlidePoster() const override { return mMasterSlidePoster.get(); }
    virtual void GetCurSetSpec(FSSpec& spec) const { spec = mCurSetSpec; }

    // All 216 bytes zero, then the signature, version, time type 1, duration 5, black
    // background and music source 1.
    virtual void InitShowOptions();

    // Where a file a set refers to is now: its stored place, else a file of its name beside
    // the set file, else in the set's images (audio) sub-folder. noErr with found naming it;
    // otherwise the error of the last attempt and found all zero. An empty name is not found.
    OSErr FindImageFile(const FSSpec& stored, FSSpec& found) const override;
    OSErr FindAudioFile(const FSSpec& stored, FSSpec& found) const override;

    // Opens a set file, after the save question when askSave is true: 0; userCanceledErr when
    // the question stopped it; kErrNotASetFile (shown to the user, nothing changed) when the
    // file does not start with a set header. Throws when the file cannot be opened.
    virtual SInt16 _OpenSet(const FSSpec& file, Boolean askSave = false);
    // Writes the set to its file when it has changes; true when the set is saved (or had
    // nothing to save). An untitled set asks for its file first: false when that is
    // cancelled. Throws on a write error: the old file then stays whole and the set modified.
    virtual Boolean SaveSet();
    // Writes the whole set into the file through a temporary file that replaces it only when
    // everything was written; the set's file becomes this one. Throws on error.
    void WriteSetFile(const FSSpec& file);

    // The data side of the set file, as one stream: header, text styles, music, slides.
    void WriteSet(LStream& stream) const;
    // The same with every file that the set uses named as refs names it: the set as it is
    // written into a package or a player copy, pointing at the copies of its files there.
    void WriteSetWithFiles(LStream& stream, const StoredFileRefs& refs) const;
    // Reads a set whose file is `file`, its slides behind the progress window when
    // showProgress is set; 0, or kErrNotASetFile with nothing changed. Nothing changes either
    // when reading throws: the set is read aside and replaces the open one at the end.
    SInt16 ReadSet(LStream& stream, const FSSpec& file, Boolean showProgress = false);

private:
    OSErr FindFile(const FSSpec& stored, FSSpec& found, SInt16 subFolderItem) const;
    struct MasterSlide {
        std::unique_ptr<CImageMedia> slide;
        UniquePicture poster;
    };
    MasterSlide LookUpMasterSlide(ShowOptions& options) const;
    void InitOptionRecords();
    // The file of the set being read, until it replaces the open set.
    std::optional<FSSpec> mSetBeingRead;

    // ---- Control messages: every control of the main window and the option palette
    // (CSlidaraAppMessages.cpp).
public:
    void ListenToMessage(MessageT message, void* param) override;
private:
    void ListenToSlideMessage(MessageT message);
    void ListenToCurrentSlideMessage(MessageT message);
    Boolean mIgnoreMessages = false;

    // ---- Idle work: dropped files and typed slide text waiting to be applied
    // (CSlidaraAppIdle.cpp).
public:
    void SpendTime(const EventRecord& event) override;
    // Files dropped on the thumbnail strip (the application takes them), to be inserted before
    // column index at the next idle time, outside the drop.
    virtual void HandleDroppedFiles(std::unique_ptr<std::vector<FSSpec>> files, UInt32 index);
private:
    struct PendingDrop {
        std::unique_ptr<std::vector<FSSpec>> files;
        UInt32 index = 0;
    };
    void AddDroppedFiles();
    // Drops waiting for idle time, in the order they came.
    std::vector<PendingDrop> mPendingDrops;
    // Typed slide text waiting to be applied, and when the last key came.
    Boolean mTypingPending = false;
    UInt32 mLastKeyTick = 0;

    // ---- Application services: alerts, utilities, palette hiding (CSlidaraAppServices.cpp).
public:
    // Opens a web address in the user's browser.
    static void OpenURL(const LStr255& url);

    // The slide before index (0: the current index); nullptr for the first slide or none.
    virtual CImageMedia* GetPrevMedia(SInt32 index) const;
    // True while the current slide's transition has its effect parameter dialog open.
    virtual Boolean EffectsDialogOn() const;
    // Index of the first item whose text equals text ignoring case, 0 when none; with select,
    // the popup shows that item without broadcasting.
    virtual SInt16 FindStringInPopup(LPopupButton* popup, const Str255& text, Boolean select);
    // The running process with that signature; the desktop's file manager stands for the
    // Finder ('MACS').
    virtual Boolean FindProcess(OSType signature, ProcessSerialNumber& psn);
    // The short version text of resource 'vers' 1; out stays as it was without one.
    virtual void GetVersShortString(LStr255& out);
    // Caution alert 130 with the text; true when the user confirms.
    virtual Boolean AskDelete(const Str255& text);
    // The preview palette is gone: the menus follow.
    void PreviewPaletteClosed() override;
    // Hide the palettes for a show and bring back the ones that were visible.
    void TempHideOptionPalette() override;
    void TempRestoreOptionPalette() override;
    void TempHideScorePalette() override;
    void TempRestoreScorePalette() override;
    // The controller palette's place, kept in the preferences (nowhere without them).
    void GetWinBound_Slide(WinPosRec& pos) const override;
    void SetWinBound_Slide(const WinPosRec& pos) override;
    // While a show runs, the commands that start one or replace the set are off and
    // documents opened from outside wait; at its end they are opened.
    void ShowStateChanged(Boolean running) override;
    Boolean IsQuitting() const override { return mQuitting; }
protected:
    // wasVisible records whether the palette was showing; only then is it hidden (restored).
    static void TempHidePalette(LWindow* palette, Boolean& wasVisible);
    static void TempRestorePalette(LWindow* palette, Boolean wasVisible);
private:

    Boolean mOptionPaletteTempHidden = false;
    Boolean mQuitting = false;
    // The save question asked is the one before quitting.
    Boolean mSavingToQuit = false;
    // Open-documents events that came during a show.
    std::vector<AppleEvent> mHeldAppleEvents;
    Boolean mScorePaletteTempHidden = false;

    // ---- About box (CSlidaraAppAbout.cpp).
public:
    // Dialog 300: the version, the splash figure (animated until a click) and the three web
    // buttons; OK or a web button (once its page is asked for) closes it.
    void ShowAboutBox() override;
    static constexpr ResIDT kAboutBoxLayoutID = 300;
    // How long the box shows still before the figure starts.
    static constexpr UInt32 kAboutAnimationDelay = 5;
private:

    // ---- Start-up, quit and the open-documents event (CSlidaraAppStartup.cpp).
public:
    // The running program's application object: registers the pane classes, finds the
    // bundle's folders and the player programs, reads the preferences, lists the system
    // sounds, makes the Chromatone player and builds the windows. The application's resource
    // file must be current.
    struct LaunchTag {};
    explicit CSlidaraApp(LaunchTag);

    // Every pane class that the window layouts name, by class ID.
    static void RegisterClasses();

    static ProcessSerialNumber sAppPSN;

    // The windows are built by the constructor already.
    void StartUp() override {}
    // After the save question (nothing happens when it is cancelled) the loop ends.
    void DoQuit(SInt32 saveOption) override;
    void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& outResult,
                          SInt32 eventNumber) override;
    // Adds the named pictures, movies and sounds, then the named folders, then opens the first
    // named set (after the save question); other sets are ignored.
    virtual void DoAEOpenDoc(const AppleEvent& event, AppleEvent& reply, SInt32 eventNumber);
    // Clicks are dropped while a transition's effect dialog is open.
    void EventMouseDown(const EventRecord& event) override;
    // A later launch of the program handed its documents over (none when it named none): the
    // main window comes forward and the documents arrive as OpenLaunchDocuments sends them,
    // once no dialog or show is under way.
    void HandleLaterLaunch(const std::vector<std::filesystem::path>& documents);
    // The documents that a launch named: those that are there arrive as the open-documents
    // event; those that are not are named in an alert.
    void OpenLaunchDocuments(const std::vector<std::filesystem::path>& documents);

    // The Chromatone player; nullptr in an application object without the start-up.
    CChromatone* GetChromatone() const override { return mChromatone.get(); }
    // The player programs of the Modules folder; an empty name when not found.
    const FSSpec& GetClassicPlayerSpec() const { return mClassicPlayerSpec; }
    const FSSpec& GetOSXPlayerSpec() const { return mOSXPlayerSpec; }
    // Every file of the system Sounds folder (empty when there is none).
    const MyFileList& GetSystemSounds() const { return *mSystemSounds; }
    // The bundle's Modules and PlugIns folders; an empty specification when absent.
    const FSSpec& GetModulesFolder() const { return mModulesFolder; }
    const FSSpec& GetPlugInsFolder() const { return mPlugInsFolder; }
private:
    void GetAppPackageFolder();
    void LocateModulesFolder();
    void LocatePlugInsFolder();
    void FindPlayerApps();
    // Reads the preferences and keeps them written as they change.
    void OpenPreferences();
    void ListSystemSounds();
    // Puts the working copies back into the preferences object and writes the file.
    void WritePreferences();
    // Puts the working copies and the option palette's place into the preferences object.
    void CopyPreferencesOut();
    // A signal to end: the preferences are written and the program quits without questions.
    void QuitOnSignal();
    void SortOpenedItems(const AEDescList& docList, std::vector<FSSpec>& sets, std::vector<FSSpec>& folders,
                         std::vector<FSSpec>& others) const;

    FSSpec mModulesFolder;
    FSSpec mPlugInsFolder;
    FSSpec mClassicPlayerSpec;
    FSSpec mOSXPlayerSpec;
    std::unique_ptr<MyFileList> mSystemSounds = std::make_unique<MyFileList>();
    std::unique_ptr<CChromatone> mChromatone;
    // Set by the launch constructor: the destructor then writes the preferences.
    Boolean mLaunched = false;

    // ---- Menu commands (CSlidaraAppCommands.cpp; printing in CSlidaraAppPrint.cpp).
public:
    // The commands of the menus; the application's resource file is current around each.
    Boolean ObeyCommand(CommandT command, void* param) override;
    void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                           UInt16& outMark, Str255& outName) override;
    // Closing the option or the score palette only hides it.
    Boolean AllowSubRemoval(LCommander* sub) override;
    virtual void HandleAddFromFolder();
    virtual void HandleAddFile();
    // Dialog 202: a number of text-only slides, after the current slide or at the end.
    virtual void HandleAddSlides();
    // The exports as web pages, as XML and as JPEG contact sheets.
    virtual void HandleExportAsHTML();
    virtual void HandleExportAsXML();
    virtual void HandleExportAsMovie();
    virtual void HandleExportAsJPEGContact();
    // The page setup dialog on the page-setup record, which keeps the choice for the session.
    virtual void HandlePageSetup();
    // Handouts: the settings dialog, the print dialog, the pages (CPrintHandout).
    virtual void HandlePrint();
    virtual void HandleShowHideOptionPalette();
    virtual void HandleShowHideScorePalette();
    // Builds the show-preview palette, or closes it when it is open.
    virtual void HandleShowHidePreviewPalette();
    // The full-screen show from the first slide (0) or from the slide at the index.
    virtual void PlayShowFrom(SInt32 index);
    // The show-preview palette; nullptr while it is closed.
    LWindow* GetPreviewPalette() const { return mPreviewPalette; }
    // Large and small thumbnails: the strip's neighbours move by the difference in height.
    virtual void HandleSwitchThumbSize();
    // Difference between a large and a small thumbnail row, in pixels.
    static constexpr SInt16 kThumbSizeStep = 63;
private:
    // The strip shows the slides that were added and makes the first slide current.
    void ShowAddedSlides();

    // ---- Window building, the main window's panes and their refresh (CSlidaraAppWindows.cpp).
public:
    // Builds the splash, then the main window with its panes, once (command 2).
    virtual void HandleNew();
    LWindow* GetMainWindow() const override { return mMain.window; }
    virtual CThumbListView* GetThumbListView() const { return mMain.thumbList; }
    // The strip shows the sorted slides from the first.
    void TrackSorted() override;
    // The slide canvas; nullptr before the windows are built.
    virtual CPreviewView* GetPreview() const { return mMain.preview; }
private:
    std::unique_ptr<LWindow> ShowSplash();
    void BuildMainWindow();
    void FetchCanvasPanes(LWindow& window);
    void FetchStripPanes(LWindow& window);
    void FetchButtons(LWindow& window);

    // The main window and the panes of it that the handlers and refreshers use.
    struct MainWindowPanes {
        LWindow* window = nullptr;
        LView* previewHolder = nullptr;         // 'prhd'
        CPictFrameView* pictFrame = nullptr;    // 'pfrm'
        CPreviewView* preview = nullptr;        // 'prvw'
        CScalePanelView* scalePanel = nullptr;  // 'spvw'
        LBevelButton* zoomOut = nullptr;        // 'zout'
        LBevelButton* zoomIn = nullptr;         // 'zin '
        LStaticText* viewScale = nullptr;       // 'vscl'
        CBorderView* bottomBorder1 = nullptr;   // 'bb1 '
        CBorderView* bottomBorder2 = nullptr;   // 'bb2 '
        CBorderView* rightBorder1 = nullptr;    // 'rb1 '
        CBorderView* rightBorder2 = nullptr;    // 'rb2 '
        LView* thumbHolder = nullptr;           // 'thhd'
        CThumbListView* thumbList = nullptr;    // 'thum'
        LStaticText* leftCount = nullptr;       // 'lcnt'
        LStaticText* rightCount = nullptr;      // 'rcnt'
        CSortPanelView* sortPanel = nullptr;    // 'sort'
        LStaticText* mediaFullPath = nullptr;   // 'mpth'
        LStaticText* mediaInfo = nullptr;       // 'info'
        LBevelButton* playShow = nullptr;       // 'plsh'
        LBevelButton* playCurrent = nullptr;    // 'plsc'
        LRadioGroupView* layoutGroup = nullptr; // 'rlgp'
        LBevelButton* layoutImage = nullptr;    // 'rlim'
        LBevelButton* layoutScreen = nullptr;   // 'rlsc'
        LBevelButton* rotateLeft = nullptr;     // 'rotl'
        LBevelButton* rotateRight = nullptr;    // 'rotr'
        LBevelButton* flipHorizontal = nullptr; // 'flph'
        LBevelButton* flipVertical = nullptr;   // 'flpv'
        LBevelButton* toolArrow = nullptr;      // 'arow'
        LBevelButton* toolRect = nullptr;       // 'rect'
        LBevelButton* toolOval = nullptr;       // 'circ'
        LBevelButton* linkOutlined = nullptr;   // 'lmol'
        LBevelButton* linkFilled = nullptr;     // 'lmar'
    };
    MainWindowPanes mMain;
    Boolean mWindowsBuilt = false;
    // The option palette; built with its panels by the window building.
    LWindow* mOptionPalette = nullptr;
    LWindow* mPreviewPalette = nullptr;

    // ---- The option palette: building and placing it (CSlidaraAppPalette.cpp), its refresh
    // (CSlidaraAppRefresh.cpp), the set panel (CSlidaraAppSetPanel.cpp), the slide panels
    // (CSlidaraAppSlidePanel.cpp, CSlidaraAppSlideText.cpp) and the file actions
    // (CSlidaraAppFileActions.cpp).
public:
    static constexpr ResIDT kOptionPaletteLayoutID = 132;
    // The palette's web button opens the maker's page.
    static constexpr char kMakerURL[] = "https://slidaralive.example.org/";
    // Typed slide text is applied once the typing has paused this long (ticks).
    static constexpr UInt32 kTypingDelay = 30;
    // Ranges of the palette's number fields.
    static constexpr SInt32 kMinTextSize = 4;
    static constexpr SInt32 kMaxTextSize = 500;
    static constexpr SInt32 kMinLinkSlide = 1;
    static constexpr SInt32 kMaxLinkSlide = 32767;
    // String list of the palette's own texts (the messages of refused values first).
    static constexpr SInt16 kPaletteTextsID = 211;

    virtual LWindow* GetOptionPalette() const { return mOptionPalette; }
    virtual CTransListView* GetTransListView() const { return mPalette.transList; }
    virtual CTextStyleListView* GetTextStyleListView() const { return mPalette.styleList; }
    virtual CBGMListView* GetBGMListView() const { return mPalette.musicList; }
    virtual CRecentSetsListView* GetRecentSetsListView() const { return mPalette.recentList; }

    // Refresh: the controls show the model. nullptr stands for the current slide.
    virtual void UpdateSoundControls();
    virtual void UpdateBGMControls();
    virtual void UpdateTimingControls();
    virtual void UpdatePrefsControls();
    virtual void UpdateTransControls(CImageMedia* slide);
    virtual void UpdateSlideOptionsControls(CImageMedia* slide);
    virtual void UpdateSlideTextControls(CImageMedia* slide);
    virtual void UpdateMetaOptionControls();
    virtual void UpdateLinkToolControls();
    virtual void UpdateFileControls();
    // The three style popups of the slide-text panel list the set's text styles.
    virtual void BuildTextStylePopup();
    // The two transition-sound popups list the system sounds.
    virtual void RebuildSndPopups();
    // 1, 2 or 3 turns on the set's timing button of that mode, whose message stores it.
    virtual void SetTimeType(SInt16 mode);

    // The set panel: text styles, the one sound for all slides, music, timing, the master
    // slide and the recent sets.
    virtual void HandleTextSizePopup();
    virtual void HandleTextSizeEdit() {}
    // The style the text-style panel shows (name, font, size, face, colour); nothing else of
    // the style is touched.
    virtual void GetTextControls(MyTextStyle& style);
    virtual void SetTextControls(const MyTextStyle& style);
    virtual void HandleTextModify();
    virtual void HandleTextNew();
    virtual void HandleTextDelete();
    virtual void HandleTimeClick();
    virtual void HandleTimeIdleTime();
    virtual void HandleTimeLinks();
    virtual void HandleTimeSlider();
    virtual void HandleSndSlideTransAllCheck();
    virtual void HandleSndSlideTransAllPopUp();
    virtual void HandleSndBGMPlay();
    virtual void HandleSndBGMAudioCD();
    virtual void HandleSndBGMAudioFile();
    virtual void HandleSndBGMAdd();
    virtual void HandleSndBGMDel();
    virtual void HandleSndBGMUp();
    virtual void HandleSndBGMDn();
    virtual void HandleSelectMasterSlide();
    virtual void HandleRecentSetsOpen();
    virtual void HandleRecentSetsDelete();
    // The recent-sets buttons for the selected entry (nullptr: leave open and delete as they
    // are); adding the open set needs a saved set.
    virtual void SetRecentSetsControls(const MyRecentSets* entry);

    // The slide panels: transition, sounds, text, link action.
    virtual void HandleTransClear();
    virtual void HandleTransApply();
    virtual void HandleTransOption();
    virtual void HandleSndSlideTransCurrent(MessageT message);
    virtual void HandleSndSlideAudioCheck();
    virtual void HandleSndSlideAudioButton();
    // The text panel into a record (keeping only the offsets of rec) and back.
    virtual void GetSlideTextControls(TextLayerRec& rec);
    virtual void SetSlideTextControls(const TextLayerRec& rec);
    virtual void HandleSlideTextChange(MessageT message);
    // A keystroke in a text field: the text is applied once typing pauses.
    virtual void HandleSlideTextInput();
    virtual void HandleLinkActionCommand();
    virtual void HandleLinkActionFile();
    virtual void HandleLinkActionSlide();

    // The current slide's file: shown in the file manager, opened with its default program,
    // its facts shown, deleted (after the caution alert; the slide goes only with the file).
    virtual void HandleShowAtFinder();
    virtual void HandleOpenFile();
    virtual void HandleGetInfo();
    virtual void HandleDeleteFile();
    // Opens the files with their default programs: 0, the first error, or paramErr for none.
    virtual OSErr FinderLaunch(SInt32 count, const FSSpec* files);

private:
    void BuildOptionPalette();
    void FetchRecentSetsPanel(LView& panel);
    void FetchTextStylePanel(LView& panel);
    void FetchSoundPanel(LView& panel);
    void FetchMusicPanel(LView& panel);
    void FetchTimingPanel(LView& panel);
    void FetchPrefsPanel(LView& panel);
    void FetchSlidePanel(LView& panel);
    void FetchSlideTextPanel(LView& panel);
    void FetchLinkPanel(LView& panel);
    void FetchPaletteButtons(LWindow& palette);
    // Places the palette where the preferences keep it and shows it when they say so; the
    // main window makes room for it beside it.
    void PlaceOptionPalette();
    void MakeRoomForPalette();
    // The preview palette opens beside the main window where the screen has room.
    void PlaceBesideMainWindow(LWindow& palette);
    // Item of the palette's texts with ^0, ^1 ... replaced by the parameters.
    std::string PaletteText(SInt16 item, std::initializer_list<std::string> params = {}) const;
    // Shows the message of a refused value (item of the palette's texts).
    void RefuseFieldValue(SInt16 item);
    // Typed text not applied yet goes to the slide it was typed for, at once.
    void ApplyPendingTyping();
    // The number the field holds when it is a whole number within min..max.
    static Boolean FieldNumber(const LEditText& field, SInt32 min, SInt32 max, SInt32& value);
    // The redraws the handlers share.
    void RedrawCanvas();
    void RedrawThumbnail();
    void RedrawLinks();
    // Enables the parts of the text panel that follow the own-style boxes.
    void EnableTextParts(const TextLayerRec& rec);
    // An audio-only file chosen by the user; false when none was chosen or it has pictures.
    Boolean AskAudioFile(FSSpec& file);
    // False, with the field's message, when the text-style panel's size is out of range.
    Boolean TextSizeAccepted();
    // The master-slide button shows the picture's name, or asks for one.
    void ShowMasterSlideName();
    // Multi-line fields show lines ending in LF; the set keeps them ending in CR.
    static std::string ToShownLines(std::string text);
    static std::string ToStoredLines(std::string text);

    // The option palette and the panes of it that the handlers and refreshers use.
    struct OptionPalettePanes {
        LTabsControl* tabs = nullptr;                   // 'optb'
        LMultiPanelView* panels = nullptr;              // 'opmp'
        // Set panel: recent sets.
        LTabsControl* listTabs = nullptr;               // 'ltab'
        LMultiPanelView* listPanels = nullptr;          // 'lpan'
        CRecentSetsListView* recentList = nullptr;     // 'rsls'
        LPushButton* recentOpen = nullptr;              // 'rsop'
        LPushButton* recentDelete = nullptr;            // 'rsdl'
        LPushButton* recentAdd = nullptr;               // 'rsad'
        LTabsControl* setTabs = nullptr;                // 'mtab'
        LMultiPanelView* setPanels = nullptr;           // 'mpan'
        // Text styles.
        LPopupButton* styleFont = nullptr;              // 'pfnt'
        LPopupButton* styleSizeMenu = nullptr;          // 'psze'
        CTextStyleGroupView* styleFace = nullptr;       // 'tsgp'
        LEditText* styleSize = nullptr;                 // 'esze'
        LGAColorSwatchControl* styleColor = nullptr;    // 'ctxt'
        LEditText* styleName = nullptr;                 // 'txed'
        LPushButton* styleModify = nullptr;             // 'txmd'
        LPushButton* styleNew = nullptr;                // 'txnw'
        LPushButton* styleDelete = nullptr;             // 'txdl'
        CTextStyleListView* styleList = nullptr;        // 'txls'
        // One sound for all transitions.
        LCheckBox* allSound = nullptr;                  // 'cpsa'
        LPopupButton* allSoundMenu = nullptr;           // 'ppsa'
        // Background music.
        LCheckBoxGroupBox* music = nullptr;             // 'cpbm'
        LRadioGroupView* musicSource = nullptr;         // 'bmgp'
        LRadioButton* musicCD = nullptr;                // 'racd'
        LRadioButton* musicFiles = nullptr;             // 'rafl'
        CBGMListView* musicList = nullptr;              // 'bmls'
        LPushButton* musicAdd = nullptr;                // 'bbma'
        LPushButton* musicDelete = nullptr;             // 'bbmd'
        LPushButton* musicUp = nullptr;                 // 'bbmu'
        LPushButton* musicDown = nullptr;               // 'bbmn'
        // Set timing.
        LRadioGroupView* timing = nullptr;              // 'tmgp'
        LRadioButton* timingClick = nullptr;            // 'rclk'
        LRadioButton* timingTime = nullptr;             // 'ridl'
        LRadioButton* timingLinks = nullptr;            // 'rlnk'
        LStaticText* timingSeconds = nullptr;           // 'tidl'
        LSlider* timingSlider = nullptr;                // 'sidl'
        // Preferences.
        LCheckBox* startShow = nullptr;                 // 'imss'
        LCheckBox* loopShow = nullptr;                  // 'loop'
        LCheckBox* randomOrder = nullptr;               // 'rand'
        LCheckBox* savePreview = nullptr;               // 'svpr'
        LCheckBox* slideNumber = nullptr;               // 'shin'
        LCheckBox* controller = nullptr;                // 'shpl'
        LGAColorSwatchControl* backColor = nullptr;     // 'bgcb'
        LBevelButton* masterSlide = nullptr;            // 'bmsf'
        // Slide panel.
        CTransListView* transList = nullptr;            // 'trlv'
        LPushButton* transClear = nullptr;              // 'trcl'
        LPushButton* transApply = nullptr;              // 'trap'
        LPushButton* transOption = nullptr;             // 'trop'
        LCheckBox* useMaster = nullptr;                 // 'psum'
        LCheckBox* useBackColor = nullptr;              // 'psbc'
        LGAColorSwatchControl* slideColor = nullptr;    // 'pscb'
        LCheckBox* loopMovie = nullptr;                 // 'pslm'
        LCheckBox* movieController = nullptr;           // 'psmc'
        LCheckBox* transSound = nullptr;                // 'cpsc'
        LPopupButton* transSoundMenu = nullptr;         // 'ppsc'
        LCheckBox* audioFile = nullptr;                 // 'cpsf'
        LBevelButton* audioFileButton = nullptr;        // 'bpsf'
        LCheckBoxGroupBox* ownTiming = nullptr;         // 'stim'
        LRadioGroupView* slideTiming = nullptr;         // 'stmg'
        LRadioButton* slideClick = nullptr;             // 'srcl'
        LRadioButton* slideTime = nullptr;              // 'srid'
        LRadioButton* slideLinks = nullptr;             // 'srln'
        LStaticText* slideSeconds = nullptr;            // 'stid'
        LSlider* slideSlider = nullptr;                 // 'ssid'
        LRadioGroupView* chromatone = nullptr;          // 'gchr'
        LRadioButton* chromatoneOff = nullptr;          // 'chof'
        LRadioButton* chromatoneKeep = nullptr;         // 'chpv'
        LRadioButton* chromatoneOn = nullptr;           // 'chnw'
        LBevelButton* chromatoneSettings = nullptr;     // 'chst'
        // Slide-text panel: heading, subheading and body.
        struct TextPart {
            LCheckBoxGroupBox* on = nullptr;            // 'hdon', 'shon', 'bdon'
            LCheckBox* ownStyle = nullptr;              // 'hdov', 'shov', 'bdov'
            LEditText* text = nullptr;                  // 'hded', 'shed', 'bded'
            LPopupButton* style = nullptr;              // 'hdts', 'shts', 'bdts'
            CTextPosControl* position = nullptr;        // 'hdps', 'shps', 'bdps'
            CNudgeControl* nudge = nullptr;             // 'hdng', 'shng', 'bdng'
        };
        TextPart heading;
        TextPart subheading;
        TextPart body;
        LRadioButton* noBullets = nullptr;              // 'bdbd'
        LRadioButton* bullets = nullptr;                // 'bdbl'
        LEditText* bulletChar = nullptr;                // 'bled'
        LCheckBox* textOnScreen = nullptr;              // 'rltp'
        // Link panel.
        LRadioGroupView* linkKind = nullptr;            // 'lkgp'
        LRadioButton* linkCommand = nullptr;            // 'lkec'
        LPopupButton* linkCommandMenu = nullptr;        // 'lkep'
        LRadioButton* linkFile = nullptr;               // 'lkjc'
        LPopupButton* linkFileMenu = nullptr;           // 'lkjp'
        LRadioButton* linkSlide = nullptr;              // 'lknc'
        LEditText* linkSlideNumber = nullptr;           // 'lkne'
        LCheckBox* highlightLinks = nullptr;            // 'lkot'
        LGAColorSwatchControl* linkColor = nullptr;     // 'lcLI'
        LGAColorSwatchControl* currentLinkColor = nullptr; // 'lcCI'
        LGAColorSwatchControl* handleColor = nullptr;   // 'lcHD'
        LPushButton* factoryColors = nullptr;           // 'lcFT'
        LEditText* caption = nullptr;                   // 'icap'
        LEditText* description = nullptr;               // 'ides'
        // On the palette's frame.
        LBevelButton* prevSlide = nullptr;              // 'prsl'
        LBevelButton* nextSlide = nullptr;              // 'nxsl'
        LBevelButton* showFile = nullptr;               // 'fusd'
        LBevelButton* openFile = nullptr;               // 'fuop'
        LBevelButton* fileInfo = nullptr;               // 'fugi'
        LBevelButton* deleteFile = nullptr;             // 'futr'
        LPictureControl* webButton = nullptr;           // 'urlb'
    };
    OptionPalettePanes mPalette;
    // The size the text-style panel last showed, which a refused size goes back to.
    SInt32 mShownTextSize = 24;

    // ---- Score palette and slide navigation (CSlidaraAppNavigation.cpp).
public:
    // The score palette shows the current slide.
    virtual void UpdateScorePalette();
    // The score palette's handler; nullptr before the windows are built.
    CScoreHandler* GetScoreHandler() const { return mScoreHandler.get(); }
    // Select the slide before or after the current one in the strip, or the nearest one before
    // or after it that is not scored (a beep when there is none).
    virtual void HandlePrevSlide();
    virtual void HandleNextSlide();
    virtual void HandlePrevNotScoredSlide();
    virtual void HandleNextNotScoredSlide();
private:
    // Builds the score palette at the place the preferences keep for it.
    void BuildScorePalette();
    // The score palette's window; nullptr before the windows are built.
    LWindow* GetScorePalette() const { return mScoreHandler != nullptr ? mScoreHandler->GetWindow() : nullptr; }
    // Selects that column of the strip and scrolls it into view.
    void SelectStripColumn(SInt32 col);
    std::unique_ptr<CScoreHandler> mScoreHandler;

    // ---- Chromatone settings dialog (CSlidaraAppChromatone.cpp).
public:
    // Dialog 600: the current slide's Chromatone settings, heard while they are edited (the
    // player plays the colour under the mouse over the slide's picture). OK stores them into
    // the slide and marks the set modified; Cancel stores nothing. Without a current slide or
    // a player nothing happens. The slide panel's settings button calls it.
    virtual void HandleChromatoneSetting();
    static constexpr ResIDT kChromatoneDialogID = 600;

    // ---- Set document commands: new, open, save, save as, the save question
    // (CSlidaraAppDocument.cpp).
public:
    // Layout of the save question and the message of its Don't Save button.
    static constexpr ResIDT kSaveChangesDialogID = 201;
    static constexpr MessageT msg_DontSave = 'dsav';

    // The save question for a modified set: true to go on (saved, discarded or nothing to
    // save), false to stop. Command-D answers Don't Save.
    virtual Boolean CheckSave();
    // An empty, untitled set with the default text styles; the show options stay but for
    // the master slide.
    virtual void NewSet();
    // Asks for a set file and opens it.
    virtual void OpenSet();
    // Asks for a file and writes the set into it, modified or not; false when cancelled.
    virtual Boolean SaveSetAs();
    // The main window's title: the application's name and the set's (or "untitled").
    virtual void SetWindowTitle();
    // Opens the set's transition-sound file read-only, from beside the set or its audio
    // folder; the error of the last look-up (noErr when found and opened).
    virtual OSErr OpenTransSndFile();
private:
    MessageT AskSaveChanges();
    Boolean AskSetFileToSave(FSSpec& file);
    Boolean AskSetFileToOpen(FSSpec& file);
    // Writes the set into the file and makes it the set's file; false, after an alert naming
    // the file and the cause, when it could not be written (the set stays modified).
    Boolean WriteSetDocument(const FSSpec& file);
    void ReportSaveFailure(const FSSpec& file, OSErr err);
    void CloseTransSndFile();
    // After an open: one alert when the set left anything out. Files not found are kept, and
    // the alert offers to remove them; the set stays unmodified unless the user does.
    void ReportLeftOutSlides();
    // The alert of files not found; true when the user chose to remove them.
    Boolean AskKeepNotFound(const CImageTrack::LeftOutSlides& leftOut, const std::vector<Str63>& music);
    // The slides, slide sounds and music files kept while not found are given up.
    void RemoveNotFound();
    // The strip, the sort panel and the canvas show the slide set, with no current slide.
    void ShowTrack();
    // The set panel, the main window's buttons, the score palette and the title follow a set
    // that was opened or made.
    void ShowSetPanels();
    // The plug-ins of the set before go, those beside the set file come; the transition list
    // is made again.
    void LoadSetPlugIns(const FSSpec& setFile);
    // The folder of plug-ins beside the set file; an empty specification when there is none.
    FSSpec SetPlugInsFolder(const FSSpec& setFile) const;
    FSSpec mTransSndSpec;

    // ---- Package folder (CSlidaraAppPackage.cpp) and player copy (CSlidaraAppPlayerCopy.cpp).
public:
    // Error-list items of the two commands (the write errors are those of the exports).
    static constexpr SInt16 kErrPictureTooLarge = 31;
    static constexpr SInt16 kErrReplacePlayerFolder = 32;
    static constexpr SInt16 kErrWouldReplaceSetFiles = 33;
    // Error-list item naming documents of a launch that are not there.
    static constexpr SInt16 kErrNoSuchDocument = 42;
    // Items of string list 201: the movies and set plug-ins folders, the transition-sound file.
    static constexpr SInt16 kMoviesFolderItem = 22;
    static constexpr SInt16 kSetPlugInsFolderItem = 23;
    static constexpr SInt16 kTransSndFileItem = 25;
    // The transition-sound file and the resources of a player copy.
    static constexpr OSType kTransSndFileType = 'sSET';
    static constexpr ResType kSoundResType = 'snd ';
    static constexpr ResIDT kFirstTransSndID = 30000;
    static constexpr ResType kEmbeddedSetType = 'pSET';
    static constexpr ResType kEmbeddedPrefsType = 'PREF';
    static constexpr ResIDT kEmbeddedResID = 30000;
    // Finder information of the player programs.
    static constexpr OSType kPlayerCreator = 'CoSl';
    static constexpr OSType kPlayerType = 'APPL';

    // The package command: a new folder (built aside, in place only when complete) with the
    // set file, pointing at the copies, and the files the set uses in their sub-folders. A
    // file that is missing is left out; a write error is reported and leaves nothing behind.
    virtual void CreatePackage();
    // The save dialog of the package's place and name; false when cancelled.
    virtual Boolean GetPackageDest(FSSpec& dest);
    // Copy the set's files into a folder of the package (the count copied). The pictures and
    // movies of the slides and the master slide's picture (movies alone with moviesOnly);
    // the music files when the set plays music from files and the slides' audio files; the
    // plug-in files of the slides' plug-in transitions that are loaded.
    virtual SInt32 CollectImageFiles(const FSSpec& folder, CFileCollector& files, Boolean moviesOnly);
    virtual SInt32 CollectAudioFiles(const FSSpec& folder, CFileCollector& files);
    virtual SInt32 CollectPlugIns(const FSSpec& folder, CFileCollector& files);
    // The transition-sound file in the folder: the set-wide sound, then each slide's sound,
    // from ID 30000 up under their names; no file when no sound was found.
    virtual void CollectTransSnd(const FSSpec& folder);

    // The player-copy command: a copy of the chosen player program holding the set, the
    // general preferences, the transition sounds and the slides' pictures; in a folder of its
    // own with the movies, audio files and plug-ins when the options ask for them.
    virtual void CreateEncapsulated();
    // Dialog 220: which files to put beside the copy and which player; false on Cancel. Tells
    // whether the set has movies, audio files and plug-in transitions.
    virtual Boolean GetEncapsulateOption(Boolean& hasMovies, Boolean& hasAudio, Boolean& hasPlugIns);
    virtual Boolean GetEncapsulateDestFile(FSSpec& dest);
    virtual Boolean GetEncapsulateDestFolder(FSSpec& dest);
    // Write into the copy: the set (resource 'pSET' 30000, pointing at the files copied beside
    // it), the general preferences ('PREF' 30000), the pictures at the end of its data fork
    // (false, with the message, when a picture is too large for the list), the transition
    // sounds ('snd ' from 30000).
    virtual void EncapsulateSet(const FSSpec& copy, const StoredFileRefs& refs);
    virtual void EncapsulatePref(const FSSpec& copy);
    virtual Boolean EncapsulateImages(const FSSpec& copy);
    virtual void EncapsulateSnds(const FSSpec& copy);
    virtual SInt32 EncapsulateMovies(const FSSpec& folder, CFileCollector& files);
    virtual SInt32 EncapsulateAudio(const FSSpec& folder, CFileCollector& files);
    virtual SInt32 EncapsulatePlugIns(const FSSpec& folder, CFileCollector& files);
    const EncapOptions& GetEncapOptions() const { return mEncapOptions; }
    virtual void SetEncapOptions(const EncapOptions& rec) { mEncapOptions = rec; }
protected:
    // The player programs of that folder become the ones the player copy offers.
    void UsePlayersFolder(const FSSpec& modulesFolder);
private:
    // Runs the building of a package or player copy at dest; a write error, a failure of the
    // file system or a lack of memory is reported (what was built aside is gone by then).
    void BuildReportingFailures(const FSSpec& dest, const std::function<void()>& build);
    // Adds the transition sounds to the open resource file: how many were added.
    SInt32 AddTransSnds(SInt16 refNum);
    // The bytes of a sound of that name: a sound resource of the open resource files, else
    // the file of the system Sounds folder.
    Boolean FindTransSnd(const Str255& name, std::vector<UInt8>& bytes) const;
    // A new sub-folder of the folder named by item of string list 201.
    FSSpec MakeCollectFolder(const FSSpec& parent, SInt32 parentDirID, SInt16 item) const;
    // True when the item is or holds the set file or a file that the set uses (replacing it
    // would delete them).
    Boolean HoldsSetFiles(const FSSpec& item) const;
    // When dest is such an item: the message, and true.
    Boolean RefuseReplacingSetFiles(const FSSpec& dest) const;
    // Item of the error list with ^0 replaced.
    std::string ErrorListText(SInt16 item, std::string_view param) const;
    // Writes one resource into the copy's resource fork (made when it has none).
    void AddResourceToCopy(const FSSpec& copy, ResType type, std::vector<UInt8> bytes);
    // Opens the copy's resource fork for writing (making one when it has none); throws.
    SInt16 OpenCopyResFile(const FSSpec& copy) const;
    // The set file's name without the set file's extension, cut to maxBytes without
    // splitting a character: the default name of a package, a player copy and its folder.
    std::string SetBaseName(std::size_t maxBytes) const;
    // What the set holds: movie slides, audio files, plug-in transitions.
    void ScanSetContents(Boolean& hasMovies, Boolean& hasAudio, Boolean& hasPlugIns) const;

    // ---- The open set, the shared objects and the working copies of the option records.
private:
    SInt16 mAppResRef;
    FSSpec mAppSpec;
    std::unique_ptr<CSlidaraPref> mPrefHandler;
    std::unique_ptr<CPrefAutoSave> mPrefAutoSave;
    std::unique_ptr<CTransPlugInManager> mPlugInManager;
    std::unique_ptr<CImageTrack> mTrack;
    CImageMedia* mCurMedia = nullptr;
    ShowOptions mShowOptions;
    FSSpec mCurSetSpec;
    SInt16 mTransSndResRef = 0;
    CTextStyleList mTextStyles;
    CBGMList mBGMList;
    std::unique_ptr<CImageMedia> mMasterSlide;
    UniquePicture mMasterSlidePoster;
    HTMLOptions mHTMLOptions;
    XMLOptions mXMLOptions;
    JPEGOptions mJPEGOptions;
    MovieOptions mMovieOptions;
    EncapOptions mEncapOptions;
    HandoutOptions mHandoutOptions;
    // The page-setup record: the paper and printer of the next print.
    LPrintSpec mPrintSpec;
    MiscPrefRec mPrefs;
};
