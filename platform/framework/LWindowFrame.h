// The top-level frame of a document window: the menu bar above the window's content.
// Framework-internal.
#pragma once

#include "toolbox/PlatformInternal.h"

#include <QMainWindow>

class LWindow;

class LWindowFrame : public QMainWindow {
public:
    explicit LWindowFrame(LWindow* window);

    LWindow* GetWindow() const { return mWindow; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    LWindow* mWindow;
};
