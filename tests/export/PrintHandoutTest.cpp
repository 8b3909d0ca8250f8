// Handouts printed into PDF files through the settings dialog and the print dialog, as the
// Print command runs them (the dialogs answered by the test), and read back with poppler's
// pdfinfo, pdftotext and pdftoppm: the page count, the header and footer texts, and where each
// slide's picture landed on its page.
#include "tests/engine/TrackTestSupport.h"

#include "export/CHandoutPreviewView.h"
#include "export/CPrintHandout.h"
#include "export/CPrintListView.h"
#include "framework/LApplication.h"
#include "framework/LCheckBox.h"
#include "framework/LEditText.h"
#include "framework/LPeriodical.h"
#include "framework/LWindow.h"
#include "framework/LPrintSpec.h"
#include "framework/StDialogHandler.h"
#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/StringResources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPrinter>

#include <cstdio>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 24; // pages rendered coarsely: each point is a third of a pixel

const RGBColor kSlideColors[] = {
    {0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {0, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0},
    {0xFFFF, 0, 0xFFFF}, {0, 0xFFFF, 0xFFFF}, {0x8000, 0, 0x8000}, {0, 0x8000, 0x8000},
};

std::string Run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

int PageCount(const fs::path& pdf)
{
    const std::string info = Run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

std::string PageText(const fs::path& pdf, int page)
{
    const std::string p = std::to_string(page);
    return Run("pdftotext -f " + p + " -l " + p + " '" + pdf.string() + "' - 2>/dev/null");
}

QImage PageImage(const fs::path& pdf, int page)
{
    const std::string p = std::to_string(page);
    const fs::path prefix = pdf.parent_path() / ("page" + p);
    Run("pdftoppm -r " + std::to_string(kDpi) + " -f " + p + " -l " + p + " -singlefile -png '" + pdf.string()
        + "' '" + prefix.string() + "'");
    return QImage(QString::fromStdString(prefix.string() + ".png"));
}

// The pictures a PDF file holds, as pdfimages lists them: their pixels and the resolution
// they are printed at.
struct EmbeddedImage {
    int width, height, xPpi, yPpi;
};

std::vector<EmbeddedImage> EmbeddedImages(const fs::path& pdf)
{
    std::vector<EmbeddedImage> images;
    std::istringstream lines(Run("pdfimages -list '" + pdf.string() + "' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string page, num, type, color, comp, bpc, enc, interp, object, id;
        EmbeddedImage image{};
        if (fields >> page >> num >> type >> image.width >> image.height >> color >> comp >> bpc >> enc >> interp
                >> object >> id >> image.xPpi >> image.yPpi
            && type == "image")
            images.push_back(image);
    }
    return images;
}

// Where pdftotext finds each occurrence of a word on a page: its box in points from the
// page's top-left.
std::vector<QRectF> WordBoxes(const fs::path& pdf, int page, const std::string& word)
{
    const std::string p = std::to_string(page);
    const std::string html = Run("pdftotext -bbox -f " + p + " -l " + p + " '" + pdf.string() + "' - 2>/dev/null");
    const std::regex pattern("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
                             + word + "</word>");
    std::vector<QRectF> boxes;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), pattern); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        boxes.emplace_back(QPointF(std::stod(m[1]), std::stod(m[2])), QPointF(std::stod(m[3]), std::stod(m[4])));
    }
    return boxes;
}

