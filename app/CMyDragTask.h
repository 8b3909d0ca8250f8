// One drag the program starts: a single item with one flavour, an outline and, when given, an
// image under the mouse. The constructor runs the drag and returns when the user lets go.
#pragma once

#include "framework/DragManager.h"

class GrafPort;

class CMyDragTask {
public:
    // Throws the Drag Manager's error when the drag cannot be made.
    CMyDragTask(const EventRecord& event, RgnHandle outline, const GrafPort* image, Point imageOffset,
                DragItemRef item, FlavorType flavor, const void* data, Size dataSize, FlavorFlags flags);
    ~CMyDragTask();
    CMyDragTask(const CMyDragTask&) = delete;
    CMyDragTask& operator=(const CMyDragTask&) = delete;

private:
    DragReference mDragRef = nullptr;
};
