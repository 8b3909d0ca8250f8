// The thumbnail strip of the main window: one column per slide in set order. Selecting a cell
// makes its slide current; thumbnails are dragged to reorder the set, and files and folders
// dropped from the desktop are inserted where they land (at the next idle time). It keeps the
// window's counts of slides scrolled out of view, the current file's path and its info line.
#pragma once

#include "framework/LCommander.h"
#include "framework/LDragAndDrop.h"
#include "framework/LTableView.h"
#include "files/FSSpec.h"

#include <memory>
#include <vector>

class CImageMedia;
class CImageTrack;
class CPreviewView;
class CSlidaraApp;
class LGWorld;
class LStaticText;
class LWindow;

class CThumbListView : public LTableView, public LCommander, public LDragAndDrop {
public:
    static constexpr ClassIDT class_ID = 'tmVW';

    // The flavour of a thumbnail dragged within the strip: its column, 4 bytes big-endian.
    static constexpr FlavorType kReorderFlavor = 'CSMD';
    static constexpr UInt16 kLargeWidth = 133;
    static constexpr UInt16 kLargeHeight = 99;
    static constexpr UInt16 kSmallSize = 36;
    // The insertion marker shown while a drag is over the strip.
    static constexpr ResIDT kMarkerPictID = 200;
    // Text traits of the caption.
    static constexpr ResIDT kCaptionTraitsID = 142;

    explicit CThumbListView(const LLayoutData& data);
    ~CThumbListView() override;

    virtual void SetApp(CSlidaraApp* app) { mApp = app; }
    virtual void SetTrack(CImageTrack* track) { mTrack = track; }
    virtual void SetPreview(CPreviewView* preview) { mPreview = preview; }
    virtual void SetWindow(LWindow* window) { mWindow = window; }
    virtual void SetLeftCount(LStaticText* text) { mLeftCount = text; }
    virtual void SetRightCount(LStaticText* text) { mRightCount = text; }
    virtual void SetMediaFullPath(LStaticText* text) { mFullPath = text; }
    virtual void SetMediaInfo(LStaticText* text) { mMediaInfo = text; }
    virtual Boolean GetSmallThumb() const { return mSmallThumb; }

    // Drops (CThumbListViewDrag.cpp, with the drags that start in the strip).
    Boolean ItemIsAcceptable(DragReference drag, DragItemRef item) override;
    void DoDragReceive(DragReference drag) override;
    void ReceiveDragItem(DragReference drag, DragItemRef item) override;
    // Takes the insertion marker away by redrawing the cells it covers.
    virtual void ClearDropHilite();
    // Adds the file, or every file of the folder tree, to the dropped-file list.
    virtual void ReceiveHFSFlavor(const HFSFlavor& flavor);

    // The Clear command removes the current slide.
    Boolean ObeyCommand(CommandT command, void* param) override;
    void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                           UInt16& outMark, Str255& outName) override;
    Boolean HandleKeyPress(const EventRecord& keyEvent) override;

    // One column per slide of the set, then a redraw.
    virtual void UpdateTable();
    // Redraws the selected cell (its icons may have changed).
    virtual void UpdateCurCell();
    // Removes and deletes the current slide and selects the one before it (or, with
    // selectNext, the one that took its place).
    virtual void RemoveCurMedia(Boolean selectNext);
    // Toggles between large and small thumbnails.
    virtual void SwitchThumbSize();

    void InsideDropArea(DragReference drag) override;
    void EnterDropArea(DragReference drag, Boolean dragHasLeftSender) override;
    void LeaveDropArea(DragReference drag) override;

    void DrawSelf() override;
    void DrawCell(const STableCell& cell, const Rect& localRect) override;
    void ClickCell(const STableCell& cell, const SMouseDownEvent& event) override;
    void SelectionChanged() override;
    void AdjustMouse(Point portPt, const EventRecord& event) override;
    Boolean AutoScrollImage(Point portPt) override;

protected:
    void FinishCreateSelf() override;

    // The column of the thumbnail this strip is dragging; 0 = none.
    UInt32 mDragSourceCol = 0;
    // The insertion index the marker shows (the dropped slides go before it); 0 = none.
    UInt32 mDropCol = 0;

private:
    TableIndexT GetColCount() const;
    TableIndexT GetSelectedCol() const;
    void MakeInsertionMarker();
    void DrawInsertionMarker();
    UInt32 DropIndexAt(Point portPt) const;
    void MoveSlide(UInt32 from, UInt32 to);
    void SelectCol(TableIndexT col);
    void ScrollColIntoFrame(TableIndexT col);
    void ScrollPage(Boolean forward);
    void UpdateCounts();
    void ShowMediaText(CImageMedia* slide);
    void DrawCaption(const STableCell& cell, const Rect& cellRect, const CImageMedia& slide);
    void DrawIcons(const Rect& cellRect, const CImageMedia& slide);
    std::unique_ptr<LGWorld> MakeDragImage(const CImageMedia& slide, RgnHandle outline, Point& offset);

    CSlidaraApp* mApp = nullptr;
    CImageTrack* mTrack = nullptr;
    CPreviewView* mPreview = nullptr;
    LWindow* mWindow = nullptr;
    LStaticText* mLeftCount = nullptr;
    LStaticText* mRightCount = nullptr;
    LStaticText* mFullPath = nullptr;
    LStaticText* mMediaInfo = nullptr;
    Boolean mSmallThumb = false;
    std::unique_ptr<LGWorld> mMarker;
    SInt16 mMarkerWidth = 0;
    Rect mMarkerRect{};
    std::unique_ptr<std::vector<FSSpec>> mDroppedFiles;
};