// Where a colour covers the page: the bounds of its pixels, in pixels.
std::optional<QRect> ColorBounds(const QImage& page, const RGBColor& color)
{
    const int r = color.red >> 8, g = color.green >> 8, b = color.blue >> 8;
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            if (std::abs(qRed(p) - r) < 40 && std::abs(qGreen(p) - g) < 40 && std::abs(qBlue(p) - b) < 40) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    if (right < 0)
        return std::nullopt;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Plays the user of the settings dialog: each pass of the dialog's loop runs the next step
// with the dialog, until every step has run.
class DialogSteps : public LPeriodical {
public:
    explicit DialogSteps(std::vector<std::function<void(LWindow&)>> steps) : mSteps(std::move(steps))
    {
        StartRepeating();
    }
    void SpendTime(const EventRecord&) override
    {
        auto* dialog = dynamic_cast<LWindow*>(LCommander::GetTarget());
        if (dialog == nullptr || UModalScript::HasAnswers())
            return;
        // The pass that took a step's answer ends before the dialog's owner sees its message.
        if (mSkip) {
            mSkip = false;
            return;
        }
        if (mNext < mSteps.size())
            mSteps[mNext++](*dialog);
        mSkip = true;
        if (mNext == mSteps.size())
            StopRepeating();
    }
    bool Done() const { return mNext == mSteps.size(); }

private:
    std::vector<std::function<void(LWindow&)>> mSteps;
    std::size_t mNext = 0;
    bool mSkip = false;
};

// A slide set that notes each step of the progress window while a handout prints, and clicks
// its stop button at one of them.
class ProgressTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;
    LWindow* OpenProgressWindow(SInt32 total, SInt32 titleIndex, Boolean canStop) override
    {
        mWindow = CImageTrack::OpenProgressWindow(total, titleIndex, canStop);
        title = mWindow != nullptr ? mWindow->GetDescriptor() : "";
        stopEnabled = canStop;
        totals.push_back(total);
        return mWindow;
    }
    MessageT DoProgressWindow(const FSSpec& file, SInt32 i) override
    {
        steps.push_back(StDialogHandler::IsRunning() ? i : -i);
        files.push_back(file.name.ToString());
        if (i == stopAt)
            UModalScript::ClickPane('stop');
        return CImageTrack::DoProgressWindow(file, i);
    }
    SInt32 stopAt = 0;
    std::string title;
    Boolean stopEnabled = false;
    std::vector<SInt32> totals;
    std::vector<SInt32> steps; // negative: the window was not open
    std::vector<std::string> files;

private:
    LWindow* mWindow = nullptr;
};

// One handout setting and what it must print.
struct Case {
    const char* name;
    SInt8 layout, order, rows, columns;
    bool notes;
    int slides;
};

// Where the page and slot of slide k (0-based) lie, worked out from the layout rules
// independently of the list view: page number (1-based), row and column on that page.
struct Slot {
    int page, row, col;
};

Slot SlotOf(const Case& c, int k)
{
    if (c.layout == 1)
        return {k + 1, 0, 0};
    if (c.layout == 2)
        return {k / c.rows + 1, k % c.rows, 0};
    const int perPage = c.rows * c.columns;
    const int i = k % perPage;
    if (c.order == 1)
        return {k / perPage + 1, i / c.columns, i % c.columns};
    return {k / perPage + 1, i % c.rows, i / c.rows};
}

} // namespace

class PrintHandoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(OpenApplicationResFile(sResRef), noErr) << "the application's resource file is built";
        URegistrar::RegisterFrameworkClasses();
        URegistrar::RegisterClass<CHandoutPreviewView>(CHandoutPreviewView::class_ID);
        sApplication = new LApplication;
    }
    static void TearDownTestSuite()
    {
        delete sApplication;
        sApplication = nullptr;
        CloseResFile(sResRef);
    }

    PrintHandoutTest() { UseResFile(sResRef); }
    ~PrintHandoutTest() override { UModalScript::Clear(); }

    // Slides of solid colours, larger than a page's cell so that each is shrunk to fit (into
    // the host's slide set unless another is given).
    void AddSlides(int count, CImageTrack* track = nullptr)
    {
        for (int i = 0; i < count; ++i) {
            const fs::path file = mFolder.Write("s" + std::to_string(i + 1) + ".bmp", MakeBMP(800, 600, kSlideColors[i]));
            FSSpec spec;
            ASSERT_EQ(FSpFromPath(file, spec), noErr);
            (track != nullptr ? track : mHost.GetTrack())->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(spec));
        }
    }

    void RemoveAllSlides()
    {
        while (mHost.GetTrack()->GetMediaCount() > 0)
            mHost.GetTrack()->RemoveMedia(1, true);
    }

    static HandoutOptions Options(SInt8 layout, SInt8 order, SInt8 rows, SInt8 columns, bool notes)
    {
        HandoutOptions o;
        InitHandoutOptions(o);
        o.layout = layout;
        o.order = order;
        o.rows = rows;
        o.columns = columns;
        o.noteLines = notes;
        o.backColor = false;
        o.masterSlide = false;
        return o;
    }

    // Runs the job as the Print command does; the settings dialog ends with the given
    // clicks and the print dialog prints into out.pdf. Returns the stored options, if any.
    std::optional<HandoutOptions> Print(const HandoutOptions& options, std::initializer_list<PaneIDT> clicks = {900},
                                        const FSSpec& setFile = FSSpec(), CImageTrack* track = nullptr)
    {
        for (PaneIDT pane : clicks)
            UModalScript::ClickPane(pane);
        FSSpec pdf;
        FSpFromPath(Pdf(), pdf);
        UModalScript::ChooseFile(pdf);
        std::optional<HandoutOptions> stored;
        CPrintHandout job(&mHost, track != nullptr ? track : mHost.GetTrack(), setFile, mPrintSpec, options,
                          [&](const HandoutOptions& o) { stored = o; }, nullptr);
        job.Do();
        return stored;
    }

    fs::path Pdf() const { return mFolder / "out.pdf"; }

    static inline SInt16 sResRef = 0;
    static inline LApplication* sApplication = nullptr;
    TempFolder mFolder;
    TestHost mHost;
    LPrintSpec mPrintSpec;
};

