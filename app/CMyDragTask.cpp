/*
 * Creates a drag, gives it its one item, tracks it, and disposes of it with the object.
 */
#include "app/CMyDragTask.h"

#include "toolbox/LException.h"

CMyDragTask::CMyDragTask(const EventRecord& event, RgnHandle outline, const GrafPort* image, Point imageOffset,
                         DragItemRef item, FlavorType flavor, const void* data, Size dataSize, FlavorFlags flags)
{
    ThrowIfOSErr_(NewDrag(&mDragRef));
    try {
        ThrowIfOSErr_(AddDragItemFlavor(mDragRef, item, flavor, data, dataSize, flags));
        if (image != nullptr)
            SetDragImage(mDragRef, image, nullptr, imageOffset, kDragRegionAndImage);
        TrackDrag(mDragRef, event, outline);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the drag is
        // disposed of here.
        DisposeDrag(mDragRef);
        throw;
    }
}

CMyDragTask::~CMyDragTask()
{
    DisposeDrag(mDragRef);
}
