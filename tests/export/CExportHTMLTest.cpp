// The web-page export: the pages as their fragment sequences make them (golden texts), the
// names of the pictures, and whole sites read back with html5lib and Qt's JPEG reader.
#include "tests/export/ExportFixture.h"
#include "tests/export/FakeDesktop.h"

#include "engine/CFiler.h"
#include "export/CExportHTML.h"
#include "export/CExportWriteError.h"
#include "export/CExportedFiles.h"
#include "framework/UModalAlerts.h"
#include "streams/LDataStream.h"
#include "system/UInternetConfig.h"

#include <functional>
#include <map>

namespace {

HTMLOptions Defaults()
{
    HTMLOptions o;
    InitHTMLOptions(o);
    return o;
}

// A link area of the slide at a rectangle of its picture.
void AddArea(CImageMedia& slide, SInt16 shape, const Rect& r, const std::function<void(ImageLinkRec&)>& target)
{
    slide.AddLinkObject(r, 1.0, shape);
    ImageLinkRec link;
    slide.GetLinkObject(slide.GetLinkCount(), link);
    target(link);
    slide.SetLinkObject(slide.GetLinkCount(), link);
}

auto Command(OSType command)
{
    return [command](ImageLinkRec& link) {
        link.kind = kLinkKindCommand;
        link.SetTargetCommand(command);
    };
}

auto SlideNumber(SInt16 number)
{
    return [number](ImageLinkRec& link) {
        link.kind = kLinkKindSlide;
        link.SetTargetSlide(number);
    };
}

auto FileName(const char* name)
{
    return [name](ImageLinkRec& link) {
        link.kind = kLinkKindFile;
        link.SetTargetFileName(Str255(name));
    };
}

std::string SizeText(const fs::path& file)
{
    LStr255 text;
    CEngineHost::GetSizeString(text, fs::file_size(file));
    return text.ToString();
}

void ReplaceAll(std::string& text, const std::string& mark, const std::string& value)
{
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += value.size())
        text.replace(at, mark.size(), value);
}

class ExportHTML : public ExportFixture {
protected:
    // Exports the set into the folder "site" with the options, as the command does once the
    // settings and the folder are chosen.
    fs::path Export(const HTMLOptions& options)
    {
        CExportHTML job(mHost.get(), &Set(), options, nullptr, nullptr);
        job.SetDestinationFolder(Folder("site"));
        job.BuildPages();
        return mFolder / "site";
    }
    std::string Page(const std::string& relative) const { return ReadText(mFolder / "site" / relative); }
};

// The head and the body's start of a page of these options' colours, with its heading.
std::string Head(const std::string& title, const std::string& size, const std::string& heading)
{
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + title
        + "\n</title>\n</head>\n<body text=\"#000000\" bgcolor=\"#FFFFFF\" link=\"#0000FF\" vlink=\"#FF00FF\" >\n"
          "<center>\n<font size=\""
        + size + "\">" + heading + "</font>\n<br>\n";
}

const char* const kPageEnd = "</center>\n</body>\n</html>\n";

} // namespace