TEST_F(PrintHandoutTest, EachLayoutAndOrderPrintsItsPagesWithEverySlideInItsPlace)
{
    const Case cases[] = {
        {"one per page, notes", 1, 1, 1, 1, true, 2},
        {"rows with notes", 2, 1, 3, 1, true, 4},
        {"grid across", 3, 1, 3, 2, false, 7},
        {"grid down, notes", 3, 2, 3, 2, true, 7},
        {"grid down, two rows on the last page", 3, 2, 3, 2, false, 8},
    };
    const QPrinter& printer = mPrintSpec.GetPrinter();
    const QPointF margin = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
    const Rect page = mPrintSpec.GetPageRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveAllSlides();
        AddSlides(c.slides);
        fs::remove(Pdf());
        Print(Options(c.layout, c.order, c.rows, c.columns, c.notes));
        ASSERT_TRUE(fs::exists(Pdf()));

        // The body lies between the header and the footer of the printout's layout.
        const int bodyTop = 30;
        const int bodyWidth = page.Width();
        const int bodyHeight = page.Height() - 60;
        const int cellWidth = c.layout == 3 ? bodyWidth / c.columns : bodyWidth;
        const int cellHeight = c.layout == 1 ? bodyHeight : bodyHeight / c.rows;
        const int perPage = c.layout == 1 ? 1 : c.layout == 2 ? c.rows : c.rows * c.columns;
        const int pages = (c.slides + perPage - 1) / perPage;
        EXPECT_EQ(PageCount(Pdf()), pages);

        for (int p = 1; p <= pages; ++p) {
            const std::string text = PageText(Pdf(), p);
            EXPECT_NE(text.find("Untitled Slide Set"), std::string::npos) << text;
            EXPECT_NE(text.find("Page: " + std::to_string(p) + "/" + std::to_string(pages)), std::string::npos) << text;
        }
        std::vector<QImage> images;
        for (int p = 1; p <= pages; ++p)
            images.push_back(PageImage(Pdf(), p));
        for (int k = 0; k < c.slides; ++k) {
            SCOPED_TRACE("slide " + std::to_string(k + 1));
            const Slot slot = SlotOf(c, k);
            // The picture frame of the cell, as the handout's rules give it.
            int left = slot.col * cellWidth, right = left + cellWidth;
            int top = bodyTop + slot.row * cellHeight, bottom = top + cellHeight;
            if (c.layout == 2) {
                right = left + cellWidth / 2;
                if (c.rows > 1)
                    bottom -= 10;
            } else {
                if (c.notes)
                    bottom -= cellHeight / 3;
                if (c.layout == 3 && c.rows > 1)
                    bottom -= 10;
                if (c.layout == 3 && c.columns > 1) {
                    left += 5;
                    right -= 5;
                }
            }
            // The 4:3 picture fitted into the frame's inside and centred in it.
            const double innerW = right - left - 2, innerH = bottom - top - 2;
            const double w = std::min({800.0, innerW, innerH * 4 / 3}), h = w * 3 / 4;
            const double scale = kDpi / 72.0;
            const QRectF expected((margin.x() + (left + right) / 2.0 - w / 2) * scale,
                                  (margin.y() + (top + bottom) / 2.0 - h / 2) * scale, w * scale, h * scale);
            const std::optional<QRect> found = ColorBounds(images[std::size_t(slot.page - 1)], kSlideColors[k]);
            ASSERT_TRUE(found.has_value()) << "the slide is on page " << slot.page;
            EXPECT_NEAR(found->center().x(), expected.center().x(), 2.0);
            EXPECT_NEAR(found->center().y(), expected.center().y(), 2.0);
            EXPECT_NEAR(found->width(), expected.width(), 3.0);
            EXPECT_NEAR(found->height(), expected.height(), 3.0);
        }
    }
}

