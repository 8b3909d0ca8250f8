// Contact sheets: the grid on the sheet, where each miniature lands, the files of several
// sheets, replacing older sheets, and a sheet that cannot be written, all read back with Qt's
// JPEG reader.
#include "tests/export/ExportFixture.h"

#include "engine/CTextLayer.h"
#include "export/CExportJPEG.h"
#include "export/CExportWriteError.h"


namespace {

JPEGOptions Defaults()
{
    JPEGOptions o;
    InitJPEGOptions(o);
    o.quality = 5;   // as little JPEG noise as there can be, to read pixels back
    return o;
}

class ExportJPEG : public ExportFixture {
protected:
    // Writes the sheets for the chosen file "sheets/<name>".
    void Export(const JPEGOptions& options, const std::string& name = "Contact Sheet.jpg")
    {
        Folder("sheets");
        FSSpec file;
        FSpFromPath(mFolder / "sheets" / name, file);
        CExportJPEG job(mHost.get(), &Set(), options, nullptr, nullptr);
        job.SetDestinationFile(file);
        EXPECT_TRUE(job.BuildPages());
    }
    std::vector<std::string> Sheets() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mFolder / "sheets"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    QImage Sheet(const std::string& name) const { return DecodeJPEG(mFolder / "sheets" / name); }
};

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kWhite = qRgb(255, 255, 255);

} // namespace

TEST(ContactSheetGeometry, PreviewRectangleShrinksOnlyAndCentres)
{
    struct Case {
        Rect box;
        Rect source;
        Rect out;
    };
    const Case cases[] = {
        {Rect{0, 0, 99, 131}, Rect{0, 0, 30, 40}, Rect{34, 45, 64, 85}},      // smaller: centred as it is
        {Rect{0, 0, 99, 131}, Rect{0, 0, 100, 200}, Rect{17, 0, 82, 131}},    // wider: the width fits
        {Rect{0, 0, 99, 131}, Rect{0, 0, 300, 100}, Rect{0, 49, 99, 82}},     // taller: the height fits
        {Rect{10, 20, 109, 151}, Rect{5, 5, 35, 45}, Rect{44, 65, 74, 105}},  // a box off the origin
        {Rect{0, 0, 99, 131}, Rect{0, 0, 99, 131}, Rect{0, 0, 99, 131}},
    };
    for (const Case& c : cases) {
        Rect r = c.box;
        CExportJPEG::CalcPreviewRect(r, c.source);
        EXPECT_EQ(r, c.out) << c.source.Width() << " x " << c.source.Height();
    }
}

// A 640 x 480 sheet of 128 x 96 boxes with only the name captioned holds 4 x 4 cells of
// 138 x 120 from (44, 0): the first frame runs from (49, 5) to (182, 106).
TEST_F(ExportJPEG, FramesAndMiniaturesLandWhereTheGridPutsThem)
{
    AddPicture("pics/wide.jpg", 200, 100);   // shrunk into the frame's inside, 131 x 99
    AddPicture("pics/small.jpg", 40, 30);    // centred at its own size
    JPEGOptions options = Defaults();
    options.cellColor = RGBColor{40000, 40000, 40000};
    Export(options);

    ASSERT_EQ(Sheets(), std::vector<std::string>{"Contact Sheet.jpg"});
    const QImage sheet = Sheet("Contact Sheet.jpg");
    ASSERT_EQ(sheet.size(), QSize(640, 480));
    // The first frame's corners in black, the white sheet outside them, the grey fill inside.
    const auto grey = [&sheet](int x, int y) { return qGray(sheet.pixel(x, y)); };
    EXPECT_LT(grey(49, 5), 60);
    EXPECT_LT(grey(181, 105), 60);
    EXPECT_GT(grey(48, 4), 200);
    EXPECT_GT(grey(182, 106), 200);
    EXPECT_NEAR(grey(51, 7), 156, 30);
    // The wide picture: 131 x 65 from (50, 6 + 17); its quarters.
    EXPECT_TRUE(Near(sheet.pixel(50 + 30, 23 + 15), kRed));
    EXPECT_TRUE(Near(sheet.pixel(50 + 100, 23 + 15), kGreen));
    EXPECT_TRUE(Near(sheet.pixel(50 + 30, 23 + 50), kBlue));
    EXPECT_TRUE(Near(sheet.pixel(50 + 100, 23 + 50), kYellow));
    EXPECT_NEAR(grey(50 + 65, 6 + 8), 156, 30) << "the cell's fill above the picture";
    // The small one in the second cell (138 further right): 40 x 30 centred in 131 x 99.
    const int left = 50 + 138 + 45;
    const int top = 6 + 34;
    EXPECT_TRUE(Near(sheet.pixel(left + 10, top + 7), kRed));
    EXPECT_TRUE(Near(sheet.pixel(left + 30, top + 22), kYellow));
    EXPECT_NEAR(grey(left - 5, top + 7), 156, 30);
    // The name under the first frame is drawn in the caption colour.
    int dark = 0;
    for (int x = 49; x < 182; ++x)
        for (int y = 107; y < 120; ++y)
            dark += qGray(sheet.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 10);
}