// A picture with link areas, an embedded movie, a text-only slide and a tall picture: one
// index page with its info row, and a page per slide with its picture, map and bars.
TEST_F(ExportHTML, PagesOfOneIndexPage)
{
    CImageMedia& first = AddPicture("pics/a b.jpg", 160, 120);
    AddArea(first, kLinkShapeRect, Rect{20, 10, 50, 60}, SlideNumber(99));   // clamped to the last
    AddArea(first, kLinkShapeOval, Rect{20, 10, 40, 40}, Command(kLinkNextSlide));  // 30 x 20: a circle
    AddArea(first, kLinkShapeOval, Rect{60, 70, 80, 101}, Command(kLinkLastSlide)); // 31 x 20: a rectangle
    AddArea(first, kLinkShapeRect, Rect{0, 0, 5, 5}, Command(kLinkPrevSlide));      // none before the first
    AddArea(first, kLinkShapeRect, Rect{0, 0, 5, 5}, Command(kLinkQuit));
    AddArea(first, kLinkShapeRect, Rect{0, 0, 5, 5}, Command(kLinkBackSlide));
    AddArea(first, kLinkShapeRect, Rect{0, 100, 20, 120}, FileName("CLIP.MOV"));
    AddArea(first, kLinkShapeRect, Rect{0, 0, 5, 5}, FileName("missing.jpg"));
    AddMovie("pics/clip.mov", 160, 120);
    AddTextSlide();
    AddPicture("pics/c.jpg", 80, 200);

    HTMLOptions options = Defaults();
    options.title.Assign("Trip & <Friends>");
    options.extension = 1;
    options.showSize = true;
    options.showDimensions = true;
    Export(options);

    const std::string title = "Trip &amp; &lt;Friends&gt;";
    std::string index = Head(title, "+3", title)
        + "<table border=\"0\" cellspacing=\"0\" cellpadding=\"10\" width=\"100%\" >\n"
          "<tr valign=\"middle\">\n"
          "<td><div><center><a href=\"pages/1.htm\"><img src=\"thumbnails/a%20b.jpg\" width=\"128\" height=\"96\" "
          "border=\"0\" align=\"middle\"></a></center></div></td>\n"
          "<td><div><center><a href=\"pages/2.htm\"><img src=\"thumbnails/clip.jpg\" width=\"128\" height=\"96\" "
          "border=\"0\" align=\"middle\"></a></center></div></td>\n"
          "<td><div><center><a href=\"pages/3.htm\"><img src=\"thumbnails/Text%20Slide.jpg\" width=\"128\" "
          "height=\"96\" border=\"0\" align=\"middle\"></a></center></div></td>\n"
          "<td><div><center><a href=\"pages/4.htm\"><img src=\"thumbnails/c.jpg\" width=\"38\" height=\"96\" "
          "border=\"0\" align=\"middle\"></a></center></div></td>\n"
          "</tr>\n"
          "<tr><td><div><center>a b<br>SIZE1<br>160 x 120</center></div></td>\n"
          "<td><div><center>clip<br>SIZE2<br>160 x 120</center></div></td>\n"
          "<td><div><center>Text Slide<br>0<br>1024 x 768</center></div></td>\n"
          "<td><div><center>c<br>SIZE4<br>80 x 200</center></div></td>\n"
          "</tr>\n"
          "</table>\n"
        + kPageEnd;
    ReplaceAll(index, "SIZE1", SizeText(mFolder / "pics/a b.jpg"));
    ReplaceAll(index, "SIZE2", SizeText(mFolder / "pics/clip.mov"));
    ReplaceAll(index, "SIZE4", SizeText(mFolder / "pics/c.jpg"));
    EXPECT_EQ(Page("index.htm"), index);

    const auto bar = [](const std::string& previous, const std::string& next) {
        return "<div><a href=\"../index.htm\">Index</a> | " + previous + " | " + next + "</div>\n";
    };
    const std::string bar1 = bar("Previous", "<a href=\"2.htm\">Next</a>");
    EXPECT_EQ(Page("pages/1.htm"),
              Head(title, "+2", "a b") + bar1
                  + "<div><center><img src=\"../pictures/a%20b.jpg\" alt=\"a b.jpg\" align=\"middle\" "
                    "usemap=\"#a b\" border=\"0\"></center></div><br>\n"
                    "<map name=\"a b\">\n"
                    "<area shape=\"rect\" coords=\"10,20,60,50\" href=\"4.htm\">\n"
                    "<area shape=\"circle\" coords=\"25,30,12\" href=\"2.htm\">\n"
                    "<area shape=\"rect\" coords=\"70,60,101,80\" href=\"4.htm\">\n"
                    "<area shape=\"rect\" coords=\"100,0,120,20\" href=\"2.htm\">\n"
                    "</map>\n"
                    "<br>\n"
                  + bar1 + kPageEnd);
    const std::string bar2 = bar("<a href=\"1.htm\">Previous</a>", "<a href=\"3.htm\">Next</a>");
    EXPECT_EQ(Page("pages/2.htm"),
              Head(title, "+2", "clip") + bar2
                  + "<div><center><video controls src=\"../pictures/clip.mov\" width=\"160\" height=\"136\" "
                    "alt=\"clip.mov\" align=\"middle\"></video></center></div><br>\n"
                  + bar2 + kPageEnd);
    const std::string bar3 = bar("<a href=\"2.htm\">Previous</a>", "<a href=\"4.htm\">Next</a>");
    EXPECT_EQ(Page("pages/3.htm"),
              Head(title, "+2", "Text Slide") + bar3
                  + "<div><center><img src=\"../pictures/Text%20Slide.jpg\" alt=\"Text Slide.jpg\" "
                    "align=\"middle\"></center></div><br>\n"
                  + bar3 + kPageEnd);
    const std::string bar4 = bar("<a href=\"3.htm\">Previous</a>", "Next");
    EXPECT_EQ(Page("pages/4.htm"),
              Head(title, "+2", "c") + bar4
                  + "<div><center><img src=\"../pictures/c.jpg\" alt=\"c.jpg\" align=\"middle\"></center></div>"
                    "<br>\n"
                  + bar4 + kPageEnd);

    // The movie is copied as it is; the pictures are JPEGs at their posters' sizes.
    EXPECT_EQ(ReadAllBytes(mFolder / "site/pictures/clip.mov"), ReadAllBytes(mFolder / "pics/clip.mov"));
    EXPECT_EQ(DecodeJPEG(mFolder / "site/pictures/a b.jpg").size(), QSize(160, 120));
    EXPECT_EQ(DecodeJPEG(mFolder / "site/pictures/Text Slide.jpg").size(), QSize(1024, 768));
    EXPECT_EQ(DecodeJPEG(mFolder / "site/thumbnails/clip.jpg").size(), QSize(128, 96));
    EXPECT_EQ(DecodeJPEG(mFolder / "site/thumbnails/c.jpg").size(), QSize(38, 96));
    const ReaderRun reader = RunReader("check_site.py", {(mFolder / "site").string()});
    EXPECT_TRUE(reader.passed) << reader.output;
}