TEST_F(PrintHandoutTest, HeaderNamesTheSetAndFileLinesNameTheFiles)
{
    AddSlides(2);
    mHost.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    HandoutOptions o = Options(3, 1, 2, 2, false);
    o.fileInfo = true;
    FSSpec setFile;
    FSpFromPath(mFolder / "Summer Trip.slidaralive", setFile);
    Print(o, {900}, setFile);
    ASSERT_EQ(PageCount(Pdf()), 1);
    const std::string text = PageText(Pdf(), 1);
    EXPECT_NE(text.find("Summer Trip.slidaralive"), std::string::npos) << text;
    const std::string size = std::to_string(fs::file_size(mFolder / "s1.bmp"));
    EXPECT_NE(text.find("File: s1.bmp, Size: " + size), std::string::npos) << text;
    EXPECT_NE(text.find("File: s2.bmp"), std::string::npos) << text;
    EXPECT_EQ(text.find("File: ,"), std::string::npos) << "a text-only slide prints no file line";
    EXPECT_NE(text.find("Page: 1/1"), std::string::npos) << text;
}

TEST_F(PrintHandoutTest, TheDialogsChoicesAreStoredAndCancelPrintsNothing)
{
    AddSlides(3);
    // The layout and order buttons are read back when the dialog is confirmed.
    std::optional<HandoutOptions> stored = Print(Options(1, 1, 2, 2, true), {'hdl3', 'hdot', 900});
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->layout, 3);
    EXPECT_EQ(stored->order, 2);
    EXPECT_EQ(PageCount(Pdf()), 1);

    // Cancel after live changes: nothing stored, nothing printed.
    fs::remove(Pdf());
    UModalScript::Clear();
    stored = Print(Options(1, 1, 2, 2, true), {'hdl2', 'hdl3', 901});
    EXPECT_FALSE(stored.has_value());
    EXPECT_FALSE(fs::exists(Pdf()));
    UModalScript::Clear();

    // Save as Defaults stores them and keeps the dialog open; a later Cancel prints nothing
    // and leaves the stored defaults stored.
    stored.reset();
    stored = Print(Options(1, 1, 2, 2, true), {'hdl2', 'save', 901});
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->layout, 2);
    EXPECT_FALSE(fs::exists(Pdf()));
    UModalScript::Clear();
    stored.reset();

    // Cancel in the print dialog: the settings are stored, nothing is printed.
    UModalScript::ClickPane(900);
    UModalScript::Cancel();
    CPrintHandout job(&mHost, mHost.GetTrack(), FSSpec(), mPrintSpec, Options(2, 1, 3, 1, false),
                      [&](const HandoutOptions& o) { stored = o; }, nullptr);
    job.Do();
    EXPECT_TRUE(stored.has_value());
    EXPECT_FALSE(fs::exists(Pdf()));
}

