// The slide's text keeps one size against its picture in the full-screen show and in every
// output made of the slide: movie frames, web pictures and printed handouts. The show fits
// the picture into the screen and draws the text at 1.0 there; a picture larger than the
// screen must not make the text smaller anywhere else.
#include "tests/export/ExportFixture.h"

#include "engine/ShowOptions.h"
#include "engine/SlideRecords.h"
#include "export/CExportHTML.h"
#include "export/CExportMovie.h"
#include "export/CPrintHandout.h"
#include "framework/LPrintSpec.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QtBridge.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The picture is a plain light gray; the heading is drawn in black over it.
const QColor kPictureGray(0xC0, 0xC0, 0xC0);

bool IsPicture(QRgb p) { return Near(p, kPictureGray.rgb(), 24); }
bool IsInk(QRgb p) { return qGray(p) < 96; }

// The span of the lines (rows or columns) in which at least half as many pixels are the
// picture's as in the fullest one: the picture, whatever else is drawn around it.
std::pair<int, int> PictureSpan(const std::vector<int>& counts)
{
    const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    int first = -1;
    int last = -1;
    for (int i = 0; i < int(counts.size()); ++i)
        if (most > 0 && counts[std::size_t(i)] * 2 >= most) {
            first = first < 0 ? i : first;
            last = i;
        }
    return {first, last};
}

// Where the gray picture lies in an image of the slide, and how many rows of it hold ink:
// the text's height against the picture's.
std::optional<double> TextToPicture(const QImage& image)
{
    std::vector<int> rows(std::size_t(image.height()));
    std::vector<int> columns(std::size_t(image.width()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsPicture(image.pixel(x, y))) {
                ++rows[std::size_t(y)];
                ++columns[std::size_t(x)];
            }
    const auto [pictureTop, pictureBottom] = PictureSpan(rows);
    const auto [pictureLeft, pictureRight] = PictureSpan(columns);
    if (pictureBottom - pictureTop < 10)
        return std::nullopt;
    int top = pictureBottom + 1;
    int bottom = pictureTop - 1;
    for (int y = pictureTop; y <= pictureBottom; ++y)
        for (int x = pictureLeft; x <= pictureRight; ++x)
            if (IsInk(image.pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (bottom < top)
        return std::nullopt;
    return double(bottom - top + 1) / (pictureBottom - pictureTop + 1);
}

class SlideTextProportion : public ExportFixture {
protected:
    static constexpr Rect kScreen{0, 0, 480, 640};

    SlideTextProportion() : mSavedScreen(CEngineHost::sMainDeviceRect)
    {
        CEngineHost::sMainDeviceRect = kScreen;
        mHost->GetShowOptions()->textOnScreen = 0;
    }
    ~SlideTextProportion() override { CEngineHost::sMainDeviceRect = mSavedScreen; }

    // A gray picture of that size with a heading over it, the set's only slide.
    void UsePicture(int width, int height)
    {
        while (Set().GetMediaCount() > 0)
            Set().RemoveMedia(1, true);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kPictureGray);
        const fs::path path = mFolder / ("picture" + std::to_string(width) + ".png");
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
        CImageMedia& slide = Add(std::make_unique<CImageMedia>(Spec(path)));
        TextLayerRec rec;
        rec.head.enabled = true;
        rec.head.text.Assign("Heading");
        slide.TextApply(std::move(rec));
    }

    // The slide as the full-screen show composes it on the screen.
    QImage Show()
    {
        LGWorld world(kScreen);
        Rect pictRect;
        double pictScale = 1.0;
        {
            StGWorldDrawing drawing(world);
            Set().ComposeSlideImage(Set().GetMedia(1), kScreen, CImageTrack::SlideLayout{2, kScreen, false},
                                    pictRect, pictScale);
        }
        return GrafPortImage(*world.GetMacGWorld()).copy();
    }

    // The slide's frame of a movie of 320 x 240 frames, the picture fitted into it.
    QImage MovieFrame()
    {
        // The defaults fit each picture into the frame and hold it for a second.
        MovieOptions o;
        InitMovieOptions(o);
        o.sizeMode = 2;
        o.width = 320;
        o.height = 240;
        o.spatial = {'png ', 24, 0, 512};
        const fs::path movie = mFolder / "movie" / "Slides.mov";
        fs::create_directories(movie.parent_path());
        FSSpec file;
        FSpFromPath(movie, file);
        {
            CExportMovie job(mHost.get(), &Set(), o, nullptr, nullptr);
            job.SetDestinationFile(file);
            EXPECT_TRUE(job.CreateAMovie());
        }
        // Each frame a sample: the black opening, the slide, the black closing.
        RunFFmpeg({"-i", movie.string(), "-fps_mode", "passthrough"}, mFolder / "movie" / "%d.png");
        return QImage(QString::fromStdString((mFolder / "movie" / "2.png").string()));
    }

    // The picture of the slide's web page.
    QImage WebPicture()
    {
        HTMLOptions html;
        InitHTMLOptions(html);
        const fs::path site = mFolder / "site";
        fs::remove_all(site);
        {
            CExportHTML job(mHost.get(), &Set(), html, nullptr, nullptr);
            job.SetDestinationFolder(Folder("site"));
            job.BuildPages();
        }
        Rect poster;
        Set().GetMedia(1)->GetPosterRect(poster);
        return DecodeJPEG(site / "pictures" / ("picture" + std::to_string(poster.Width()) + ".jpg"));
    }

    // A handout of one slide a page, printed into a PDF and rendered at 72 dots an inch.
    QImage HandoutPage()
    {
        HandoutOptions options;
        InitHandoutOptions(options);
        options.layout = 1;
        options.backColor = false;
        options.masterSlide = false;
        const fs::path pdf = mFolder / "handout.pdf";
        FSSpec file;
        FSpFromPath(pdf, file);
        UModalScript::ChooseFile(file);
        LPrintSpec printSpec;
        {
            CPrintHandout job(mHost.get(), &Set(), FSSpec(), printSpec, options, nullptr, nullptr);
            job.DoPrint();
        }
        const fs::path png = mFolder / "handout";
        const std::string command =
            "pdftoppm -r 72 -f 1 -l 1 -singlefile -png '" + pdf.string() + "' '" + png.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return QImage(QString::fromStdString(png.string() + ".png"));
    }

    Rect mSavedScreen;
};

} // namespace

TEST_F(SlideTextProportion, EveryOutputDrawsTheTextAsLargeAgainstThePictureAsTheShow)
{
    // Twice the screen's size and half of it: only the first is shrunk in the show.
    for (const QSize size : {QSize(1280, 960), QSize(320, 240)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        UsePicture(size.width(), size.height());
        const std::optional<double> show = TextToPicture(Show());
        ASSERT_TRUE(show.has_value());
        const struct {
            const char* output;
            QImage image;
        } outputs[] = {
            {"movie frame", MovieFrame()},
            {"web picture", WebPicture()},
            {"handout", HandoutPage()},
        };
        for (const auto& o : outputs) {
            SCOPED_TRACE(o.output);
            ASSERT_FALSE(o.image.isNull());
            const std::optional<double> ratio = TextToPicture(o.image);
            ASSERT_TRUE(ratio.has_value());
            // Font sizes are whole points and the pictures small: a tenth either way.
            EXPECT_NEAR(*ratio, *show, *show * 0.1) << "show " << *show << ", output " << *ratio;
        }
    }
}
