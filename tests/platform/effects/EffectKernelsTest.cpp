// Every effect type and every wipe: at the start the kernel shows A, at the end B, halfway a
// picture that matches its golden image (tests/data/effects, made once and looked at; set
// SLIDARA_WRITE_GOLDENS=1 to make them again). The same pictures are rendered the same
// whether a step runs on one thread or is spread over several.
#include "EffectsTestSupport.h"

#include "effects/EffectRenderer.h"
#include "effects/EffectSamplePictures.h"
#include "effects/EffectWorkers.h"
#include "effects/SMPTEWipes.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

using namespace EffectsTest;

namespace {

// Renders effects through EffectRenderer into Qt images and compares the pictures with their
// sources, with golden files or with each other. Cases builds the table that feeds the golden
// test, the thread comparison and the contact sheets, and RenderAt is the path they share: prepare
// for the size of A, then render one moment. A case's name is also its test name and golden file
// name, and selects it for the thread comparison and its contact sheet, so names must be unique
// and a renamed case needs its golden file renamed too.
struct KernelCase {
    std::string name;
    EffectParameters params;
};

// Pads the number to three digits, so wipe 1 of family 'smpt' becomes "smpt-001".
std::string WipeName(OSType family, SInt32 id)
{
    char number[8];
    std::snprintf(number, sizeof number, "%03d", int(id));
    return FourCCToString(family) + "-" + number;
}

std::vector<KernelCase> Cases()
{
    std::vector<KernelCase> cases;
    // Starts from the type's defaults and lets the case change only what it is about. The
    // adjustment runs before add returns, so the loop below may capture its wipe by reference.
    const auto add = [&](std::string name, OSType type, auto adjust) {
        EffectParameters p = EffectParameters::Defaults(type);
        adjust(p);
        cases.push_back({std::move(name), p});
    };
    const auto plain = [](EffectParameters&) {};
    add("dslv", kCrossFadeEffect, plain);
    add("slid", kSlideEffect, plain);
    // Equal ends keep the direction constant through the run; in the next case it changes from 0
    // to 270.
    add("slid-diagonal", kSlideEffect, [](EffectParameters& p) { p.angle = {135, 135}; });
    add("slid-turning", kSlideEffect, [](EffectParameters& p) { p.angle = {0, 270}; });
    add("xplo", kExplodeEffect, plain);
    add("xplo-off-centre", kExplodeEffect, [](EffectParameters& p) { p.centreX = {-0.5, 0.5}; p.centreY = {0.5, 0.5}; });
    add("mplo", kImplodeEffect, plain);
    // One case per wipe in the table: a wipe added there is tested without a change here, but
    // fails until its golden image has been made.
    for (const SMPTEWipe& w : SMPTEWipes::All())
        add(WipeName(w.family, w.wipeID), w.family, [&](EffectParameters& p) { p.wipeID = w.wipeID; });
    // The suffix keeps this case apart from the plain "smpt-001" that the loop has already added.
    add("smpt-001-border-soft", kEdgeWipeEffect, [](EffectParameters& p) {
        p.wipeID = 1;
        p.borderWidth = 20;
        p.borderColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
        p.softEdge = true;
    });
    add("smp2-119-repeat", kIrisWipeEffect, [](EffectParameters& p) {
        p.wipeID = 119;
        p.horizontalRepeat = 3;
        p.verticalRepeat = 2;
        p.borderWidth = 10;
        p.borderColor = RGBColor{0, 0, 0};
    });
    add("smp3-201-soft", kRadialWipeEffect, [](EffectParameters& p) { p.wipeID = 201; p.softEdge = true; });
    add("smp4-310-border", kMatrixWipeEffect, [](EffectParameters& p) {
        p.wipeID = 310;
        p.borderWidth = 10;
        p.borderColor = RGBColor{0xFFFF, 0xFFFF, 0};
    });
    add("zoom", kZoomEffect, plain);
    add("zoom-out", kZoomEffect, [](EffectParameters& p) {
        p.zoomVariant = kZoomOut;
        p.zoomDistance = 3;
        p.centreX = {-0.5, -0.5};
        p.centreY = {0.5, 0.5};
    });
    // Raises saturation and lightness above their start of 100; the next case lowers both below
    // it, so both directions are drawn.
    add("hslb", kHSLBalanceEffect, [](EffectParameters& p) {
        p.hue = {0, 60};
        p.saturation = {100, 160};
        p.lightness = {100, 130};
    });
    add("hslb-grey-dark", kHSLBalanceEffect, [](EffectParameters& p) { p.saturation = {100, 0}; p.lightness = {100, 40}; });
    add("brco", kBrightnessContrastEffect, [](EffectParameters& p) { p.brightness = {0, 60}; p.contrast = {0, 40}; });
    add("brco-dark-flat", kBrightnessContrastEffect, [](EffectParameters& p) { p.brightness = {0, -40}; p.contrast = {0, -60}; });
    return cases;
}

// Without SLIDARA_TEST_DATA the path is relative to the working directory, as in
// ./effects/dslv.png. Writing and comparing use the same path.
std::filesystem::path GoldenPath(const std::string& name)
{
    const char* data = std::getenv("SLIDARA_TEST_DATA");
    return std::filesystem::path(data ? data : ".") / "effects" / (name + ".png");
}

// Prepares a new renderer for each picture, so no state passes between moments or cases. The
// checks are EXPECT because GoogleTest's fatal ASSERT cannot be used in a function that returns a
// value; after a failure the caller still gets an image to compare.
QImage RenderAt(const EffectParameters& params, double t, QImage a, QImage b)
{
    EffectRenderer renderer;
    EXPECT_EQ(renderer.Prepare(params, a.width(), a.height()), noErr);
    QImage out = Blank(a.width(), a.height());
    EXPECT_EQ(renderer.Render(View(a), View(b), View(out), t), noErr);
    return out;
}

class KernelTable : public ::testing::TestWithParam<KernelCase> {};

TEST_P(KernelTable, StartsOnAEndsOnBAndMatchesItsGoldenHalfway)
{
    const KernelCase& c = GetParam();
    const QImage a = PictureA();
    const QImage b = PictureB();
    // The ends are compared exactly, without the tolerance allowed halfway: a show must begin and
    // finish on the untouched pictures.
    EXPECT_EQ(RenderAt(c.params, 0, a, b), a) << "the start is not A";
    EXPECT_EQ(RenderAt(c.params, 1, a, b), b) << "the end is not B";

    const QImage half = RenderAt(c.params, 0.5, a, b);
    // Catches a kernel that merely switches from A to B, which would pass both end checks.
    EXPECT_NE(half, a);
    EXPECT_NE(half, b);
    const std::filesystem::path golden = GoldenPath(c.name);
    // In this mode the test saves and returns, so such a run compares nothing with a golden image.
    if (std::getenv("SLIDARA_WRITE_GOLDENS")) {
        std::filesystem::create_directories(golden.parent_path());
        ASSERT_TRUE(half.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(golden.string())));
        return;
    }
    // Brings the file back to the format used for comparing. Converting a null image gives a null
    // image, so a file that failed to load is still caught by the next check.
    const QImage expected = QImage(QString::fromStdString(golden.string())).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(expected.isNull()) << "no golden image " << golden;
    // Has to stop the test on a mismatch, because the loops below read both images at the same
    // coordinates.
    ASSERT_EQ(expected.size(), half.size());
    // Rounding may move a few pixels of an edge; the picture as a whole must be the same.
    int far = 0;
    double total = 0;
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            const QRgb p = half.pixel(x, y);
            const QRgb q = expected.pixel(x, y);
            // The largest difference of the three colour channels: (10, 20, 30) against (12, 50,
            // 30) gives 30, which adds 30 to the total and counts as far. Alpha is not compared.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            total += d;
            far += d > 24 ? 1 : 0;
        }
    }
    // Two limits, since either alone would miss something: the mean catches a slight shift of the
    // whole picture, the count a small area that is badly wrong. At 320 by 240, for example, at
    // most 768 pixels may be far off.
    EXPECT_LE(total / (half.width() * half.height()), 1.0) << c.name;
    EXPECT_LE(far, half.width() * half.height() / 100) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, KernelTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest does not accept hyphens in test names; the golden file
                             // names keep them.
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST(EffectKernels, AStepIsTheSameOnOneThreadAndOnSeveral)
{
    for (const KernelCase& c : Cases()) {
        // Large enough to be shared out: light kernels share only very large pictures, so
        // a few of them stand for all (each row function once).
        const bool light = FindEffectKernel(c.params.type)->light;
        static const std::set<std::string> kLightOnes = {"dslv", "slid-diagonal", "xplo-off-centre",
                                                         "smpt-001-border-soft", "smp2-119-repeat"};
        if (light && !kLightOnes.count(c.name))
            continue;
        // 2560 by 1440 is 3,686,400 pixels, over ten times the 345,600 of the smaller size.
        const int w = light ? 2560 : 720;
        const int h = light ? 1440 : 480;
        // If the picture were not divided at this size, both renders would run as one band and
        // their equality would prove nothing.
        ASSERT_GT(EffectWorkers::BandsFor(w, h, light), 1);
        const QImage a = PictureA(w, h);
        const QImage b = PictureB(w, h);
        EffectWorkers::LimitBands(1);
        const QImage alone = RenderAt(c.params, 0.4, a, b);
        EffectWorkers::LimitBands(4);
        const QImage shared = RenderAt(c.params, 0.4, a, b);
        // No tolerance here: a row skipped, drawn twice or computed from the wrong position at the
        // border of two bands must show.
        EXPECT_EQ(alone, shared) << c.name;
    }
}

