// Drags between the Drag Manager's records and Qt's mime data. Framework-internal.
#pragma once

#include "framework/DragManager.h"

#include <memory>

class QMimeData;

class UDragBridge {
public:
    // Mime data for a drag the program starts (its flavours stay in the record).
    static QMimeData* MimeDataFor(DragReference drag);
    // The record of what arrives: the program's own drag, or one made from the files of
    // another program's drag (kept until the next one). Nil when there is nothing usable.
    static DragReference DragFor(const QMimeData* mime);

    // Marks the drag the program runs while TrackDrag waits.
    class StCurrentDrag {
    public:
        explicit StCurrentDrag(DragReference drag);
        ~StCurrentDrag();
        StCurrentDrag(const StCurrentDrag&) = delete;
        StCurrentDrag& operator=(const StCurrentDrag&) = delete;

    private:
        DragReference mPrevious;
    };
};