TEST_F(PrintHandoutTest, BadNumbersAndImpossibleLayoutsAreRefusedBeforePrinting)
{
    AddSlides(2);
    struct Refusal {
        const char* name;
        HandoutOptions options;
        SInt16 error;
    };
    HandoutOptions tooSmall = Options(3, 1, 20, 20, true);
    const Refusal refusals[] = {
        {"21 rows", Options(2, 1, 21, 1, false), CPrintHandout::kErrRowsColumns},
        {"no rows in a grid", Options(3, 1, 0, 2, false), CPrintHandout::kErrRowsColumns},
        {"no columns in a grid", Options(3, 1, 2, 0, false), CPrintHandout::kErrRowsColumns},
        {"slides too small for the page", tooSmall, CPrintHandout::kErrSlideTooSmall},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        UModalScript::Clear();
        // OK is refused with the alert; the dialog stays open until Cancel.
        UModalScript::ClickPane(900);
        UModalScript::AnswerAlert(1);
        UModalScript::ClickPane(901);
        std::optional<HandoutOptions> stored;
        CPrintHandout job(&mHost, mHost.GetTrack(), FSSpec(), mPrintSpec, r.options,
                          [&](const HandoutOptions& o) { stored = o; }, nullptr);
        job.Do();
        Str255 expected;
        GetIndString(expected, 210, r.error);
        EXPECT_EQ(UModalAlerts::AlertText(129), expected.ToString());
        EXPECT_FALSE(stored.has_value());
        EXPECT_EQ(job.GetOptions(), r.options) << "Cancel keeps the options as they were";
        EXPECT_FALSE(UModalScript::HasAnswers());
        EXPECT_FALSE(fs::exists(Pdf()));
    }
    // Both numbers wrong: two alerts.
    UModalScript::Clear();
    UModalScript::ClickPane(900);
    UModalScript::AnswerAlert(1);
    UModalScript::AnswerAlert(1);
    UModalScript::ClickPane(901);
    CPrintHandout job(&mHost, mHost.GetTrack(), FSSpec(), mPrintSpec, Options(3, 1, 30, 25, false), nullptr, nullptr);
    job.Do();
    EXPECT_FALSE(UModalScript::HasAnswers());
}

TEST_F(PrintHandoutTest, AFileThatCannotBeWrittenIsReportedNotTakenForAPrint)
{
    AddSlides(1);
    UModalScript::ClickPane(900);
    FSSpec pdf;
    FSpFromPath(mFolder / "no such folder" / "out.pdf", pdf);
    UModalScript::ChooseFile(pdf);
    UModalScript::AnswerAlert(1);
    CPrintHandout job(&mHost, mHost.GetTrack(), FSSpec(), mPrintSpec, Options(1, 1, 1, 1, false), nullptr, nullptr);
    job.Do();
    Str255 failed;
    GetIndString(failed, 210, CPrintHandout::kErrPrintFailed);
    EXPECT_EQ(UModalAlerts::AlertText(129).rfind(failed.ToString(), 0), 0u) << UModalAlerts::AlertText(129);
    EXPECT_FALSE(UModalScript::HasAnswers()) << "the failure was shown";
}

TEST_F(PrintHandoutTest, GridCellsFollowTheOrderAcrossAndDown)
{
    // 3 rows x 2 columns: across fills rows first, down fills columns first; the last page
    // holds only the rows it needs.
    struct Expect {
        SInt8 order;
        int slides;
        TableIndexT rows;
        std::vector<SInt32> firstColumn; // slides of column 1, row by row
    };
    const Expect expects[] = {
        {CPrintListView::kOrderAcross, 7, 4, {1, 3, 5, 7}},
        {CPrintListView::kOrderDown, 7, 4, {1, 2, 3, 7}},
        {CPrintListView::kOrderDown, 8, 5, {1, 2, 3, 7, 8}},
    };
    for (const Expect& e : expects) {
        while (mHost.GetTrack()->GetMediaCount() < e.slides)
            mHost.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
        while (mHost.GetTrack()->GetMediaCount() > e.slides)
            mHost.GetTrack()->RemoveMedia(mHost.GetTrack()->GetMediaCount(), true);
        CPrintListView list;
        list.SetTrack(mHost.GetTrack());
        list.SetTableInfo(CPrintListView::kLayoutGrid, e.order, 3, 2, 100, 100, false, false, false, false);
        TableIndexT rows = 0;
        TableIndexT cols = 0;
        list.GetTableSize(rows, cols);
        EXPECT_EQ(rows, e.rows);
        EXPECT_EQ(cols, 2u);
        std::vector<SInt32> firstColumn;
        for (TableIndexT r = 1; r <= rows; ++r)
            firstColumn.push_back(list.SlideOfCell(STableCell(r, 1)));
        EXPECT_EQ(firstColumn, e.firstColumn);
        EXPECT_GT(list.SlideOfCell(STableCell(4, 2)), e.slides) << "page 2 has an empty cell beside slide 7";
    }
}

