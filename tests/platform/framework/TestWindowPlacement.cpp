// Windows with a title bar come up within the screen's free area (a resizable one made smaller,
// not below its minimum size); palettes are kept above the document windows.
#include "FrameworkTestEnvironment.h"

#include "framework/UQtBridge.h"
#include "toolbox/LException.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::unique_ptr<LWindow> Window(const std::string& kind, int left, int top, int width, int height,
                                bool resizable, const std::string& minSize = "")
{
    std::string json = R"({"class": "wind", "kind": ")" + kind + R"(", "frame": [)"
                       + std::to_string(left) + ", " + std::to_string(top) + ", "
                       + std::to_string(width) + ", " + std::to_string(height) + "]"
                       + R"(, "resizable": )" + (resizable ? "true" : "false");
    if (!minSize.empty())
        json += R"(, "minSize": )" + minSize;
    return FrameworkTest::MakeWindowFromText(json + "}");
}

QRect FreeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(WindowPlacement, ShownWindowsFitTheScreensFreeArea)
{
    struct Case {
        const char* what;
        std::string kind;
        int left, top, width, height;
        bool resizable;
        int expectedWidth, expectedHeight; // 0: smaller than asked, to fit
    };
    const QRect area = FreeArea();
    const Case cases[] = {
        {"too large, resizable", "document", 40, 60, area.width() + 200, area.height() + 100, true, 0, 0},
        {"off the bottom right", "dialog", area.right() - 100, area.bottom() - 50, 300, 200, false, 300, 200},
        {"off the top left", "palette", area.left() - 150, area.top() - 80, 200, 120, false, 200, 120},
    };
    for (const Case& c : cases) {
        auto window = Window(c.kind, c.left, c.top, c.width, c.height, c.resizable);
        window->Show();
        FrameworkTest::Pump();
        const QWidget* frame = window->GetFrameWidget();
        ASSERT_NE(frame->windowHandle(), nullptr);
        const QMargins borders = frame->windowHandle()->frameMargins();
        EXPECT_TRUE(area.contains(frame->geometry().marginsAdded(borders))) << c.what;
        Rect content;
        window->GetGlobalBounds(content);
        if (c.expectedWidth != 0) {
            EXPECT_EQ(content.Width(), c.expectedWidth) << c.what;
            EXPECT_EQ(content.Height(), c.expectedHeight) << c.what;
        }
        EXPECT_EQ(window->GetFrame().Width(), content.Width()) << c.what << ": the panes follow";
    }

    // Where it fits, a window stays where its layout puts it.
    auto fits = Window("document", area.left() + 40, area.top() + 60, 200, 100, true);
    fits->Show();
    Rect content;
    fits->GetGlobalBounds(content);
    EXPECT_EQ(content.left, area.left() + 40);
    EXPECT_EQ(content.top, area.top() + 60);

    // A window without a title bar (a show's) is where the program puts it.
    auto plain = Window("plain", area.right() - 50, 0, 300, 200, false);
    plain->Show();
    plain->GetGlobalBounds(content);
    EXPECT_EQ(content.left, area.right() - 50);
}

TEST(WindowPlacement, MinimumSizeHoldsForTheScreenTheUserAndTheProgram)
{
    const QRect area = FreeArea();
    const int minWidth = area.width() + 40;
    auto window = Window("document", 40, 60, minWidth + 100, 300, true,
                         "[" + std::to_string(minWidth) + ", 250]");
    window->Show();
    FrameworkTest::Pump();
    Rect content;
    window->GetGlobalBounds(content);
    EXPECT_EQ(content.Width(), minWidth); // no smaller, even to fit
    EXPECT_GE(content.left, area.left()); // the title bar's start stays on the screen

    window->GetFrameWidget()->resize(100, 100); // the user's drag of the corner
    FrameworkTest::Pump();
    window->GetGlobalBounds(content);
    EXPECT_EQ(content.Width(), minWidth);
    EXPECT_EQ(content.Height(), 250);
    window->ResizeWindowTo(120, 280);
    window->GetGlobalBounds(content);
    EXPECT_EQ(content.Width(), minWidth);
    EXPECT_EQ(content.Height(), 280);
    EXPECT_EQ(window->GetFrame().Width(), minWidth);
}

// Also a palette shown while the document window is still being built (a palette that was
// open at the last quit comes back before the main window shows).
TEST(WindowPlacement, PalettesStayAboveTheDocumentWindow)
{
    auto document = Window("document", 40, 60, 300, 200, true);
    auto palette = Window("palette", 400, 60, 150, 200, false);
    palette->Show();
    document->Show();
    FrameworkTest::Pump();
    const QWindow* handle = palette->GetFrameWidget()->windowHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->transientParent(), document->GetFrameWidget()->windowHandle());
    palette.reset(); // before the window it is kept above
}

// Where a window comes up, by its layout's position (a dialog's default is over the window the
// user works in); the title bar that the window manager adds may move it by its height.
QPoint CentreOf(const LWindow& window) { return window.GetFrameWidget()->geometry().center(); }

bool IsCentredOn(const LWindow& window, const QPoint& centre)
{
    const QPoint offset = CentreOf(window) - centre;
    return std::abs(offset.x()) <= 1 && offset.y() >= -1 && offset.y() <= 40;
}

