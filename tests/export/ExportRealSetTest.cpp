// A set as a person makes one (thirty photos of both orientations, one turned, link areas, a
// movie and a text slide) exported in all three ways and read back by real readers: html5lib for every
// page and link, lxml for the XML, Qt's JPEG reader for every picture, thumbnail and sheet.
#include "tests/export/ExportFixture.h"

#include "export/CExportHTML.h"
#include "export/CExportJPEG.h"
#include "export/CExportXML.h"

#include <algorithm>

namespace {

// The constructor builds the whole set before the test body runs: 30 photos, then the movie, then
// the text slide, which makes 32 slides.
class ExportRealSet : public ExportFixture {
protected:
    ExportRealSet()
    {
        for (int i = 1; i <= 30; ++i) {
            // Photos 4, 8 and so on up to 28 are portrait, seven in all.
            const bool portrait = i % 4 == 0;
            CImageMedia& photo = AddPicture("Holiday 2024/IMG_" + std::to_string(1000 + i) + ".JPG",
                                            portrait ? 480 : 1024, portrait ? 640 : 768);
            // The ampersand has to be escaped by the exports and come back as a plain one from the
            // readers.
            photo.SetImageCaption(Str255("Day " + std::to_string(i) + " & night"));
            if (i == 2)
                photo.SetTransform('rotr');
            // Photos 1, 6, 11, 16, 21 and 26 get a rectangle and an oval; a Rect lists top, left,
            // bottom, right.
            if (i % 5 == 1) {
                photo.AddLinkObject(Rect{10, 10, 110, 210}, 1.0, kLinkShapeRect);
                photo.AddLinkObject(Rect{200, 300, 260, 380}, 1.0, kLinkShapeOval);
                ImageLinkRec link;
                // Link numbers start at 1, so this reads the oval, and the changed record has to
                // be written back with SetLinkObject.
                photo.GetLinkObject(2, link);
                link.kind = kLinkKindFile;
                // The target is written in lower case while the file is IMG_1030.JPG.
                link.SetTargetFileName(Str255("img_1030.jpg"));
                photo.SetLinkObject(2, link);
            }
        }
        AddMovie("Holiday 2024/beach.mov", 320, 240);
        CImageMedia& text = AddTextSlide();
        TextLayerRec rec;
        rec.head.enabled = true;
        rec.head.text.Assign("The End");
        text.TextApply(std::move(rec));
    }
};

} // namespace

TEST_F(ExportRealSet, EveryExportReadsBack)
{
    HTMLOptions html;
    InitHTMLOptions(html);
    html.title.Assign("Holiday 2024");
    {
        CExportHTML job(mHost.get(), &Set(), html, nullptr, nullptr);
        job.SetDestinationFolder(Folder("site"));
        job.BuildPages();
    }
    const ReaderRun site = RunReader("check_site.py", {(mFolder / "site").string()});
    ASSERT_TRUE(site.passed) << site.output;
    // The 32 slides are the 30 photos, the movie and the text slide, with one line of output for
    // each page.
    EXPECT_EQ(std::count(site.output.begin(), site.output.end(), '\n'), 2 + 32) << "two index pages and 32 slides";
    for (SInt32 n = 1; n <= Set().GetMediaCount(); ++n) {
        CImageMedia* slide = Set().GetMedia(n);
        if (slide->IsMovie())
            continue;
        FSSpec file;
        slide->GetFile(file);
        // A text slide has no picture file to be named after, so its exported files go by "Text
        // Slide".
        LStr255 name = slide->GetTextOnly() ? LStr255("Text Slide") : LStr255(file.name.ToString());
        CExportHTML::RemoveExtension(name);
        Rect poster;
        slide->GetPosterRect(poster);
        const QImage picture = DecodeJPEG(mFolder / "site/pictures" / (name.ToString() + ".jpg"));
        EXPECT_EQ(picture.size(), QSize(poster.Width(), poster.Height())) << name.ToString();
        Rect thumb;
        // The expected size comes from the slide's own poster rectangle: 1024 x 768 fits the 128 x
        // 96 box exactly, while a portrait of 480 x 640 is bound by the height.
        CImageMedia::CalcFitInRect(poster, thumb, 128, 96);
        const QImage thumbnail = DecodeJPEG(mFolder / "site/thumbnails" / (name.ToString() + ".jpg"));
        EXPECT_EQ(thumbnail.size(), QSize(thumb.Width(), thumb.Height())) << name.ToString();
    }
    EXPECT_TRUE(fs::exists(mFolder / "site/pictures/beach.mov"));
    EXPECT_EQ(DecodeJPEG(mFolder / "site/thumbnails/beach.jpg").size(), QSize(128, 96));

    XMLOptions xml;
    InitXMLOptions(xml);
    FSSpec xmlFile;
    FSpFromPath(mFolder / "Holiday.xml", xmlFile);
    {
        CExportXML job(mHost.get(), &Set(), xml, nullptr, nullptr);
        job.SetDestinationFile(xmlFile);
        job.BuildXML();
    }
    const ReaderRun dump = RunReader("dump_xml.py", {(mFolder / "Holiday.xml").string()});
    ASSERT_TRUE(dump.passed) << dump.output;
    std::size_t slides = 0;
    // Stepping one character past each match keeps the search from finding the same slide again.
    for (std::size_t at = 0; (at = dump.output.find("\n slide=\n", at)) != std::string::npos; ++at)
        ++slides;
    EXPECT_EQ(slides, 31u) << "the text slide is left out";
    EXPECT_NE(dump.output.find("  filename=IMG_1001.JPG\n"), std::string::npos);
    EXPECT_NE(dump.output.find("  caption=Day 30 & night\n"), std::string::npos);
    // The two lines are searched as one text, so they must belong to the same portrait slide.
    EXPECT_NE(dump.output.find("  width=480\n  height=640\n"), std::string::npos);

    JPEGOptions sheets;
    InitJPEGOptions(sheets);
    // The size line makes a cell 134 high instead of 120, so a sheet of 480 holds three rows, not
    // four.
    sheets.showSize = true;
    FSSpec sheetFile;
    Folder("sheets");
    FSpFromPath(mFolder / "sheets/Holiday.jpg", sheetFile);
    {
        CExportJPEG job(mHost.get(), &Set(), sheets, nullptr, nullptr);
        job.SetDestinationFile(sheetFile);
        EXPECT_TRUE(job.BuildPages());
    }
    // Cells of 138 x 134 give 4 x 3 a sheet: 32 slides on three sheets.
    for (const char* name : {"Holiday.1.jpg", "Holiday.2.jpg", "Holiday.3.jpg"})
        EXPECT_EQ(DecodeJPEG(mFolder / "sheets" / name).size(), QSize(640, 480)) << name;
    // The third sheet is only partly filled (24 slides go before it), and no empty one may follow.
    EXPECT_FALSE(fs::exists(mFolder / "sheets/Holiday.4.jpg"));
}