TEST_F(PrintHandoutTest, TheMiniatureAndThePanesFollowEveryAcceptedChange)
{
    AddSlides(1);
    const auto preview = [](LWindow& d) -> const HandoutOptions& {
        return d.FetchPaneByID<CHandoutPreviewView>('hdpr')->GetOptions();
    };
    const auto enabled = [](LWindow& d, PaneIDT pane) { return d.FetchPaneByID<LPane>(pane)->IsEnabled(); };
    DialogSteps user({
        [&](LWindow& d) {
            // Layout 1 uses neither number nor the order.
            EXPECT_EQ(preview(d).layout, 1);
            for (PaneIDT pane : {'hdrw', 'hdcl', 'hdol', 'hdot'})
                EXPECT_FALSE(enabled(d, pane));
            UModalScript::ClickPane('hdl3');
        },
        [&](LWindow& d) {
            EXPECT_EQ(preview(d).layout, 3);
            for (PaneIDT pane : {'hdrw', 'hdcl', 'hdol', 'hdot'})
                EXPECT_TRUE(enabled(d, pane));
            d.FetchPaneByID<LEditText>('hdcl')->SetValue(4);
            UModalScript::ClickPane('hdl2');
        },
        [&](LWindow& d) {
            EXPECT_EQ(preview(d).layout, 2);
            EXPECT_EQ(preview(d).columns, 4);
            EXPECT_TRUE(enabled(d, 'hdrw'));
            EXPECT_FALSE(enabled(d, 'hdcl'));
            EXPECT_FALSE(enabled(d, 'hdot'));
            d.FetchPaneByID<LCheckBox>('hdnt')->SetValue(0);
        },
        [&](LWindow& d) {
            EXPECT_FALSE(preview(d).noteLines);
            // 21 rows: the alert, and the miniature stays as it was.
            UModalScript::AnswerAlert(1);
            d.FetchPaneByID<LEditText>('hdrw')->SetValue(21);
        },
        [&](LWindow& d) {
            EXPECT_EQ(preview(d).rows, 2);
            EXPECT_NE(UModalAlerts::AlertText(129).find("rows and columns"), std::string::npos);
            UModalScript::ClickPane(901);
        },
    });
    std::optional<HandoutOptions> stored;
    const HandoutOptions before = Options(1, 1, 2, 2, true);
    CPrintHandout job(&mHost, mHost.GetTrack(), FSSpec(), mPrintSpec, before,
                      [&](const HandoutOptions& o) { stored = o; }, nullptr);
    job.Do();
    EXPECT_TRUE(user.Done());
    EXPECT_FALSE(stored.has_value());
    EXPECT_EQ(job.GetOptions(), before) << "Cancel after live changes restores the options";
}

