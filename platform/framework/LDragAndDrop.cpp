/*
 * Decides whether a pane takes a drag and leads the drag from entry to drop. DragEntered asks
 * DragIsAcceptable and highlights the pane if the answer is yes; DragLeft and DragDropped take the
 * highlight away. The overridable methods run inside UEventLoopGuard, after the drag has been
 * given the current mouse position where there is one. A subclass supplies ItemIsAcceptable and
 * ReceiveDragItem, since the defaults refuse each item and receive nothing.
 */
#include "framework/LDragAndDrop.h"

#include "framework/LWindow.h"
#include "framework/UEventLoopGuard.h"
#include "quickdraw/Regions.h"

#include <QWidget>

LDragAndDrop::LDragAndDrop(LPane* dropPane) : mDropPane(dropPane)
{
    // The pane must already have its widget when this object is made.
    dropPane->GetWidget()->setAcceptDrops(true);
}

Boolean LDragAndDrop::ItemIsAcceptable(DragReference, DragItemRef)
{
    return false;
}

Boolean LDragAndDrop::DragIsAcceptable(DragReference drag)
{
    UInt16 count = 0;
    CountDragItems(drag, &count);
    for (UInt16 i = 1; i <= count; ++i) {
        DragItemRef item = 0;
        if (GetDragItemReferenceNumber(drag, i, &item) == noErr && ItemIsAcceptable(drag, item))
            return true;
    }
    return false;
}

void LDragAndDrop::EnterDropArea(DragReference drag, Boolean)
{
    HiliteDropArea(drag);
}

void LDragAndDrop::LeaveDropArea(DragReference drag)
{
    UnhiliteDropArea(drag);
}

void LDragAndDrop::InsideDropArea(DragReference) {}

void LDragAndDrop::HiliteDropArea(DragReference drag)
{
    if (!mDropPane->FocusDraw())
        return;
    RgnHandle frame = NewRgn();
    RectRgn(frame, mDropPane->GetFrame());
    ShowDragHilite(drag, frame, true);
    DisposeRgn(frame);
    // Set only once the highlight was drawn, so that UnhiliteDropArea refreshes the pane only when
    // there is something to remove.
    mHilited = true;
    if (LWindow* window = mDropPane->GetContainingWindow())
        window->PresentPort(&mDropPane->GetFrame());
}

void LDragAndDrop::UnhiliteDropArea(DragReference drag)
{
    HideDragHilite(drag);
    if (mHilited)
        mDropPane->Refresh();
    mHilited = false;
}

void LDragAndDrop::DoDragReceive(DragReference drag)
{
    UInt16 count = 0;
    CountDragItems(drag, &count);
    for (UInt16 i = 1; i <= count; ++i) {
        DragItemRef item = 0;
        // Each item is tested again, because one acceptable item is enough to let the whole drag
        // in: of three items with one acceptable, only that one is received.
        if (GetDragItemReferenceNumber(drag, i, &item) == noErr && ItemIsAcceptable(drag, item))
            ReceiveDragItem(drag, item);
    }
}

void LDragAndDrop::ReceiveDragItem(DragReference, DragItemRef) {}

bool LDragAndDrop::DragEntered(DragReference drag, Point globalMouse)
{
    drag->mouse = globalMouse;
    bool acceptable = false;
    UEventLoopGuard::Run([&] {
        acceptable = mDropPane->IsEnabled() && DragIsAcceptable(drag);
        if (acceptable)
            EnterDropArea(drag, true);
    });
    return acceptable;
}

void LDragAndDrop::DragMoved(DragReference drag, Point globalMouse)
{
    drag->mouse = globalMouse;
    UEventLoopGuard::Run([&] { InsideDropArea(drag); });
}

void LDragAndDrop::DragLeft(DragReference drag)
{
    UEventLoopGuard::Run([&] { LeaveDropArea(drag); });
}

void LDragAndDrop::DragDropped(DragReference drag, Point globalMouse)
{
    drag->mouse = globalMouse;
    UEventLoopGuard::Run([&] { DoDragReceive(drag); });
    // Comes after the items are received, and also when none was acceptable, so the highlight
    // doesn't outlast the drop.
    UEventLoopGuard::Run([&] { LeaveDropArea(drag); });
}