// A picture many times the thumbnail's size (with pixels left over beyond whole blocks) still
// gives a thumbnail whose quarters lie where the picture's do, up to their edges.
TEST_F(ExportHTML, ThumbnailsOfLargePicturesKeepTheirLayout)
{
    AddPicture("pics/large.jpg", 1301, 977);
    Export(Defaults());

    const QImage picture = DecodeJPEG(mFolder / "site/pictures/large.jpg");
    EXPECT_EQ(picture.size(), QSize(1301, 977));
    const QImage thumbnail = DecodeJPEG(mFolder / "site/thumbnails/large.jpg");
    ASSERT_EQ(thumbnail.size(), QSize(127, 96));
    const struct {
        QPoint at;
        QColor color;
    } samples[] = {
        {{1, 1}, Qt::red},        {{61, 45}, Qt::red},       {{125, 1}, Qt::green},  {{66, 45}, Qt::green},
        {{1, 94}, Qt::blue},      {{61, 50}, Qt::blue},      {{125, 94}, Qt::yellow}, {{66, 50}, Qt::yellow},
    };
    for (const auto& sample : samples) {
        EXPECT_TRUE(Near(thumbnail.pixel(sample.at), sample.color.rgb()))
            << sample.at.x() << "," << sample.at.y() << ": " << std::hex << thumbnail.pixel(sample.at);
    }
}