// Cells that the captions make taller: without captions 4 rows of 138 x 106 from y 28; with
// all three 3 rows of 138 x 148. A sheet beyond the first gets its number before the
// extension; 16 slides on 16 cells stay one file under the chosen name.
TEST_F(ExportJPEG, SheetsAreCountedByTheCellsTheyHold)
{
    for (int i = 1; i <= 13; ++i)
        AddPicture("pics/" + std::to_string(i) + ".jpg", 40, 30);
    JPEGOptions options = Defaults();
    options.showInfo = false;
    Export(options, "none.jpg");
    ASSERT_EQ(Sheets(), std::vector<std::string>{"none.jpg"});
    const QImage plain = Sheet("none.jpg");
    EXPECT_LT(qGray(plain.pixel(49, 28 + 5)), 60) << "the grid starts 28 down";
    EXPECT_GT(qGray(plain.pixel(49, 28 + 4)), 200);
    EXPECT_LT(qGray(plain.pixel(49, 28 + 106 + 5)), 60) << "the second row 106 further";

    options.showInfo = true;
    options.showSize = true;
    options.showDimensions = true;
    Export(options, "all three captions.jpg");
    EXPECT_EQ(Sheets(), (std::vector<std::string>{"all three captions.1.jpg", "all three captions.2.jpg", "none.jpg"}));
    for (const char* name : {"all three captions.1.jpg", "all three captions.2.jpg"})
        EXPECT_EQ(Sheet(name).size(), QSize(640, 480)) << name;

    while (Set().GetMediaCount() < 16)
        AddPicture("pics/more" + std::to_string(Set().GetMediaCount()) + ".jpg", 40, 30);
    fs::remove_all(mFolder / "sheets");
    Export(Defaults(), "A name that is longer than twenty-eight characters.jpg");
    EXPECT_EQ(Sheets(), std::vector<std::string>{"A name that is longer than twenty-eight characters.jpg"});
    AddPicture("pics/17.jpg", 40, 30);
    // The chosen file, which the user agreed to replace, makes way for the numbered sheets.
    Export(Defaults(), "A name that is longer than twenty-eight characters.jpg");
    EXPECT_EQ(Sheets(), (std::vector<std::string>{"A name that is longer than t.1.jpg", "A name that is longer than t.2.jpg"}));
}

// A slide is drawn as the show draws it, with its own background and its text layer, and a
// text-only slide with its text on the set's background.
TEST_F(ExportJPEG, SlidesAreDrawnWithTheirBackgroundAndText)
{
    CImageMedia& text = AddTextSlide();
    TextLayerRec rec;
    rec.head.enabled = true;
    rec.head.text.Assign("HEADING");
    text.TextApply(std::move(rec));
    text.SetUseBackColor(true);
    text.SetBackColor(RGBColor{0, 65535, 0});
    AddTextSlide();
    mHost->GetShowOptions()->backColor = RGBColor{0, 0, 65535};
    JPEGOptions options = Defaults();
    options.showInfo = false;
    Export(options);

    const QImage sheet = Sheet("Contact Sheet.jpg");
    // Both are 1024 x 768 screens fitted into 131 x 99: 131 x 98 from (50, 28 + 6).
    EXPECT_TRUE(Near(sheet.pixel(50 + 120, 28 + 6 + 90), kGreen));
    EXPECT_TRUE(Near(sheet.pixel(50 + 138 + 120, 28 + 6 + 90), kBlue));
    int marks = 0;
    for (int x = 50; x < 181; ++x)
        for (int y = 34; y < 54; ++y)
            marks += Near(sheet.pixel(x, y), kGreen, 80) ? 0 : 1;
    EXPECT_GT(marks, 5) << "the heading is drawn over the background";
}