TEST(EffectKernels, AWipeNumberAFamilyDoesNotHaveShowsItsFirstWipe)
{
    const QImage a = PictureA();
    const QImage b = PictureB();
    // 501..504 are what random transitions pick for the four families.
    const std::pair<OSType, SInt32> families[] = {{kEdgeWipeEffect, 1}, {kIrisWipeEffect, 101},
                                                  {kRadialWipeEffect, 201}, {kMatrixWipeEffect, 301}};
    // Counts up with the families in the order listed, so the edge wipes are asked for 501 and the
    // matrix wipes for 504.
    SInt32 unknown = 501;
    for (const auto& [family, first] : families) {
        EffectParameters asked = EffectParameters::Defaults(family);
        asked.wipeID = unknown++;
        // Copied from the request, so that the wipe number is the only difference between the two
        // renders.
        EffectParameters shown = asked;
        shown.wipeID = first;
        // Compared halfway, because at the start and the end every wipe shows plain A or plain B
        // and any two would match.
        EXPECT_EQ(RenderAt(asked, 0.5, a, b), RenderAt(shown, 0.5, a, b)) << FourCCToString(family);
    }
}

TEST(EffectRenderer, RefusesWhatItCannotRender)
{
    EffectRenderer renderer;
    EXPECT_EQ(renderer.Prepare(EffectParameters::Defaults('xxxx'), 10, 10), paramErr);
    EXPECT_EQ(renderer.Prepare(EffectParameters::Defaults(kCrossFadeEffect), 0, 10), paramErr);
    // Refused calls must not leave the renderer looking ready.
    EXPECT_FALSE(renderer.IsPrepared());

    ASSERT_EQ(renderer.Prepare(EffectParameters::Defaults(kCrossFadeEffect), 32, 32), noErr);
    QImage a = PictureA(32, 32);
    QImage b = PictureB(32, 31); // one row short
    QImage out = Blank(32, 32);
    // Kept to show that a refused render leaves the destination untouched, not partly drawn.
    const QImage before = out;
    EXPECT_EQ(renderer.Render(View(a), View(b), View(out), 0.5), paramErr);
    EXPECT_EQ(out, before);
}