// With more slides than one page holds, the pages are numbered, the last holds what is left,
// and each carries the page index bar.
TEST_F(ExportHTML, SeveralIndexPages)
{
    for (const char* name : {"pics/p1.jpg", "pics/p2.jpg", "pics/p3.jpg"})
        AddPicture(name, 40, 30);
    HTMLOptions options = Defaults();
    options.rows = 1;
    options.columns = 2;
    options.showName = false;
    options.showDimensions = true;
    Export(options);

    EXPECT_FALSE(fs::exists(mFolder / "site/index.html"));
    EXPECT_EQ(Page("index2.html"),
              Head("", "+3", "")
                  + "<table border=\"0\" cellspacing=\"0\" cellpadding=\"10\" width=\"100%\" >\n"
                    "<tr valign=\"middle\">\n"
                    "<td><div><center><a href=\"pages/3.html\"><img src=\"thumbnails/p3.jpg\" width=\"40\" "
                    "height=\"30\" border=\"0\" align=\"middle\"></a></center></div></td>\n"
                    "</tr>\n"
                    "<tr><td><div><center>40 x 30</center></div></td>\n"
                    "</tr>\n"
                    "</table>\n"
                    "<div>Pages: <a href=\"index1.html\">1</a> | 2</div>\n"
                  + kPageEnd);
    EXPECT_NE(Page("index1.html").find("<div>Pages: 1 | <a href=\"index2.html\">2</a></div>\n"), std::string::npos);
    EXPECT_NE(Page("pages/3.html").find("<a href=\"../index2.html\">Index</a>"), std::string::npos);
    EXPECT_NE(Page("pages/2.html").find("<a href=\"../index1.html\">Index</a>"), std::string::npos);
    EXPECT_TRUE(RunReader("check_site.py", {(mFolder / "site").string()}).passed);
}

