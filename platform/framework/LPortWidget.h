// The top-level Qt widget of a window: paints the window's background and its port, and
// reports activation, moves, resizes, close requests and keys to the window. Framework-internal.
#pragma once

#include "toolbox/PlatformInternal.h"

#include <QWidget>

class LWindow;
struct EventRecord;

class LPortWidget : public QWidget {
public:
    explicit LPortWidget(LWindow* window);

    LWindow* GetWindow() const { return mWindow; }

    // The toolbox key event of a Qt key press.
    static EventRecord KeyEventRecord(const QKeyEvent& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LWindow* mWindow;
};