TEST_F(PrintHandoutTest, BackgroundColourAndMasterSlideAreDrawnBehindTheSlidesThatUseThem)
{
    // Text-only slides show what lies behind them: their own colour, the set's, or the
    // master slide when they use it; with the option on, one that does not use it prints
    // without it.
    mHost.GetShowOptions()->backColor = RGBColor{0, 0, 0xFFFF};
    // A text-only slide without the master slide is as large as the screen.
    struct ScreenRect {
        Rect saved = CEngineHost::sMainDeviceRect;
        ScreenRect() { CEngineHost::sMainDeviceRect = Rect{0, 0, 600, 800}; }
        ~ScreenRect() { CEngineHost::sMainDeviceRect = saved; }
    } screen;
    auto own = std::make_unique<CImageMedia>(true);
    own->SetUseBackColor(true);
    own->SetBackColor(RGBColor{0xFFFF, 0, 0});
    own->SetUseMasterSlide(false);
    mHost.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(own));
    auto setColour = std::make_unique<CImageMedia>(true);
    setColour->SetUseMasterSlide(false);
    mHost.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(setColour));
    const fs::path masterFile = mFolder.Write("master.bmp", MakeBMP(800, 600, RGBColor{0, 0xFFFF, 0}));
    FSSpec masterSpec;
    ASSERT_EQ(FSpFromPath(masterFile, masterSpec), noErr);
    mHost.SetMasterSlide(std::make_unique<CImageMedia>(masterSpec));
    auto usesMaster = std::make_unique<CImageMedia>(true);
    usesMaster->SetUseMasterSlide(true);
    mHost.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(usesMaster));

    HandoutOptions o = Options(3, 1, 1, 3, false);
    o.backColor = true;
    o.masterSlide = true;
    Print(o);
    const QImage page = PageImage(Pdf(), 1);
    const std::optional<QRect> red = ColorBounds(page, RGBColor{0xFFFF, 0, 0});
    const std::optional<QRect> blue = ColorBounds(page, RGBColor{0, 0, 0xFFFF});
    const std::optional<QRect> green = ColorBounds(page, RGBColor{0, 0xFFFF, 0});
    ASSERT_TRUE(red.has_value()) << "the slide's own colour";
    ASSERT_TRUE(blue.has_value()) << "the set's colour";
    ASSERT_TRUE(green.has_value()) << "the master slide";
    EXPECT_LT(red->center().x(), blue->center().x()) << "the slide's own colour in the first cell";
    EXPECT_LT(blue->center().x(), green->center().x()) << "the set's colour in the second, the master in the third";

    // Without the options the slides print on white.
    fs::remove(Pdf());
    Print(Options(3, 1, 1, 3, false));
    const QImage plain = PageImage(Pdf(), 1);
    EXPECT_FALSE(ColorBounds(plain, RGBColor{0xFFFF, 0, 0}).has_value());
    EXPECT_FALSE(ColorBounds(plain, RGBColor{0, 0, 0xFFFF}).has_value());
}

TEST_F(PrintHandoutTest, AHandoutOfTooManyPagesIsRefused)
{
    for (SInt32 i = 0; i < CPrintHandout::kMaxPages + 1; ++i)
        mHost.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    const CPrintHandout job(&mHost, mHost.GetTrack(), FSSpec(), mPrintSpec, Options(1, 1, 1, 1, false), nullptr,
                            nullptr);
    EXPECT_EQ(job.LayoutFault(Options(1, 1, 1, 1, false), 500, 700), CPrintHandout::kErrTooManyPages);
    EXPECT_EQ(job.LayoutFault(Options(2, 1, 2, 1, false), 500, 700), 0) << "two slides a page";
    EXPECT_EQ(job.LayoutFault(Options(3, 1, 3, 3, true), 60, 700), CPrintHandout::kErrSlideTooSmall);
}

TEST_F(PrintHandoutTest, EachPictureIsEmbeddedAtTheResolutionItIsPrintedAt)
{
    // A photo far larger than its cell goes into the PDF with the pixels it covers at the
    // print resolution; a small picture with its own pixels, never enlarged.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(200, 40, 40));
    ASSERT_TRUE(photo.save(QString::fromStdString((mFolder / "photo.jpg").string()), "JPG", 90));
    mFolder.Write("small.bmp", MakeBMP(160, 120, RGBColor{0, 0, 0xFFFF}));
    struct Embedding {
        const char* name;
        const char* file;
        HandoutOptions options;
        bool atPrintResolution;
        int width, height; // when printed with its own pixels
    };
    const Embedding cases[] = {
        {"a photo in a grid cell", "photo.jpg", Options(3, 1, 3, 2, true), true, 0, 0},
        {"a photo on its own page", "photo.jpg", Options(1, 1, 1, 1, false), true, 0, 0},
        {"a small picture on its own page", "small.bmp", Options(1, 1, 1, 1, false), false, 160, 120},
    };
    for (const Embedding& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveAllSlides();
        FSSpec spec;
        ASSERT_EQ(FSpFromPath(mFolder / c.file, spec), noErr);
        mHost.GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(spec));
        fs::remove(Pdf());
        UModalScript::Clear();
        Print(c.options);
        const std::vector<EmbeddedImage> images = EmbeddedImages(Pdf());
        ASSERT_EQ(images.size(), 1u);
        if (c.atPrintResolution) {
            EXPECT_LT(images[0].width, 4000);
            EXPECT_NEAR(images[0].xPpi, LPrintSpec::kResolution, 3);
            EXPECT_NEAR(images[0].yPpi, LPrintSpec::kResolution, 3);
        } else {
            EXPECT_EQ(images[0].width, c.width);
            EXPECT_EQ(images[0].height, c.height);
        }
    }
}

