// The application object: owns the open set (show options, text styles, music, slides), the
// master slide, the plug-in manager and the working copies of the option records, finds the
// files a set refers to, and reads and writes set files. Windows and commands are built on
// top of it; it works without them, so tests can make one and open or save sets.
#pragma once

#include "app/CBGMList.h"
#include "app/CSlidaraPref.h"
#include "app/CTextStyleList.h"
#include "app/PrefRecords.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "engine/CTransPlugInManager.h"
#include "engine/ShowOptions.h"
#include "files/FSSpec.h"
#include "framework/LApplication.h"
#include "framework/LListener.h"
#include "framework/LPeriodical.h"
#include "quickdraw/Picture.h"

#include <memory>

class LStream;
class LWindow;

class CSlidaraApp : public LApplication, public LListener, public LPeriodical {
public:
    // Error numbers of the application's error list that the set commands report.
    static constexpr SInt16 kErrNotASetFile = 2;
    // Items of string list 201: the sub-folders beside a set that hold its files.
    static constexpr SInt16 kStringListMisc = 201;
    static constexpr SInt16 kImagesFolderItem = 20;
    static constexpr SInt16 kAudioFolderItem = 21;
    // Finder information of a set file.
    static constexpr OSType kSetFileType = 'pSET';
    static constexpr OSType kCreator = 'COSL';

    // The modified flag of the open set.
    static Boolean sSetDirty;
    static void SetDirty(Boolean dirty) { sSetDirty = dirty; }

    // The main screen's rectangle (global coordinates); returns its pixel depth. Start-up
    // stores the real screen's bounds in sMainDeviceRect once it knows them.
    static Rect sMainDeviceRect;
    static SInt16 GetMainDeviceRect(Rect& r)
    {
        r = sMainDeviceRect;
        return 32;
    }

    // The resource file current now becomes the application's resource file. Makes the
    // plug-in manager, an empty slide set and the default show options; the option records
    // hold their defaults until start-up copies them from the preferences.
    CSlidaraApp();
    ~CSlidaraApp() override;
    CSlidaraApp(const CSlidaraApp&) = delete;
    CSlidaraApp& operator=(const CSlidaraApp&) = delete;

    virtual SInt16 GetAppResRef() const { return mAppResRef; }
    virtual SInt16 GetCurSetSndFileResRef() const { return mTransSndResRef; }
    virtual FSSpec GetAppSpec() const { return mAppSpec; }
    virtual CImageTrack* GetTrack() const { return mTrack.get(); }
    virtual CImageMedia* GetCurMedia() const { return mCurMedia; }
    // Stores the current slide (nullptr: none) and refreshes the panels that show it.
    virtual void SetCurMedia(CImageMedia* slide);
    // Main window buttons, layout and link options.
    virtual void UpdateMiscControls();
    // The link panel's popup of slide file names.
    virtual void BuildSlideFilePopup();
    virtual ShowOptions* GetShowOptions() { return &mShowOptions; }
    virtual CTextStyleList* GetTextStyleList() { return &mTextStyles; }
    virtual CBGMList* GetBGMList() { return &mBGMList; }
    virtual CTransPlugInManager* GetTransPlugInManager() const { return mPlugInManager.get(); }
    virtual void SetHTMLOptions(const HTMLOptions& rec) { mHTMLOptions = rec; }
    virtual void SetXMLOptions(const XMLOptions& rec) { mXMLOptions = rec; }
    virtual void SetJPEGOptions(const JPEGOptions& rec) { mJPEGOptions = rec; }
    virtual void SetMovieOptions(const MovieOptions& rec) { mMovieOptions = rec; }
    virtual void SetHandoutOptions(const HandoutOptions& rec) { mHandoutOptions = rec; }
    virtual void SetPrefs(const MiscPrefRec& rec) { mPrefs = rec; }
    virtual MiscPrefRec* GetPrefs() { return &mPrefs; }
    // The preferences object; nullptr until start-up has opened the preferences file.
    virtual CSlidaraPref* GetPrefHandler() const { return mPrefHandler.get(); }
    virtual CImageMedia* GetMasterSlide() const { return mMasterSlide.get(); }
    virtual PicHandle GetMasterSlidePoster() const { return mMasterSlidePoster.get(); }
    virtual void GetCurSetSpec(FSSpec& spec) const { spec = mCurSetSpec; }

    // All 216 bytes zero, then the signature, version, time type 1, duration 5, black
    // background and music source 1.
    virtual void InitShowOptions();

    // Where a file a set refers to is now: its stored place, else a file of its name beside
    // the set file, else in the set's images (audio) sub-folder. noErr with found naming it;
    // otherwise the error of the last attempt and found all zero. An empty name is not found.
    virtual OSErr FindImageFile(const FSSpec& stored, FSSpec& found) const;
    virtual OSErr FindAudioFile(const FSSpec& stored, FSSpec& found) const;

    // Opens a set file: 0, or kErrNotASetFile (and nothing changed) when it does not start
    // with a set header. Throws when the file cannot be opened.
    virtual SInt16 _OpenSet(const FSSpec& file);
    // Writes the set to its file when it has changes; true when the set is saved. An untitled
    // set is not written here (false): it goes through the save dialog. Throws on a write
    // error: the old file then stays whole and the set stays modified.
    virtual Boolean SaveSet();
    // Writes the whole set into the file through a temporary file that replaces it only when
    // everything was written; the set's file becomes this one. Throws on error.
    void WriteSetFile(const FSSpec& file);

    // The data side of the set file, as one stream: header, text styles, music, slides.
    void WriteSet(LStream& stream) const;
    // Reads a set whose file is `file`; 0, or kErrNotASetFile with nothing changed.
    SInt16 ReadSet(LStream& stream, const FSSpec& file, CImageTrack::ProgressListener* progress = nullptr);

private:
    OSErr FindFile(const FSSpec& stored, FSSpec& found, SInt16 subFolderItem) const;
    void LookUpMasterSlide();
    void InitOptionRecords();

    // ---- Control messages: every control of the main window and the option palette.
public:
    void ListenToMessage(MessageT message, void* param) override;
private:
    Boolean mIgnoreMessages = false;

    // ---- Idle work: dropped files and typed slide text waiting to be applied.
public:
    void SpendTime(const EventRecord& event) override;
private:

    // ---- Application services: alerts, utilities, palette hiding.
public:
    // Stop alert 129 with item n of the error list (an item the list lacks shows empty).
    static void GiveError(SInt16 n);
    // Stop alert 129 with the given text.
    static void GiveError(const Str255& text);
    // Dialog 203: memory ran short; returns when the user dismisses it.
    static void ShowMemoryWarning();
    // "1023", "1.5 K", "1.0 M" (a megabyte here is 1,024,000 bytes).
    static void GetSizeString(LStr255& out, UInt64 bytes);
    // Opens a web address in the user's browser.
    static void OpenURL(const LStr255& url);
    // Places a palette at its saved global content bounds, kept on the desktop; an empty
    // rectangle puts it at the top right of the main screen.
    static void SetWinLoc(LWindow* window, const Rect& saved);
private:

    // ---- About box.
public:
private:

    // ---- Start-up, quit and the open-documents event.
public:
private:

    // ---- Menu commands.
public:
private:

    // ---- Window building, the main window's panes and their refresh.
public:
private:

    // ---- Set document commands: new, open, save, save as, the save question.
public:
private:

    // ---- The open set, the shared objects and the working copies of the option records.
private:
    SInt16 mAppResRef;
    FSSpec mAppSpec;
    std::unique_ptr<CSlidaraPref> mPrefHandler;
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
    MiscPrefRec mPrefs;
};
