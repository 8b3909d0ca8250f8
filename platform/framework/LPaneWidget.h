// The Qt widget of a pane that has no Qt control of its own: it shows the pane's part of the
// window's port and hands mouse clicks to the pane. The mouse wheel scrolls a view whose image
// is larger than its frame (a scroller's wheel scrolls its scrolling view); a view that cannot
// scroll that way lets the wheel go on to the view around it. Framework-internal.
#pragma once

#include "toolbox/PlatformInternal.h"

#include <QWidget>

class LPane;
struct DragRecord;
struct EventRecord;

class LPaneWidget : public QWidget {
public:
    explicit LPaneWidget(LPane* pane);

    // Hands a mouse-down (global position) to the pane as a click.
    static void DispatchClick(LPane* pane, const EventRecord& event);
    LPane* GetPane() const { return mPane; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    LPane* mPane;
    DragRecord* mDrag = nullptr; // the drag over the pane, between enter and leave or drop
};