// An existing sheet is replaced only by a complete one: a sheet that cannot be written ends
// the export with the file named and leaves the old file as it was.
TEST_F(ExportJPEG, ASheetReplacesTheOldOneOnlyWhenComplete)
{
    AddPicture("pics/a.jpg", 400, 300);
    Export(Defaults());
    const auto first = ReadAllBytes(mFolder / "sheets/Contact Sheet.jpg");
    mHost->GetShowOptions()->backColor = RGBColor{65535, 0, 0};
    JPEGOptions options = Defaults();
    options.backColor = RGBColor{0, 0, 0};
    Export(options);
    EXPECT_NE(ReadAllBytes(mFolder / "sheets/Contact Sheet.jpg"), first);
    EXPECT_LT(qGray(Sheet("Contact Sheet.jpg").pixel(5, 5)), 30);

    const auto second = ReadAllBytes(mFolder / "sheets/Contact Sheet.jpg");
    FSSpec file;
    FSpFromPath(mFolder / "sheets/Contact Sheet.jpg", file);
    CExportJPEG job(mHost.get(), &Set(), Defaults(), nullptr, nullptr);
    job.SetDestinationFile(file);
    bool failed = false;
    {
        const FileSizeLimit limit(4096);
        try {
            job.BuildPages();
        } catch (const CExportWriteError& e) {
            failed = true;
            EXPECT_EQ(e.GetFile(), file);
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadAllBytes(mFolder / "sheets/Contact Sheet.jpg"), second);
    EXPECT_EQ(Sheets(), std::vector<std::string>{"Contact Sheet.jpg"});
}

// The chosen file that the user agreed to replace goes when numbered sheets take its place,
// but only once they are written.
TEST_F(ExportJPEG, SeveralSheetsReplaceTheChosenFile)
{
    Folder("sheets");
    std::ofstream(mFolder / "sheets/Contact Sheet.jpg") << "the user's old sheet";
    for (int i = 1; i <= 17; ++i)
        AddPicture("pics/" + std::to_string(i) + ".jpg", 40, 30);
    FSSpec file;
    FSpFromPath(mFolder / "sheets/Contact Sheet.jpg", file);
    {
        CExportJPEG job(mHost.get(), &Set(), Defaults(), nullptr, nullptr);
        job.SetDestinationFile(file);
        const FileSizeLimit limit(4096);
        EXPECT_THROW(job.BuildPages(), CExportWriteError);
    }
    EXPECT_EQ(ReadText(mFolder / "sheets/Contact Sheet.jpg"), "the user's old sheet") << "kept after a failure";
    Export(Defaults());
    EXPECT_EQ(Sheets(), (std::vector<std::string>{"Contact Sheet.1.jpg", "Contact Sheet.2.jpg"}));
    EXPECT_EQ(Sheet("Contact Sheet.2.jpg").size(), QSize(640, 480));
}

// Stopping writes the sheet in hand with the cells drawn so far and begins no other.
TEST_F(ExportJPEG, StoppingWritesTheSheetSoFar)
{
    for (int i = 1; i <= 20; ++i)
        AddPicture("pics/" + std::to_string(i) + ".jpg", 40, 30);
    for (int i = 0; i < 3; ++i)
        UModalScript::PressKey('x');
    UModalScript::ClickPane('stop');
    JPEGOptions options = Defaults();
    options.cellColor = RGBColor{0, 0, 0};
    Export(options);
    ASSERT_EQ(Sheets(), std::vector<std::string>{"Contact Sheet.1.jpg"});
    const QImage sheet = Sheet("Contact Sheet.1.jpg");
    EXPECT_TRUE(Near(sheet.pixel(50 + 138 + 60, 6 + 40), kRed)) << "the second cell is drawn";
    EXPECT_TRUE(Near(sheet.pixel(50 + 2 * 138 + 60, 6 + 40), kWhite)) << "the third is not";
}
