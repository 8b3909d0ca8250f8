// A pane that takes drops: files from the desktop (the 'hfs ' flavour) and the program's own
// flavours. The framework calls these as a drag moves over the pane and is dropped on it.
#pragma once

#include "framework/DragManager.h"

class LPane;

class LDragAndDrop {
public:
    explicit LDragAndDrop(LPane* dropPane);
    LDragAndDrop(const LDragAndDrop&) = delete;
    LDragAndDrop& operator=(const LDragAndDrop&) = delete;
    virtual ~LDragAndDrop() = default;

    LPane* GetDropPane() const { return mDropPane; }
    // Drags work wherever the program runs.
    static bool DragAndDropIsPresent() { return true; }

    virtual Boolean ItemIsAcceptable(DragReference drag, DragItemRef item);
    // True when some item is acceptable.
    Boolean DragIsAcceptable(DragReference drag);
    virtual void EnterDropArea(DragReference drag, Boolean dragHasLeftSender);
    virtual void LeaveDropArea(DragReference drag);
    virtual void InsideDropArea(DragReference drag);
    virtual void HiliteDropArea(DragReference drag);
    virtual void UnhiliteDropArea(DragReference drag);
    // Calls ReceiveDragItem for each acceptable item.
    virtual void DoDragReceive(DragReference drag);
    virtual void ReceiveDragItem(DragReference drag, DragItemRef item);

    // The framework's side: the drag entered, moved, left or was dropped at the global point.
    bool DragEntered(DragReference drag, Point globalMouse);
    void DragMoved(DragReference drag, Point globalMouse);
    void DragLeft(DragReference drag);
    void DragDropped(DragReference drag, Point globalMouse);

private:
    LPane* mDropPane;
    bool mHilited = false;
};
