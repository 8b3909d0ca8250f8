// The XML export: the file as the fragment sequence makes it, read back with lxml, with the
// user's element names and comment; text-only slides are left out.
#include "tests/export/ExportFixture.h"

#include "export/CExportWriteError.h"
#include "export/CExportXML.h"
#include "export/CMarkupText.h"
#include "toolbox/DateTimeUtils.h"


namespace {

XMLOptions Defaults()
{
    XMLOptions o;
    InitXMLOptions(o);
    return o;
}

class ExportXML : public ExportFixture {
protected:
    fs::path Export(const XMLOptions& options, const std::string& name = "set.xml")
    {
        FSSpec file;
        FSpFromPath(mFolder / name, file);
        CExportXML job(mHost.get(), &Set(), options, nullptr, nullptr);
        job.SetDestinationFile(file);
        job.BuildXML();
        return mFolder / name;
    }
    static std::string Date(const CImageMedia& slide)
    {
        Str255 date;
        DateString(slide.GetDate(), shortDate, date);
        return date.ToString();
    }
};

} // namespace

TEST_F(ExportXML, SlidesWithTheirNamesCaptionsAndDates)
{
    CImageMedia& picture = AddPicture("pics/my photo.jpg", 64, 48);
    picture.SetImageCaption(Str255("Tom & Jerry <3"));
    picture.SetImageDescription(Str255("Said \"hi\" -- then left"));
    AddTextSlide().SetImageCaption(Str255("left out"));
    CImageMedia& movie = AddMovie("pics/clip.mov", 160, 120);
    XMLOptions options = Defaults();
    options.comment.Assign("Holiday <2024> & friends");
    const fs::path file = Export(options);

    const std::string size1 = std::to_string(fs::file_size(mFolder / "pics/my photo.jpg"));
    const std::string size2 = std::to_string(fs::file_size(mFolder / "pics/clip.mov"));
    EXPECT_EQ(ReadText(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<slideset>\n"
              "<!-- List of the pictures and movies of a slide set -->\n"
              "<!--Holiday <2024> & friends-->\n"
              "<slide>\n"
              "\t<filename>my photo.jpg</filename>\n"
              "\t<filetype>JPEG</filetype>\n"
              "\t<filesize>"
                  + size1 + "</filesize>\n\t<filedate>" + CMarkupText::Escape(Date(picture))
                  + "</filedate>\n"
                    "\t<width>64</width>\n"
                    "\t<height>48</height>\n"
                    "\t<caption>Tom &amp; Jerry &lt;3</caption>\n"
                    "\t<description>Said &quot;hi&quot; -- then left</description>\n"
                    "</slide>\n"
                    "<slide>\n"
                    "\t<filename>clip.mov</filename>\n"
                    "\t<filetype>MooV</filetype>\n"
                    "\t<filesize>"
                  + size2 + "</filesize>\n\t<filedate>" + CMarkupText::Escape(Date(movie))
                  + "</filedate>\n"
                    "\t<width>160</width>\n"
                    "\t<height>120</height>\n"
                    "\t<caption></caption>\n"
                    "\t<description></description>\n"
                    "</slide>\n"
                    "</slideset>\n");

    const ReaderRun reader = RunReader("dump_xml.py", {file.string()});
    ASSERT_TRUE(reader.passed) << reader.output;
    EXPECT_NE(reader.output.find(" caption=Tom & Jerry <3\n"), std::string::npos) << reader.output;
    EXPECT_NE(reader.output.find(" #Holiday <2024> & friends\n"), std::string::npos);
    EXPECT_EQ(reader.output.find("left out"), std::string::npos);
}

// A file whose name is longer than a stored name's 63 bytes is listed under its own name.
TEST_F(ExportXML, LongFileNamesAreWrittenWhole)
{
    const std::vector<std::string> names{
        std::string(60, 'a') + ".jpg",                                                   // 64 bytes
        "A holiday picture taken on the beach at sunset with all of our friends.jpg",
        "Ferienbild am Strand bei Sonnenuntergang mit Freunden und Familie – Ωμέγα.jpg",
        std::string(200, 'm') + ".mov",
    };
    for (const std::string& name : names) {
        if (name.ends_with(".mov"))
            AddMovie("pics/" + name, 32, 24);
        else
            AddPicture("pics/" + name, 20, 10);
        ASSERT_GT(name.size(), Str63::kMaxLength);
    }
    const fs::path file = Export(Defaults());
    const ReaderRun reader = RunReader("dump_xml.py", {file.string()});
    ASSERT_TRUE(reader.passed) << reader.output;
    for (const std::string& name : names)
        EXPECT_NE(reader.output.find("\n  filename=" + name + "\n"), std::string::npos) << name << "\n" << reader.output;
}

// A set of text-only slides gives the declaration, the root element, the fixed comment and
// nothing else; an empty comment option writes no second comment.
TEST_F(ExportXML, OnlyTextSlidesGiveAnEmptyRoot)
{
    AddTextSlide();
    const fs::path file = Export(Defaults());
    EXPECT_EQ(ReadText(file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<slideset>\n"
                              "<!-- List of the pictures and movies of a slide set -->\n</slideset>\n");
    EXPECT_TRUE(RunReader("dump_xml.py", {file.string()}).passed);
}

// Names and a comment from a damaged preferences file cannot break the file: a name that is
// no element name is written as its default, and a comment is kept a comment.
TEST_F(ExportXML, OptionsThatCannotBeWrittenAsTheyAreAreMadeSafe)
{
    AddPicture("pics/a.jpg", 20, 10);
    XMLOptions options = Defaults();
    options.rootName.Assign("my set");
    options.slideName.Assign("pic:ture");
    options.caption.Assign("1st");
    options.width.Assign("breite");
    options.comment.Assign("a -- b -");
    const fs::path file = Export(options);
    const ReaderRun reader = RunReader("dump_xml.py", {file.string()});
    ASSERT_TRUE(reader.passed) << reader.output;
    const std::string start = "slideset=\n # List of the pictures and movies of a slide set \n #a - - b - \n";
    EXPECT_EQ(reader.output.substr(0, start.size()), start);
    EXPECT_NE(reader.output.find("\n slide=\n"), std::string::npos);
    EXPECT_NE(reader.output.find("\n  breite=20\n"), std::string::npos);
    EXPECT_NE(reader.output.find("\n  caption=\n"), std::string::npos);
}

// A replaced file is written whole first; one that cannot be written ends the export with the
// file named and leaves the old file as it was.
TEST_F(ExportXML, TheOldFileGoesOnlyForACompleteOne)
{
    for (int i = 1; i <= 40; ++i)
        AddPicture("pics/" + std::to_string(i) + ".jpg", 8, 8).SetImageDescription(Str255(std::string(200, 'd')));
    const fs::path file = Export(Defaults());
    const auto before = ReadAllBytes(file);

    bool failed = false;
    {
        const FileSizeLimit limit(4096);
        try {
            XMLOptions options = Defaults();
            options.comment.Assign("second");
            Export(options);
        } catch (const CExportWriteError& e) {
            failed = true;
            EXPECT_EQ(e.GetFile().name.ToString(), "set.xml");
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadAllBytes(file), before);
}