TEST_F(PrintHandoutTest, TheProgressWindowFollowsThePagesAndStopLeavesNoHandout)
{
    ProgressTrack track(&mHost);
    AddSlides(5, &track);
    const HandoutOptions down = Options(3, 2, 2, 2, false);

    // Every slide is a step behind the window, in the order the pages print them.
    Print(down, {900}, FSSpec(), &track);
    EXPECT_EQ(track.title, "Printing Handouts");
    EXPECT_TRUE(track.stopEnabled);
    EXPECT_EQ(track.totals, std::vector<SInt32>{5});
    EXPECT_EQ(track.steps, (std::vector<SInt32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(track.files, (std::vector<std::string>{"s1.bmp", "s3.bmp", "s2.bmp", "s4.bmp", "s5.bmp"}));
    EXPECT_FALSE(StDialogHandler::IsRunning()) << "the window closes with the print";
    EXPECT_EQ(PageCount(Pdf()), 2);

    // Stopped while an older handout of that name is there: it stays as it was, and nothing
    // of the new one is left beside it.
    const std::vector<unsigned char> older = ReadAllBytes(Pdf());
    const auto folderNames = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mFolder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = folderNames();
    track.stopAt = 2;
    track.steps.clear();
    UModalScript::Clear();
    Print(down, {900}, FSSpec(), &track);
    EXPECT_EQ(track.steps, (std::vector<SInt32>{1, 2})) << "the print ends at the click";
    EXPECT_FALSE(StDialogHandler::IsRunning());
    EXPECT_EQ(ReadAllBytes(Pdf()), older);
    EXPECT_EQ(folderNames(), before);

    // Stopped with no file of that name: none is made.
    fs::remove(Pdf());
    track.steps.clear();
    UModalScript::Clear();
    Print(down, {900}, FSSpec(), &track);
    EXPECT_EQ(track.steps, (std::vector<SInt32>{1, 2}));
    EXPECT_FALSE(fs::exists(Pdf()));
    EXPECT_FALSE(UModalScript::HasAnswers());
}

TEST_F(PrintHandoutTest, FileLinesStayInTheirOwnCells)
{
    // The file line under each picture ends inside its cell: clear of the next cell's frame
    // (by the row gap where rows follow one another) and of the footer.
    const Case cases[] = {
        {"rows with notes beside", 2, 1, 3, 1, true, 3},
        {"grid", 3, 1, 3, 2, false, 6},
        {"grid with notes", 3, 1, 2, 2, true, 4},
        {"one per page", 1, 1, 1, 1, false, 1},
    };
    const double marginTop = mPrintSpec.GetPrinter().pageLayout().paintRect(QPageLayout::Point).top();
    const int bodyTop = 30;
    const int bodyHeight = mPrintSpec.GetPageRect().Height() - 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveAllSlides();
        AddSlides(c.slides);
        HandoutOptions o = Options(c.layout, c.order, c.rows, c.columns, c.notes);
        o.fileInfo = true;
        fs::remove(Pdf());
        UModalScript::Clear();
        Print(o);
        ASSERT_EQ(PageCount(Pdf()), 1);
        const std::vector<QRectF> lines = WordBoxes(Pdf(), 1, "File:");
        ASSERT_EQ(int(lines.size()), c.slides);
        const int cellHeight = c.layout == 1 ? bodyHeight : bodyHeight / c.rows;
        const int gap = c.layout != 1 && c.rows > 1 ? 10 : 0;
        for (const QRectF& line : lines) {
            const int row = int((line.top() - marginTop - bodyTop) / cellHeight);
            const double cellBottom = marginTop + bodyTop + (row + 1) * cellHeight;
            EXPECT_LE(line.bottom(), cellBottom - gap + 1.0) << "row " << row;
        }
    }
}
