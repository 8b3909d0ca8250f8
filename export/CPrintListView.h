// The body of a printed handout: a table with one cell per slide, each drawn with the slide's
// picture, its note lines and its file line in the handout's layout. Printing pages through
// the table shows one page of cells at a time.
#pragma once

#include "files/FSSpec.h"
#include "framework/LTableView.h"
#include "quickdraw/Picture.h"

#include <cstddef>
#include <vector>

class CEngineHost;
class CImageMedia;
class CImageTrack;
class LPrintout;

class CPrintListView : public LTableView {
public:
    static constexpr ClassIDT class_ID = 'prLS';
    // Layouts of the handout: one slide per page, rows with note lines beside, a grid.
    enum : SInt8 { kLayoutOnePerPage = 1, kLayoutRows = 2, kLayoutGrid = 3 };
    // Orders of the grid.
    enum : SInt8 { kOrderAcross = 1, kOrderDown = 2 };

    CPrintListView();
    explicit CPrintListView(const LLayoutData& data);
    ~CPrintListView() override;

    virtual void SetApp(CEngineHost* app) { mApp = app; }
    virtual void SetTrack(CImageTrack* track) { mTrack = track; }
    virtual void SetTableInfo(SInt8 layout, SInt8 order, SInt8 rows, SInt8 columns, SInt16 cellWidth,
                              SInt16 cellHeight, Boolean notes, Boolean fileInfo, Boolean backColor,
                              Boolean masterSlide);
    virtual void SetPrintOut(LPrintout* printout) { mPrintout = printout; }
    // The table's rows and columns for the slides and the layout; then it is redrawn.
    virtual void UpdateTable();
    // The master slide's picture, drawn behind the slides that use it (not owned; nil: none).
    void SetMasterSlidePoster(PicHandle poster) { mMasterPoster = poster; }

    // The 1-based slide number a cell shows (beyond the last slide: an empty cell).
    SInt32 SlideOfCell(const STableCell& cell) const;
    // The part of a cell the slide's picture is fitted into.
    Rect PictureFrame(const Rect& cellRect) const;
    static Rect PictureFrameOf(const Rect& cellRect, SInt8 layout, SInt8 rows, SInt8 columns, Boolean notes,
                               Boolean fileInfo);

    void DrawCell(const STableCell& cell, const Rect& cellRect) override;
    // A handout shows no selection.
    void HiliteCell(const STableCell&, bool) override {}

    // The height of a file line under a picture.
    static constexpr SInt16 kFileLineHeight = 14;

private:
    // A slide's picture on the page: its size (at the origin), where it is fitted into the
    // inside of its frame, and its size in the printer's pixels there, never larger than its
    // own (all empty for a slide without a picture size).
    struct Placement {
        Rect poster;
        Rect placed;
        Rect drawn;
    };

    void DecodeAhead();
    void ShowProgress(const FSSpec& file);
    Placement Place(const CImageMedia& slide, const Rect& frame) const;
    Rect MasterSlideRect(const Rect& poster) const;
    void DrawSlide(CImageMedia& slide, const Rect& frame);
    void DrawNoteLines(const Rect& cellRect, const Rect& frame) const;
    void DrawFileLine(CImageMedia& slide, const Rect& frame) const;

    CEngineHost* mApp = nullptr;
    CImageTrack* mTrack = nullptr;
    LPrintout* mPrintout = nullptr;
    PicHandle mMasterPoster = nullptr;
    SInt8 mLayout = kLayoutOnePerPage;
    SInt8 mOrder = kOrderAcross;
    SInt8 mRows = 1;
    SInt8 mColumns = 1;
    Boolean mNotes = false;
    Boolean mFileInfo = false;
    Boolean mBackColor = false;
    Boolean mMasterSlide = false;
    std::vector<SInt32> mPrintOrder; // the slides in the order the pages print them
    SInt32 mSlidesDrawn = 0;          // of them, in the progress window
    std::size_t mDecodedAhead = 0;    // of them, handed to the decoders
};