std::unique_ptr<LWindow> Positioned(const std::string& kind, const std::string& position)
{
    std::string json = R"({"class": "wind", "kind": ")" + kind + R"(", "frame": [10, 10, 240, 120])";
    if (!position.empty())
        json += R"(, "position": ")" + position + "\"";
    return FrameworkTest::MakeWindowFromText(json + "}");
}

TEST(WindowPlacement, DialogsComeUpCentredOverTheDocumentWindowOrTheScreen)
{
    const QRect area = FreeArea();
    // No document window yet: in the middle of the main screen.
    auto early = Positioned("dialog", "");
    early->Show();
    EXPECT_TRUE(IsCentredOn(*early, area.center())) << "at " << CentreOf(*early).x() << ", " << CentreOf(*early).y();
    early.reset();

    auto document = Window("document", area.left() + 40, area.top() + 60, 700, 500, true);
    document->Show();
    auto palette = Window("palette", area.right() - 300, area.top() + 60, 200, 300, false);
    palette->Show();
    palette->Select(); // the user works in a palette: the dialog is the document window's
    FrameworkTest::Pump();
    const QPoint documentCentre = document->GetFrameWidget()->frameGeometry().center();
    struct Case {
        const char* what;
        std::string kind, position;
        QPoint centre; // (0, 0): where its frame says
    };
    const Case cases[] = {
        {"a dialog", "dialog", "", documentCentre},
        {"a dialog over its window", "dialog", "parentWindow", documentCentre},
        {"a splash", "plain", "mainScreen", area.center()},
        {"a dialog at its own place", "dialog", "asGiven", QPoint()},
        {"a palette", "palette", "", QPoint()},
    };
    for (const Case& c : cases) {
        auto window = Positioned(c.kind, c.position);
        window->Show();
        FrameworkTest::Pump();
        if (c.centre.isNull()) {
            Rect content;
            window->GetGlobalBounds(content);
            EXPECT_EQ(content.left, 10) << c.what;
        } else {
            EXPECT_TRUE(IsCentredOn(*window, c.centre)) << c.what << " at " << CentreOf(*window).x() << ", "
                                                        << CentreOf(*window).y();
        }
    }
    palette.reset();
}

// Alerts and the standard dialogs (files, printing, instruments) are centred by Qt over the
// window they are given; which one that is.
TEST(WindowPlacement, AlertsOpenOverTheWindowTheUserWorksIn)
{
    const QRect area = FreeArea();
    auto document = Window("document", area.left() + 40, area.top() + 60, 700, 500, true);
    document->Show();
    // The program's other windows: palettes, the splash, a show's window without a title bar.
    std::vector<std::unique_ptr<LWindow>> others;
    for (int i = 0; i < 4; ++i)
        others.push_back(Window("palette", area.left() + 760, area.top() + 60 + 110 * i, 150, 100, false));
    others.push_back(Window("plain", area.left() + 100, area.top() + 100, 300, 200, false));
    for (const auto& window : others)
        window->Show();
    auto dialog = Positioned("dialog", "");
    dialog->Show();
    FrameworkTest::Pump();

    struct Case {
        const char* what;
        LWindow* active;
        const LWindow* parent; // nullptr: none, the middle of the screen
    };
    const Case cases[] = {
        {"the document window", document.get(), document.get()},
        {"a palette", others.front().get(), document.get()},
        {"another palette", others[2].get(), document.get()},
        {"a dialog", dialog.get(), dialog.get()},
    };
    for (const Case& c : cases) {
        c.active->Select();
        FrameworkTest::Pump();
        ASSERT_EQ(QApplication::activeWindow(), c.active->GetFrameWidget()) << c.what;
        EXPECT_EQ(UQt::DialogParent(), c.parent->GetFrameWidget()) << c.what;
    }

    // The document window put away, the user in a palette: the middle of the screen.
    document->GetFrameWidget()->showMinimized();
    others.front()->Select();
    FrameworkTest::Pump();
    EXPECT_EQ(UQt::DialogParent(), nullptr);
    others.clear(); // before the window they are kept above
}

TEST(WindowPlacement, AWindowThatWasPlacedKeepsItsPlace)
{
    // The program placed it (a stored place) before showing it.
    auto placed = Positioned("dialog", "");
    placed->MoveWindowTo(30, 40);
    placed->Show();
    Rect content;
    placed->GetGlobalBounds(content);
    EXPECT_EQ(content.left, 30);
    EXPECT_EQ(content.top, 40);

    // Shown again after the user moved it: where the user left it.
    auto shown = Positioned("dialog", "");
    shown->Show();
    shown->Hide();
    shown->GetFrameWidget()->move(50, 60);
    shown->Show();
    EXPECT_EQ(shown->GetFrameWidget()->pos(), QPoint(50, 60));
}

TEST(WindowPlacement, AnUnknownPositionIsALayoutFault)
{
    EXPECT_THROW(Positioned("dialog", "somewhere"), LException);
}

TEST(WindowPlacement, AWindowWhoseLayoutIsRefusedLeavesNoWidgetBehind)
{
    for (const char* minSize : {"false", R"("wide")", "{}"}) {
        const qsizetype before = QApplication::topLevelWidgets().size();
        EXPECT_THROW(Window("document", 10, 10, 300, 200, true, minSize), LException) << minSize;
        EXPECT_EQ(QApplication::topLevelWidgets().size(), before) << minSize;
    }
}

} // namespace