// Not a check: with SLIDARA_EFFECTS_CONTACT_DIR set, draws one contact image per group of
// effects, each at a quarter, half and three quarters, on the dialog's sample pictures.
TEST(EffectKernels, ContactImages)
{
    const char* dir = std::getenv("SLIDARA_EFFECTS_CONTACT_DIR");
    if (dir == nullptr)
        GTEST_SKIP() << "SLIDARA_EFFECTS_CONTACT_DIR is not set";
    const QSize thumb(160, 90);
    const QImage a = EffectSamplePictures::Meadow(thumb);
    const QImage b = EffectSamplePictures::Sunset(thumb);
    std::map<std::string, std::vector<KernelCase>> groups;
    for (const KernelCase& c : Cases()) {
        // The first four characters of the name choose the sheet; names outside the four wipe
        // families, such as "zoom" or "dslv", go to the common one.
        const std::string prefix = c.name.substr(0, 4);
        const std::string group = prefix == "smpt" ? "edge-wipes" : prefix == "smp2" ? "iris-wipes"
                                  : prefix == "smp3" ? "radial-wipes" : prefix == "smp4" ? "matrix-wipes" : "effects";
        groups[group].push_back(c);
    }
    constexpr int kPerRow = 3;
    constexpr int kGap = 8;
    constexpr int kCaption = 16;
    // Three thumbnails with 2 pixels between them and a margin: 480 + 4 + 16 = 500 wide. The
    // height is 90 + 16 + 8 = 114.
    const int cellW = 3 * thumb.width() + 2 * 2 + kGap * 2;
    const int cellH = thumb.height() + kCaption + kGap;
    for (const auto& [group, cases] : groups) {
        // Rounds up, so that a last row that is not full gets its space: 7 cases give 9 / 3 = 3
        // rows.
        const int rows = int(cases.size() + kPerRow - 1) / kPerRow;
        QImage sheet(kPerRow * cellW + kGap, rows * cellH + kGap, QImage::Format_RGB32);
        sheet.fill(QColor(236, 236, 236));
        QPainter p(&sheet);
        QFont font = p.font();
        font.setPixelSize(11);
        p.setFont(font);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // Fills the sheet row by row: case 4 is in column 1 of row 1, at left 8 + 500 = 508
            // and top 8 + 114 = 122.
            const int left = kGap + int(i % kPerRow) * cellW;
            const int top = kGap + int(i / kPerRow) * cellH;
            const char* name = nullptr;
            if (const SMPTEWipe* w = SMPTEWipes::Find(cases[i].params.wipeID); w && cases[i].name.size() == 8)
                name = w->name;
            p.setPen(Qt::black);
            p.drawText(left, top + 11, QString::fromStdString(cases[i].name) + (name ? QString("  ") + name : QString()));
            for (int k = 0; k < 3; ++k)
                p.drawImage(left + k * (thumb.width() + 2), top + kCaption, RenderAt(cases[i].params, 0.25 * (k + 1), a, b));
        }
        // Finishes painting before the sheet is saved.
        p.end();
        const std::filesystem::path out = std::filesystem::path(dir) / (group + ".png");
        std::filesystem::create_directories(out.parent_path());
        EXPECT_TRUE(sheet.save(QString::fromStdString(out.string())));
    }
}

} // namespace