TEST_F(ExportHTML, WritersOfNumbersColoursAndOvals)
{
    CExportHTML job(mHost.get(), &Set(), Defaults(), nullptr, nullptr);
    LDataStream stream;
    job.WriteHTMLColor(stream, CExportHTML::kTextColorAttr, RGBColor{0xFFFF, 0x8000, 0x0000});
    job.WriteHTMLNumber(stream, CExportHTML::kWidthAttr, 100, true);
    ImageLinkRec link;
    struct Case {
        Rect area;
        const char* written;
    };
    const Case cases[] = {
        {Rect{20, 10, 40, 40}, "\"circle\" coords=\"25,30,12\" "},  // 30 x 20: 1.5 is not more than 1.5
        {Rect{20, 10, 40, 41}, "\"rect\" coords=\"10,20,41,40\" "},
        {Rect{10, 10, 41, 30}, "\"rect\" coords=\"10,10,30,41\" "},  // taller than 1.5
        {Rect{10, 10, 10, 30}, "\"rect\" coords=\"10,10,30,10\" "},  // no height
    };
    std::string expected = "text=\"#FF8000\" width=\"100%\" ";
    for (const Case& c : cases) {
        link.area = c.area;
        job.WriteHTMLOval(stream, link);
        expected += c.written;
    }
    const auto& bytes = stream.GetData();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST_F(ExportHTML, PictureNamesStayPlainFilesOfTheirFolder)
{
    CExportHTML job(mHost.get(), &Set(), Defaults(), nullptr, nullptr);
    const FSSpec folder = Folder("names");
    fs::create_directories(mFolder / "names");
    std::ofstream(mFolder / "names/taken.jpg") << "x";
    const SInt32 dirID = CFiler::GetDirID(&folder);
    struct Case {
        const char* slideName;
        const char* pictureName;
    };
    const Case cases[] = {
        {"holiday", "holiday.jpg"},
        {"holiday", "holiday1.jpg"},                     // the first is taken by this export
        {"taken", "taken1.jpg"},                         // a file is in the way
        {"a name of thirty characters xx", "a name of thirty charact.jpg"},
        {"../../escape", "___.._escape.jpg"},
        {".hidden", "_hidden.jpg"},
        {"tab\there", "tab_here.jpg"},
        {"Ωmega née", "Ωmega née.jpg"},
    };
    for (const Case& c : cases) {
        LStr255 name(c.slideName);
        job.MakeImageName(name, folder.vRefNum, dirID);
        EXPECT_EQ(name.ToString(), c.pictureName) << c.slideName;
    }

    struct Strip {
        const char* name;
        const char* stripped;
    };
    for (const Strip& s : {Strip{"photo.final.jpg", "photo.final"}, Strip{".profile", ".profile"},
                           Strip{"no extension", "no extension"}, Strip{"a.b", "a"}}) {
        LStr255 name(s.name);
        CExportHTML::RemoveExtension(name);
        EXPECT_EQ(name.ToString(), s.stripped) << s.name;
    }
}

// A slide named with the characters that mean something in HTML and in URLs: its page shows
// the name as it is, and every link resolves.
TEST_F(ExportHTML, NastyNamesAreShownAndLinked)
{
    const char* nasty = "<b>\"x\" & y#1?";
    AddPicture(std::string("pics/") + nasty + ".jpg", 64, 48);
    AddPicture("pics/.hidden.jpg", 64, 48);
    AddPicture("pics/50% off.jpg", 64, 48);
    CImageMedia& linked = *Set().GetMedia(1);
    AddArea(linked, kLinkShapeRect, Rect{0, 0, 20, 20}, SlideNumber(3));
    HTMLOptions options = Defaults();
    options.title.Assign("A & B's <script>alert(1)</script>");
    const fs::path site = Export(options);

    const ReaderRun reader = RunReader("check_site.py", {site.string()});
    ASSERT_TRUE(reader.passed) << reader.output;
    EXPECT_NE(reader.output.find(std::string("pages/1.html\t") + nasty + "\n"), std::string::npos) << reader.output;
    EXPECT_NE(reader.output.find("index.html\tA & B's <script>alert(1)</script>\n"), std::string::npos);
    EXPECT_NE(reader.output.find("pages/2.html\t.hidden\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(site / "pictures" / (std::string(nasty) + ".jpg")));
    EXPECT_TRUE(fs::exists(site / "pictures/_hidden.jpg"));
    EXPECT_NE(Page("pages/1.html").find("src=\"../pictures/%3Cb%3E%22x%22%20%26%20y%231%3F.jpg\""),
              std::string::npos);
    EXPECT_NE(Page("pages/3.html").find("src=\"../pictures/50%25%20off.jpg\""), std::string::npos);
}

// A page that cannot be written ends the export with the file named; the pictures drawn for
// slides that no page shows are removed again.
TEST_F(ExportHTML, AFailedWriteStopsTheExport)
{
    for (int i = 1; i <= 6; ++i)
        AddPicture("pics/" + std::to_string(i) + ".jpg", 600, 400);
    CExportHTML job(mHost.get(), &Set(), Defaults(), nullptr, nullptr);
    job.SetDestinationFolder(Folder("site"));
    bool failed = false;
    {
        const FileSizeLimit limit(2000);
        try {
            job.BuildPages();
        } catch (const CExportWriteError& e) {
            failed = true;
            EXPECT_EQ(e.GetFile().name.ToString(), "1.jpg");
            EXPECT_NE(e.GetError(), noErr);
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(fs::exists(mFolder / "site/index.html"));
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(mFolder / "site")) {
        if (entry.is_regular_file())
            left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "nothing of the failed export is left";

    // The alert names the file.
    FSSpec lost;
    FSpFromPath(mFolder / "site/pictures/1.jpg", lost);
    UModalScript::AnswerAlert(1);
    CExportWriteError(lost, dskFulErr).Report();
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_EQ(UModalAlerts::AlertText(129), "The export stopped because “" + (mFolder / "site/pictures/1.jpg").string()
                                               + "” could not be written. The disk is full.");
}

TEST_F(ExportHTML, TheFirstIndexPageOpensInTheBrowserWhenAsked)
{
    AddPicture("pics/a.jpg", 40, 30);
    std::vector<std::string> opened;
    UInternetConfig::SetLauncher([&opened](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    for (const bool open : {false, true}) {
        HTMLOptions options = Defaults();
        options.openInBrowser = open;
        CExportHTML job(mHost.get(), &Set(), options, nullptr, nullptr);
        job.SetDestinationFolder(Folder(open ? "opened" : "kept"));
        job.BuildPages();
        job.LaunchBrowser();
    }
    UInternetConfig::SetLauncher(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + (mFolder / "opened/index.html").string());
}

// The browser of the settings opens the first index page: its entry's Exec runs with the page,
// the field codes filled in as separate arguments (a quoted argument stays one); an editor of
// pages is no browser.
TEST_F(ExportHTML, TheChosenBrowserOpensTheFirstIndexPage)
{
    FakeDesktop desktop("fake-default.desktop");
    desktop.Entry("fake-default.desktop", "Name=Fake Default Browser\nMimeType=text/html;x-scheme-handler/http;\nExec="
                                              + desktop.Recorder("default").string() + " --new-window %u\n");
    desktop.Entry("other-browser.desktop", "Name=Other Test Browser\nMimeType=x-scheme-handler/https;\nExec=\""
                                               + desktop.Recorder("other").string() + "\" --profile \"a b\" %F\n");
    desktop.Entry("page-editor.desktop",
                  "Name=Page Editor\nMimeType=text/html;\nExec=" + desktop.Recorder("editor").string() + " %f\n");
    AddPicture("pics/a.jpg", 40, 30);
    const fs::path page = mFolder / "opened/index.html";
    const struct {
        SInt16 browser;
        std::string recorder;
        std::vector<std::string> args;
    } kCases[] = {
        {1, "default", {"--new-window", "file://" + page.string()}},
        {2, "other", {"--profile", "a b", page.string()}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.recorder);
        HTMLOptions options = Defaults();
        options.openInBrowser = true;
        options.browser = c.browser;
        CExportHTML job(mHost.get(), &Set(), options, nullptr, nullptr);
        job.SetDestinationFolder(Folder("opened"));
        job.BuildPages();
        job.LaunchBrowser();
        EXPECT_EQ(desktop.Recorded(c.recorder), c.args);
    }
    EXPECT_FALSE(fs::exists(desktop.Record("editor")));
}

// The files of a site by their paths in it, and what each holds (the list of the export's
// own files aside).
std::map<std::string, std::vector<unsigned char>> SiteFiles(const fs::path& site)
{
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& entry : fs::recursive_directory_iterator(site)) {
        if (entry.is_regular_file() && entry.path().filename() != CExportedFiles::kListName)
            files[fs::relative(entry.path(), site).string()] = ReadAllBytes(entry.path());
    }
    return files;
}

std::vector<std::string> Names(const std::map<std::string, std::vector<unsigned char>>& files)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        names.push_back(name);
    return names;
}

// A second export into the folder gives the site the first gave, its pictures and thumbnails
// written anew under their names; with the other page ending, the old pages go; a slide taken
// out takes its files with it. The user's files in the folder stay as they are.
TEST_F(ExportHTML, ASecondExportGivesTheSameSiteAsTheFirst)
{
    const fs::path site = mFolder / "site";
    fs::create_directories(site / "pictures");
    std::ofstream(site / "notes.txt") << "mine";
    std::ofstream(site / "pictures/a.jpg") << "my own a";
    std::ofstream(site / "pictures/a.html") << "<!DOCTYPE html>\n<title>my own page</title>\n";
    AddPicture("pics/a.jpg", 64, 48);
    AddPicture("pics/b.jpg", 64, 48);
    AddMovie("pics/clip.mov", 32, 24);
    AddTextSlide();
    HTMLOptions options = Defaults();
    options.embedMovies = true;
    Export(options);
    const auto first = SiteFiles(site);
    EXPECT_TRUE(first.contains("pictures/a1.jpg")) << "the user's a.jpg is in the way";

    // The picture changes on the disk; the site keeps its names and shows the new picture.
    QImage black(64, 48, QImage::Format_RGB32);
    black.fill(Qt::black);
    MediaTestFiles::SaveImage(black, mFolder / "pics/a.jpg");
    Export(options);
    const auto second = SiteFiles(site);
    EXPECT_EQ(Names(second), Names(first));
    for (const auto& [name, bytes] : first) {
        if (!name.starts_with("pictures/a1") && !name.starts_with("thumbnails/a")) {
            EXPECT_EQ(second.at(name), bytes) << name;
        }
    }
    EXPECT_LT(qGray(DecodeJPEG(site / "pictures/a1.jpg").pixel(10, 10)), 30) << "the new, black picture";
    EXPECT_TRUE(RunReader("check_site.py", {site.string()}).passed);

    options.extension = 1;
    Set().RemoveMedia(2, true);
    Export(options);
    const auto third = SiteFiles(site);
    EXPECT_EQ(Names(third), (std::vector<std::string>{"index.htm", "notes.txt", "pages/1.htm", "pages/2.htm",
                                                      "pages/3.htm", "pictures/Text Slide.jpg", "pictures/a.html",
                                                      "pictures/a.jpg", "pictures/a1.jpg", "pictures/clip.mov",
                                                      "thumbnails/Text Slide.jpg", "thumbnails/a.jpg",
                                                      "thumbnails/clip.jpg"}));
    EXPECT_EQ(third.at("notes.txt"), first.at("notes.txt"));
    EXPECT_EQ(ReadText(site / "pictures/a.jpg"), "my own a");
    const ReaderRun reader = RunReader("check_site.py", {site.string()});
    EXPECT_TRUE(reader.passed) << reader.output;
}

// A page name that a file of the user's holds stops the export before it writes anything; a
// list of the export's files that names other places, or files changed since, costs the user
// nothing either.
TEST_F(ExportHTML, TheUsersFilesAreNeverReplaced)
{
    AddPicture("pics/a.jpg", 64, 48);
    const fs::path site = mFolder / "site";
    fs::create_directories(site);
    std::ofstream(site / "index.html") << "my own index";
    {
        CExportHTML job(mHost.get(), &Set(), Defaults(), nullptr, nullptr);
        job.SetDestinationFolder(Folder("site"));
        try {
            job.BuildPages();
            ADD_FAILURE() << "the export went on";
        } catch (const CExportWriteError& e) {
            EXPECT_EQ(e.GetFile().name.ToString(), "index.html");
            EXPECT_EQ(e.GetError(), dupFNErr);
        }
    }
    EXPECT_EQ(Names(SiteFiles(site)), std::vector<std::string>{"index.html"});
    EXPECT_FALSE(fs::exists(site / "pages")) << "the sub-folders made for the export go again";
    UModalScript::AnswerAlert(1);
    CExportWriteError(Spec(site / "index.html"), dupFNErr).Report();
    EXPECT_NE(UModalAlerts::AlertText(129).find("did not write is already there"), std::string::npos);

    fs::remove(site / "index.html");
    Export(Defaults());
    fs::create_directories(mFolder / "outside");
    std::ofstream(mFolder / "outside/keep.txt") << "keep";
    std::ofstream(site / "pictures/changed.jpg") << "changed since";
    std::ofstream list(site / CExportedFiles::kListName, std::ios::app);
    for (const char* entry : {"../outside/keep.txt", "pictures/../../outside/keep.txt", "/etc/hostname",
                              "pictures/changed.jpg", "pictures/missing.jpg", "nonsense"})
        list << "4\t0\t" << entry << "\n";
    list.close();
    Export(Defaults());
    EXPECT_EQ(ReadText(mFolder / "outside/keep.txt"), "keep");
    EXPECT_EQ(ReadText(site / "pictures/changed.jpg"), "changed since");
    EXPECT_TRUE(fs::exists(site / "pictures/a.jpg"));
    EXPECT_FALSE(fs::exists(site / "pictures/a1.jpg"));
}

// A movie that cannot be copied is left out of its page and the export goes on; a movie whose
// name is longer than a stored name is copied and linked under that name, also again.
TEST_F(ExportHTML, EmbeddedMoviesThatCannotBeCopiedOrHaveLongNames)
{
    const std::string longName = "A long evening at the beach with all of our friends and the dog.mov";
    ASSERT_GT(longName.size(), Str63::kMaxLength);
    AddMovie("pics/gone.mov", 32, 24);
    AddMovie("pics/locked.mov", 32, 24);
    AddMovie("pics/" + longName, 32, 24);
    AddPicture("pics/after.jpg", 32, 24);
    fs::remove(mFolder / "pics/gone.mov");
    fs::permissions(mFolder / "pics/locked.mov", fs::perms::none);
    const bool lockedReadable = std::ifstream(mFolder / "pics/locked.mov").good();   // as root
    HTMLOptions options = Defaults();
    options.embedMovies = true;
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        Export(options);
        const ReaderRun reader = RunReader("check_site.py", {(mFolder / "site").string()});
        EXPECT_TRUE(reader.passed) << reader.output;
        EXPECT_EQ(Page("pages/1.html").find("<video"), std::string::npos);
        if (!lockedReadable) {
            EXPECT_EQ(Page("pages/2.html").find("<video"), std::string::npos);
        }
        EXPECT_NE(Page("pages/3.html").find("alt=\"" + longName + "\""), std::string::npos) << Page("pages/3.html");
        EXPECT_EQ(ReadAllBytes(mFolder / "site/pictures" / longName), ReadAllBytes(mFolder / "pics" / longName));
        EXPECT_TRUE(fs::exists(mFolder / "site/pages/4.html"));
    }
    fs::permissions(mFolder / "pics/locked.mov", fs::perms::owner_all);
}

// Stopping on the first slide of a page closes that page with an empty row and begins no
// later one; the pictures drawn ahead for the slides after the stop are removed again.
TEST_F(ExportHTML, StoppingEndsThePageInHand)
{
    for (int i = 1; i <= 5; ++i)
        AddPicture("pics/" + std::to_string(i) + ".jpg", 300, 200);
    HTMLOptions options = Defaults();
    options.rows = 1;
    options.columns = 2;
    // One dialog pass when the progress window opens, one for each of slides 1 and 2; the
    // click reaches the pass of slide 3.
    for (int i = 0; i < 3; ++i)
        UModalScript::PressKey('x');
    UModalScript::ClickPane('stop');
    Export(options);

    EXPECT_TRUE(fs::exists(mFolder / "site/index1.html"));
    EXPECT_FALSE(fs::exists(mFolder / "site/index3.html"));
    const std::string second = Page("index2.html");
    EXPECT_NE(second.find("<tr valign=\"middle\">\n</tr>\n<tr></tr>\n</table>\n"), std::string::npos) << second;
    EXPECT_NE(second.find("<div>Pages: <a href=\"index1.html\">1</a> | 2 | <a href=\"index3.html\">3</a></div>"),
              std::string::npos);
    for (const char* gone : {"pages/3.html", "pictures/3.jpg", "thumbnails/3.jpg", "pictures/5.jpg"})
        EXPECT_FALSE(fs::exists(mFolder / "site" / gone)) << gone;
    EXPECT_TRUE(fs::exists(mFolder / "site/pictures/2.jpg"));
    EXPECT_FALSE(StDialogHandler::IsRunning());
}
