// The Telestrator's colour icons: registered by the slide set from the bundle's icon files,
// drawn on the drawing options' colour buttons, and released with the set.
#include "tests/engine/TrackTestSupport.h"

#include "framework/LApplication.h"
#include "framework/LBevelButton.h"
#include "framework/LWindow.h"
#include "framework/URegistrar.h"
#include "quickdraw/IconServices.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <QImage>
#include <QToolButton>

#include <memory>

namespace {

class TelestratorIcons : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(OpenApplicationResFile(sResRef), noErr) << "the application's resource file is built";
        URegistrar::RegisterFrameworkClasses();
        sApplication = new LApplication;
    }
    static void TearDownTestSuite()
    {
        delete sApplication;
        sApplication = nullptr;
        CloseResFile(sResRef);
    }
    TelestratorIcons() { UseResFile(sResRef); }

    // The share of the button's face in a colour near the one given.
    static double ShareOf(LWindow& sheet, OSType pane, QRgb colour)
    {
        auto* button = dynamic_cast<LBevelButton*>(sheet.FindPaneByID(PaneIDT(pane)));
        if (button == nullptr)
            return -1;
        const QImage face = button->GetWidget()->grab().toImage();
        int near = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QRgb p = face.pixel(x, y);
                near += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour))
                            + std::abs(qBlue(p) - qBlue(colour))
                        < 60;
            }
        return double(near) / (face.width() * face.height());
    }

    static inline SInt16 sResRef = 0;
    static inline LApplication* sApplication = nullptr;
};

struct Colour {
    OSType type;
    QRgb colour;
    const char* title;
};
constexpr Colour kColours[] = {
    {'pcR ', qRgb(230, 26, 26), "Red"},   {'pcG ', qRgb(26, 191, 38), "Green"},
    {'pcB ', qRgb(26, 77, 242), "Blue"},  {'pcY ', qRgb(255, 237, 64), "Yellow"},
    {'pcK ', qRgb(20, 20, 20), "Black"},
};

} // namespace

TEST_F(TelestratorIcons, TheSetRegistersTheFiveIconsTheSheetShowsThemAndTheSetReleasesThem)
{
    {
        const CImageTrack track(nullptr);
        for (const Colour& c : kColours) {
            SCOPED_TRACE(c.title);
            EXPECT_TRUE(IsIconRegistered('COSL', c.type));
            IconRef icon = nullptr;
            ASSERT_EQ(GetIconRef(kOnSystemDisk, 'COSL', c.type, &icon), noErr);
            EXPECT_EQ(ReleaseIconRef(icon), noErr);
        }
        const std::unique_ptr<LWindow> sheet(LWindow::CreateWindow(502, sApplication));
        ASSERT_NE(sheet, nullptr);
        for (const Colour& c : kColours) {
            SCOPED_TRACE(c.title);
            // The button's face is its colour's icon, not its word, which names it in the tooltip.
            EXPECT_GT(ShareOf(*sheet, c.type, c.colour), 0.03);
            auto* button = static_cast<QToolButton*>(sheet->FindPaneByID(PaneIDT(c.type))->GetWidget());
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_EQ(button->toolTip().toStdString(), c.title);
            // The other colours are not on it.
            for (const Colour& other : kColours) {
                if (other.type != c.type && other.type != 'pcK ') {
                    EXPECT_LT(ShareOf(*sheet, c.type, other.colour), 0.01) << other.title;
                }
            }
        }
    }
    // Released with the set: the buttons show their words again.
    const std::unique_ptr<LWindow> sheet(LWindow::CreateWindow(502, sApplication));
    for (const Colour& c : kColours) {
        SCOPED_TRACE(c.title);
        EXPECT_FALSE(IsIconRegistered('COSL', c.type));
        auto* button = static_cast<QToolButton*>(sheet->FindPaneByID(PaneIDT(c.type))->GetWidget());
        EXPECT_TRUE(button->icon().isNull());
        EXPECT_EQ(button->text().toStdString(), c.title);
    }
}
