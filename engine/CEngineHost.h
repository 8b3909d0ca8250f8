// The application object as the slide set and its slides see it: the records of the open set
// and of the preferences that they read, the moved-file search, and the calls by which they
// tell the application what changed. The application object implements it; tests fill it in.
// The class-level services below (the modified flag, the main screen's rectangle, the error
// and memory alerts, the size text) are the application object's own, reached through this
// base.
#pragma once

#include "files/FSSpec.h"
#include "quickdraw/Picture.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <string>
#include <vector>

class CImageMedia;
class CImageTrack;
class CTextStyleList;
class CBGMList;
class CTransPlugInManager;
class CChromatone;
class LCommander;
class LWindow;
struct MiscPrefRec;
struct WinPosRec;
struct ShowOptions;

class CEngineHost {
public:
    // The string list of miscellaneous texts: window titles, folder and file names.
    static constexpr SInt16 kStringListMisc = 201;

    virtual ~CEngineHost() = default;

    // ---- Records of the open set and the preferences.
    virtual SInt16 GetAppResRef() const = 0;
    virtual ShowOptions* GetShowOptions() = 0;
    virtual MiscPrefRec* GetPrefs() = 0;
    virtual CTextStyleList* GetTextStyleList() = 0;
    virtual CBGMList* GetBGMList() = 0;
    // nullptr when the set has no master slide.
    virtual CImageMedia* GetMasterSlide() const = 0;
    virtual CTransPlugInManager* GetTransPlugInManager() const = 0;

    // Where a file a set refers to is now: noErr with found naming it; otherwise the error of
    // the last attempt and found all zero.
    virtual OSErr FindImageFile(const FSSpec& stored, FSSpec& found) const = 0;
    virtual OSErr FindAudioFile(const FSSpec& stored, FSSpec& found) const = 0;

    // ---- Transitions and their plug-ins.
    // The effect type of a 1-based row of the list of available transitions; 0 when there is
    // no such row.
    virtual OSType GetTransListType(SInt32 row) const = 0;
    // Asks the user whether the plug-ins (by name) of a set's own plug-ins folder may be
    // loaded: plug-ins are code, and these came with a document. True to load them.
    virtual Boolean AskLoadSetPlugIns(const FSSpec& folder, const std::vector<Str31>& names) = 0;

    // ---- What the slide set tells the application.
    // The current slide changed (nullptr: none); the panels that show it follow.
    virtual void SetCurMedia(CImageMedia* slide) = 0;
    // Slides were added or removed: the panels that count or name them follow.
    virtual void UpdateMiscControls() = 0;
    virtual void BuildSlideFilePopup() = 0;
    // The slides were sorted: the thumbnail strip rebuilds itself and selects its first cell,
    // making the new first slide current also when that cell was selected before.
    virtual void TrackSorted() = 0;

    // ---- What the shows use.
    virtual CImageTrack* GetTrack() const = 0;
    // The master slide's poster; nullptr when there is none.
    virtual PicHandle GetMasterSlidePoster() const = 0;
    // The program's Chromatone player; nullptr when there is none.
    virtual CChromatone* GetChromatone() const = 0;
    // nullptr before the windows are built.
    virtual LWindow* GetMainWindow() const = 0;
    // Hide the palettes for a show and bring back the ones that were visible.
    virtual void TempHideOptionPalette() = 0;
    virtual void TempRestoreOptionPalette() = 0;
    virtual void TempHideScorePalette() = 0;
    virtual void TempRestoreScorePalette() = 0;
    // The controller palette's saved place.
    virtual void GetWinBound_Slide(WinPosRec& pos) const = 0;
    virtual void SetWinBound_Slide(const WinPosRec& pos) = 0;
    // A show began or ended: while one runs, the commands that would start another or change
    // the set are off and documents opened from outside wait for its end.
    virtual void ShowStateChanged(Boolean running) = 0;
    // The show-preview palette is gone.
    virtual void PreviewPaletteClosed() = 0;
    // True once the program is quitting (its windows are going).
    virtual Boolean IsQuitting() const = 0;

    // ---- The application's class-level services.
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

    // The super-commander of dialogs built outside the application object.
    static LCommander* sAppCommander;

    // Stop alert 129 with item n of the error list (an item the list lacks shows empty).
    static void GiveError(SInt16 n);
    // Stop alert 129 with the given text.
    static void GiveError(const Str255& text);
    // Places a palette at its saved global content bounds, kept on the desktop; an empty
    // rectangle puts it at the top right of the main screen.
    static void SetWinLoc(LWindow* window, const Rect& saved);
    // Dialog 203: memory ran short; returns when the user dismisses it.
    static void ShowMemoryWarning();
    // "1023", "1.5 K", "1.0 M" (a megabyte here is 1,024,000 bytes).
    static void GetSizeString(LStr255& out, UInt64 bytes);
    // Error kErrNoSoundDevice, once, when no sound device could be opened (the program then
    // plays silently). Called where sound starts.
    static constexpr SInt16 kErrNoSoundDevice = 15;
    static void CheckSoundOutput();
};
