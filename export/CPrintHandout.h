// Printing the slide set as handouts: the settings dialog with its live miniature, the
// system's print dialog, then the pages (header with the set's name, the slides in the
// chosen layout, footer with page number, page count and the time of printing) printed on
// the chosen printer or into a PDF file. One job per Print command.
#pragma once

#include "engine/PrefRecords.h"
#include "files/FSSpec.h"
#include "framework/LPrintSpec.h"
#include "toolbox/MacTypes.h"

#include <functional>
#include <memory>

class CEngineHost;
class CHandoutPreviewView;
class CImageTrack;
class LCommander;
class LPrintout;
class StDialogHandler;

class CPrintHandout {
public:
    // Stores confirmed options as the defaults of the next print.
    using StoreOptions = std::function<void(const HandoutOptions&)>;

    static constexpr ResIDT kSettingsDialogID = 230;
    static constexpr ResIDT kPrintoutID = 140;
    // Error list items: rows or columns out of range; a slide too small to print; too many
    // pages; a print that failed (followed by the reason).
    static constexpr SInt16 kErrRowsColumns = 11;
    static constexpr SInt16 kErrSlideTooSmall = 25;
    static constexpr SInt16 kErrTooManyPages = 26;
    static constexpr SInt16 kErrPrintFailed = 27;
    // String list 201: the header of a set never saved; the progress window's title.
    static constexpr SInt16 kUntitledSetItem = 4;
    static constexpr SInt32 kPrintingTitleItem = 14;
    // A picture frame smaller than this (points, either way) holds no recognisable slide.
    static constexpr SInt16 kMinPictureSide = 24;
    static constexpr SInt32 kMaxPages = 9999;

    // setFile names the open set (an empty name: never saved). The options and the print
    // record are copied; super is the dialogs' super-commander.
    CPrintHandout(CEngineHost* app, CImageTrack* track, const FSSpec& setFile, const LPrintSpec& printSpec,
                  const HandoutOptions& options, StoreOptions store, LCommander* super);
    virtual ~CPrintHandout();
    CPrintHandout(const CPrintHandout&) = delete;
    CPrintHandout& operator=(const CPrintHandout&) = delete;

    // The settings dialog, then, when confirmed, the print.
    virtual void Do();
    // The print dialog and the pages, made behind the progress window; its stop button ends
    // the print, and a PDF file then stays as it was (or is not made). Faults are reported to
    // the user, never passed over.
    virtual void DoPrint();
    // True when the user confirmed valid settings.
    virtual Boolean DoSettings();
    // Reads the dialog's panes into the options after checking the numbers (false: an alert
    // was shown and nothing changed). For printing, rows and columns that the layout uses must
    // be at least 1.
    virtual Boolean GetCurrentSettings(Boolean forPrinting = false);
    // Enables the number and order panes that the current layout uses.
    virtual void SetControlStatus();

    const HandoutOptions& GetOptions() const { return mOptions; }
    const LPrintSpec& GetPrintSpec() const { return mPrintSpec; }
    // The error item that refuses the options for a body of that size and the set (0: none).
    SInt16 LayoutFault(const HandoutOptions& options, SInt16 bodyWidth, SInt16 bodyHeight) const;

private:
    struct Pages;
    // The printout of the page-setup's paper with its three placeholders ('nilP' when one
    // is missing).
    std::unique_ptr<LPrintout> MakePrintout();
    // The error item that refuses the options on the paper (0: none).
    SInt16 CheckLayout();
    // The printout with the list, header and footer installed and sized.
    std::unique_ptr<Pages> LayOut();
    void UpdatePreview();

    CEngineHost* mApp;
    CImageTrack* mTrack;
    FSSpec mSetFile;
    LPrintSpec mPrintSpec;
    HandoutOptions mOptions;
    StoreOptions mStore;
    LCommander* mSuper;
    StDialogHandler* mDialog = nullptr; // while the settings dialog is open
    CHandoutPreviewView* mPreview = nullptr;
};
