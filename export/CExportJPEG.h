// Contact sheets: the slides drawn as a grid of framed, optionally captioned miniatures on
// sheets of a fixed pixel size, each sheet written as one JPEG file.
#pragma once

#include "engine/CEngineHost.h"
#include "engine/CImageTrack.h"
#include "engine/PrefRecords.h"
#include "files/FSSpec.h"
#include "quickdraw/LGWorld.h"

#include <functional>
#include <memory>

class CExportSettingsDialog;
template <class Options>
class TSettingsPanes;
class CSlideRendering;
class LCommander;
template <class Job>
class TExportPipeline;

class CExportJPEG {
public:
    using StoreOptions = std::function<void(const JPEGOptions&)>;

    // Each caption line is this many pixels high; a cell's frame is this far inside the cell.
    static constexpr SInt16 kCaptionLineHeight = 14;
    static constexpr SInt16 kCellMargin = 5;

    CExportJPEG(CEngineHost* app, CImageTrack* set, const JPEGOptions& options, StoreOptions storeDefaults,
                LCommander* super = CEngineHost::sAppCommander);
    virtual ~CExportJPEG();
    CExportJPEG(const CExportJPEG&) = delete;
    CExportJPEG& operator=(const CExportJPEG&) = delete;

    // Settings, file, sheets. Either cancel writes nothing. A sheet that cannot be written
    // ends the export with an alert naming it, and false.
    virtual Boolean DoExport();
    virtual Boolean DoSettings();
    virtual void GetCurrentSettings();
    virtual Boolean GetDestinationFile(FSSpec& file);
    // Draws and writes the sheets behind the progress window; false when there was no memory
    // for the sheet (nothing is written then). Throws CExportWriteError.
    virtual Boolean BuildPages();
    virtual void Build1Page(SInt32 sheet, SInt32 sheets, SInt32 first, SInt32 last);
    // ioBox becomes the source's size, shrunk (never enlarged) to fit the box with its aspect
    // kept, centred in the box.
    static void CalcPreviewRect(Rect& ioBox, const Rect& inSource);

    // The file of a sheet: the chosen file alone, or its name cut to 28 characters with "."
    // and the sheet number before its extension.
    FSSpec SheetFile(SInt32 sheet, SInt32 sheets) const;

    const JPEGOptions& GetOptions() const { return mOptions; }
    void SetDestinationFile(const FSSpec& file) { mFile = file; }

private:
    struct CellJob;

    void MeasureGrid();
    void DrawCaptions(CImageMedia* slide, const Rect& frame);
    // The settings dialog's panes and the options' fields they show.
    static const TSettingsPanes<JPEGOptions>& Panes();
    Boolean CheckSettings(CExportSettingsDialog& dialog) const;
    std::shared_ptr<CellJob> PrepareSlide(SInt32 number);
    void PrefetchSlide(SInt32 number);
    // The inside of a cell's frame, at (0, 0): what a miniature is fitted into.
    Rect InnerFrame() const;

    CEngineHost* mApp;
    CImageTrack* mSet;
    JPEGOptions mOptions;
    StoreOptions mStoreDefaults;
    LCommander* mSuper;
    CExportSettingsDialog* mDialog = nullptr;   // while the settings dialog is open

    FSSpec mFile;
    SInt16 mRows = 0;
    SInt16 mColumns = 0;
    SInt16 mCellWidth = 0;
    SInt16 mCellHeight = 0;
    std::unique_ptr<LGWorld> mSheet;
    Boolean mStop = false;

    std::unique_ptr<TExportPipeline<CellJob>> mPipeline;
};
