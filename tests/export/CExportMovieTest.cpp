// The movie export, read back with ffprobe and ffmpeg: each frame's time in the file against the
// options (opening, slides, transitions frame by frame, closing), the sound track made of the
// music list and cut at the pictures' end, a transition's frame against the cross-fade
// kernel's own, the codecs, the frame's layout, Stop (also over an older movie), and a failure
// that leaves the old file.
#include "tests/export/ExportFixture.h"

#include "effects/EffectKernels.h"
#include "engine/CBGMList.h"
#include "engine/ShowOptions.h"
#include "engine/SlideRecords.h"
#include "export/CExportMovie.h"
#include "export/CMovieCompressionDialog.h"
#include "framework/UModalAlerts.h"
#include "quickdraw/QtBridge.h"

#include <QPainter>

#include <numeric>

namespace {

constexpr SInt32 kScale = 600;

// One packet of the video track: its time and duration in 1/600 s.
struct Sample {
    SInt64 time = 0;
    SInt64 duration = 0;
    friend bool operator==(const Sample&, const Sample&) = default;
};

std::ostream& operator<<(std::ostream& out, const Sample& s)
{
    return out << s.time << "+" << s.duration;
}

// A slide picture of its own colour with a white block whose place tells it apart.
QImage SlidePicture(int index, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 36) % 360, 200, 220));
    QPainter painter(&image);
    painter.fillRect((index * width / 12) % (width - width / 6), height / 3, width / 6, height / 3, Qt::white);
    return image;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// A key=value line of ffprobe's default output.
std::string Field(const std::string& text, const std::string& key)
{
    for (const std::string& line : Lines(text)) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

class ExportMovie : public ExportFixture {
protected:
    static MovieOptions Options()
    {
        MovieOptions o;
        InitMovieOptions(o);
        o.sizeMode = 2;
        o.width = 160;
        o.height = 120;
        o.slideSeconds = 2;
        o.transSeconds = 1;
        o.framesPerSecond = 10;
        o.spatial = {'avc1', 0, 24, 1023};
        return o;
    }

    void RemoveAllSlides()
    {
        while (Set().GetMediaCount() > 0)
            Set().RemoveMedia(1, true);
    }

    CImageMedia& AddSlide(int index, int width = 160, int height = 120)
    {
        const fs::path path = mFolder / "pics" / (std::to_string(index) + ".png");
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(SlidePicture(index, width, height).save(QString::fromStdString(path.string())));
        return Add(std::make_unique<CImageMedia>(Spec(path)));
    }

    static void GiveCrossFade(CImageMedia& slide)
    {
        ImageTransData entry;
        entry.type = kEffectDissolve;
        entry.words[1] = 0x00010000;   // to the whole of the new picture
        ASSERT_TRUE(slide.TransApply(entry));
    }

    // A sound file of seconds of a tone.
    fs::path AddMusic(const std::string& name, int seconds)
    {
        const fs::path path = mFolder / "music" / name;
        fs::create_directories(path.parent_path());
        const std::string tone = "sine=frequency=440:sample_rate=44100:duration=" + std::to_string(seconds);
        EXPECT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", tone}, path));
        mHost->GetBGMList()->Append(Spec(path));
        return path;
    }

    fs::path MoviePath() const { return mFolder / "out" / "Slide Show.mov"; }

    bool Export(const MovieOptions& options)
    {
        fs::create_directories(MoviePath().parent_path());
        FSSpec file;
        FSpFromPath(MoviePath(), file);
        CExportMovie job(mHost.get(), &Set(), options, nullptr, nullptr);
        job.SetDestinationFile(file);
        return job.CreateAMovie();
    }

    // The video track's packets in 1/600 s, in file order.
    std::vector<Sample> VideoSamples() const
    {
        std::vector<Sample> samples;
        for (const std::string& line : Lines(RunFFprobe({"-select_streams", "v:0", "-show_entries",
                                                         "packet=pts,duration", "-of", "csv=p=0",
                                                         MoviePath().string()}))) {
            Sample s;
            if (std::sscanf(line.c_str(), "%lld,%lld", reinterpret_cast<long long*>(&s.time),
                            reinterpret_cast<long long*>(&s.duration))
                == 2)
                samples.push_back(s);
        }
        return samples;
    }

    std::string Stream(const std::string& which) const
    {
        return RunFFprobe({"-select_streams", which, "-show_entries",
                           "stream=codec_name,pix_fmt,width,height,time_base,duration,nb_frames", "-of",
                           "default=nw=1", MoviePath().string()});
    }

    // Every frame of the movie, decoded in order.
    std::vector<QImage> Frames() const
    {
        const fs::path folder = mFolder / "frames";
        fs::remove_all(folder);
        fs::create_directories(folder);
        RunFFmpeg({"-i", MoviePath().string(), "-fps_mode", "passthrough"}, folder / "%04d.png");
        std::vector<QImage> frames;
        const auto frameFile = [&folder](int n) { return folder / QString::asprintf("%04d.png", n).toStdString(); };
        for (int n = 1; fs::exists(frameFile(n)); ++n)
            frames.emplace_back(QString::fromStdString(frameFile(n).string()));
        return frames;
    }

    // The samples a still slide and a transition of n frames add.
    static void AddStill(std::vector<Sample>& out, SInt64 duration)
    {
        const SInt64 t = out.empty() ? 0 : out.back().time + out.back().duration;
        out.push_back({t, duration});
    }
    static void AddTransition(std::vector<Sample>& out, int frames, SInt64 step, SInt64 last)
    {
        for (int k = 1; k < frames; ++k)
            AddStill(out, step);
        AddStill(out, last);
    }
};

// Mean difference per channel over the whole image.
double MeanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

QImage KernelCrossFade(const QImage& from, const QImage& to, float progress)
{
    QImage a = from.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b = to.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage dest(a.size(), QImage::Format_ARGB32_Premultiplied);
    const auto view = [](QImage& image) {
        return EffectImage{image.bits(), SInt32(image.bytesPerLine()), image.width(), image.height()};
    };
    const EffectKernel* kernel = FindEffectKernel(kEffectDissolve);
    EffectPlan plan;
    plan.width = a.width();
    plan.height = a.height();
    EffectStep step;
    step.progress = progress;
    kernel->renderRows(view(a), view(b), view(dest), step, plan, 0, a.height(), 0);
    return dest;
}

} // namespace

TEST_F(ExportMovie, TenSlidesTwoTransitionsAndTwoMusicFiles)
{
    for (int i = 1; i <= 10; ++i)
        AddSlide(i);
    GiveCrossFade(*Set().GetMedia(3));
    GiveCrossFade(*Set().GetMedia(7));
    AddMusic("first.wav", 12);
    FSSpec missing;
    FSpFromPath(mFolder / "music" / "missing.wav", missing);
    mHost->GetBGMList()->Append(missing);   // skipped
    AddMusic("second.wav", 25);
    const MovieOptions options = Options();
    ASSERT_TRUE(Export(options));

    // Black opening, slides 1 and 2 as stills, from slide 3 on the cross fade in force (9
    // frames of 1/10 s and the slide's 2 s), the closing fading to black the same way.
    std::vector<Sample> expected;
    AddStill(expected, 2 * kScale);
    AddStill(expected, 2 * kScale);
    AddStill(expected, 2 * kScale);
    for (int slide = 3; slide <= 11; ++slide)
        AddTransition(expected, 10, kScale / 10, 2 * kScale);
    EXPECT_EQ(VideoSamples(), expected);
    const SInt64 videoLength = expected.back().time + expected.back().duration;
    EXPECT_EQ(videoLength, 19260);

    const std::string video = Stream("v:0");
    EXPECT_EQ(Field(video, "codec_name"), "h264");
    EXPECT_EQ(Field(video, "time_base"), "1/600");
    EXPECT_EQ(Field(video, "nb_frames"), std::to_string(expected.size()));
    EXPECT_NEAR(std::stod(Field(video, "duration")), 32.1, 0.001);
    // The music, 37 s in all, cut where the pictures end.
    const std::string audio = Stream("a:0");
    EXPECT_EQ(Field(audio, "codec_name"), "aac");
    EXPECT_NEAR(std::stod(Field(audio, "duration")), 32.1, 0.03);

    const std::vector<QImage> frames = Frames();
    ASSERT_EQ(frames.size(), expected.size());
    // Frame 2 is slide 1; frame 8 lies half-way from slide 2 into slide 3 (frame 5 of 10).
    const QImage slide2 = SlidePicture(2, 160, 120);
    const QImage slide3 = SlidePicture(3, 160, 120);
    EXPECT_LT(MeanDifference(frames[1], SlidePicture(1, 160, 120)), 3.0);
    EXPECT_LT(MeanDifference(frames[7], KernelCrossFade(slide2, slide3, 0.5f)), 3.0);
    EXPECT_GT(MeanDifference(frames[7], slide2), 8.0);
    EXPECT_GT(MeanDifference(frames[7], slide3), 8.0);
    EXPECT_TRUE(Near(frames.back().pixel(80, 60), qRgb(0, 0, 0), 4));

    // Three frames for the record.
    const fs::path shots = "/work/shots/movie";
    if (fs::exists("/work/shots")) {
        fs::create_directories(shots);
        frames[1].save(QString::fromStdString((shots / "frame-slide-1.png").string()));
        frames[7].save(QString::fromStdString((shots / "frame-cross-fade-half-way.png").string()));
        frames[frames.size() - 5].save(QString::fromStdString((shots / "frame-closing-fade.png").string()));
    }
}

TEST_F(ExportMovie, FrameTimesFollowTheOptions)
{
    struct Case {
        const char* name;
        SInt8 slideSeconds;
        SInt8 transSeconds;
        SInt8 framesPerSecond;
        Boolean useShowTimings;
        SInt16 showTimeType;
        bool crossFade;       // on the first slide, so in force for all
        std::vector<Sample> samples;
    };
    const auto stills = [](std::initializer_list<SInt64> durations) {
        std::vector<Sample> out;
        for (const SInt64 d : durations)
            ExportMovie::AddStill(out, d);
        return out;
    };
    const auto faded = [](int frames, SInt64 step, std::initializer_list<SInt64> lasts) {
        std::vector<Sample> out;
        ExportMovie::AddStill(out, 1 * kScale);
        for (const SInt64 last : lasts)
            ExportMovie::AddTransition(out, frames, step, last);
        return out;
    };
    // Three slides; the second has custom timing of 5 s after the duration, the third waits
    // for a click.
    const Case cases[] = {
        {"still frames", 2, 1, 24, false, 1, false, stills({1200, 1200, 1200, 1200, 1200})},
        {"24 fps, 1 s cross fades", 1, 1, 24, false, 1, true, faded(24, 25, {600, 600, 600, 600})},
        {"0 s transitions count as 1 s", 1, 0, 10, false, 1, true, faded(10, 60, {600, 600, 600, 600})},
        {"2 s transitions at 5 fps", 1, 2, 5, false, 1, true, faded(10, 120, {600, 600, 600, 600})},
        {"the show's timings on a click show", 1, 1, 24, true, 1, false, stills({600, 600, 3000, 600, 600})},
        {"the show's timings on an automatic show", 1, 1, 24, true, 2, false, stills({600, 4200, 3000, 4200, 600})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveAllSlides();
        AddSlide(1, 32, 24);
        AddSlide(2, 32, 24);
        AddSlide(3, 32, 24);
        Set().GetMedia(2)->SetCustomTiming(true);
        Set().GetMedia(2)->SetTimeType(2);
        Set().GetMedia(2)->SetTimeDuration(5);
        Set().GetMedia(3)->SetCustomTiming(true);
        Set().GetMedia(3)->SetTimeType(1);
        mHost->GetShowOptions()->timeType = c.showTimeType;
        mHost->GetShowOptions()->duration = 7;
        if (c.crossFade)
            GiveCrossFade(*Set().GetMedia(1));
        MovieOptions o = Options();
        o.width = 32;
        o.height = 24;
        o.slideSeconds = c.slideSeconds;
        o.transSeconds = c.transSeconds;
        o.framesPerSecond = c.framesPerSecond;
        o.useShowTimings = c.useShowTimings;
        o.spatial = {'jpeg', 0, 24, 512};
        ASSERT_TRUE(Export(o));
        EXPECT_EQ(VideoSamples(), c.samples);
        // Without music there is no sound track.
        EXPECT_EQ(Stream("a"), "");
    }
}

TEST_F(ExportMovie, MusicShorterThanTheMoviesEndsEarly)
{
    AddSlide(1, 32, 24);
    AddSlide(2, 32, 24);
    AddMusic("short.wav", 3);
    MovieOptions o = Options();
    o.width = 32;
    o.height = 24;
    o.slideSeconds = 4;   // 16 s of pictures, 3 s of music
    ASSERT_TRUE(Export(o));
    EXPECT_NEAR(std::stod(Field(Stream("v:0"), "duration")), 16.0, 0.001);
    EXPECT_NEAR(std::stod(Field(Stream("a:0"), "duration")), 3.0, 0.05);
}

TEST_F(ExportMovie, EachCodecWritesAMovieFFmpegReads)
{
    struct Case {
        OSType type;
        SInt16 depth;
        const char* codec;
        const char* pixels;
    };
    const Case cases[] = {
        {'avc1', 0, "h264", "yuv420p"},     {'jpeg', 24, "mjpeg", "yuvj420p"}, {'rle ', 16, "qtrle", "rgb555le"},
        {'rle ', 24, "qtrle", "rgb24"},     {'png ', 32, "png", "rgba"},       {'rpza', 16, "rpza", "rgb555le"},
        {'raw ', 24, "rawvideo", "rgb24"},  {'raw ', 16, "rawvideo", "rgb555be"}, {'raw ', 32, "rawvideo", "argb"},
        {'rle ', 32, "qtrle", "argb"},      {'png ', 24, "png", "rgb24"},      {'cvid', 8, "h264", "yuv420p"},
    };
    AddSlide(1, 33, 25);
    for (const Case& c : cases) {
        SCOPED_TRACE(FourCCToString(c.type));
        MovieOptions o = Options();
        o.sizeMode = 1;   // the largest slide, 33 x 25: odd sides become even where the codec needs it
        o.spatial = {c.type, 0, c.depth, 512};
        ASSERT_TRUE(Export(o));
        const std::string video = Stream("v:0");
        EXPECT_EQ(Field(video, "codec_name"), c.codec);
        EXPECT_EQ(Field(video, "pix_fmt"), c.pixels);
        const bool even = MovieCodecFor(c.type).evenSize;
        EXPECT_EQ(Field(video, "width"), even ? "32" : "33");
        EXPECT_EQ(Field(video, "height"), even ? "24" : "25");
        const std::vector<QImage> frames = Frames();
        ASSERT_EQ(frames.size(), 3u);
        const QImage picture = SlidePicture(1, 33, 25).scaled(frames[1].size(), Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation);
        EXPECT_LT(MeanDifference(frames[1], picture), even ? 15.0 : 8.0);
    }
}

// Every compressor that offers a quality honours it: the least quality gives a smaller movie
// that lies further from the slide than the highest.
TEST_F(ExportMovie, EveryCompressorWithAQualityHonoursIt)
{
    const fs::path path = mFolder / "pics/busy.png";
    fs::create_directories(path.parent_path());
    // Gradients with a little grain: what a lower quality gives up. (Apple Video's encoder of
    // FFmpeg 5.1 needs a frame of 256 x 192 or more.)
    QImage busy(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < busy.height(); ++y)
        for (int x = 0; x < busy.width(); ++x)
            busy.setPixel(x, y, qRgb(x * 255 / 320, y * 255 / 240, 128 + (x * 7 + y * 13) % 9));
    ASSERT_TRUE(busy.save(QString::fromStdString(path.string())));
    Add(std::make_unique<CImageMedia>(Spec(path)));
    for (const MovieCodecInfo& codec : MovieCodecs()) {
        if (!codec.usesQuality)
            continue;
        SCOPED_TRACE(codec.name);
        std::vector<std::uintmax_t> sizes;
        std::vector<double> differences;
        for (const UInt32 quality : {0u, 1023u}) {
            MovieOptions o = Options();
            o.width = 320;
            o.height = 240;
            o.spatial = {codec.type, 0, 0, quality};
            ASSERT_TRUE(Export(o));
            sizes.push_back(fs::file_size(MoviePath()));
            const std::vector<QImage> frames = Frames();
            ASSERT_EQ(frames.size(), 3u);
            differences.push_back(MeanDifference(frames[1].convertToFormat(QImage::Format_RGB32), busy));
        }
        EXPECT_LT(sizes[0], sizes[1]);
        EXPECT_GT(differences[0], differences[1]);
    }
}

TEST_F(ExportMovie, PicturesFitAsTheOptionsSay)
{
    // A 40 x 30 picture of four quarters in an 80 x 60 frame, and a 160 x 120 one.
    struct Case {
        SInt8 fitMode;
        int width;
        int height;
        QPoint probe;
        QRgb colour;
    };
    const Case cases[] = {
        {1, 40, 30, QPoint(5, 5), qRgb(0, 0, 0)},        // natural size, centred: black around it
        {1, 40, 30, QPoint(25, 20), qRgb(255, 0, 0)},    // its red quarter
        {2, 40, 30, QPoint(5, 5), qRgb(0, 0, 0)},        // never enlarged
        {3, 40, 30, QPoint(5, 5), qRgb(255, 0, 0)},      // stretched over the frame
        {3, 40, 30, QPoint(75, 55), qRgb(255, 255, 0)},
        {2, 160, 120, QPoint(5, 5), qRgb(255, 0, 0)},    // reduced to fill it
        {2, 160, 120, QPoint(75, 55), qRgb(255, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fitMode) + " " + std::to_string(c.width));
        RemoveAllSlides();
        AddPicture("fit/" + std::to_string(c.width) + ".jpg", c.width, c.height);
        MovieOptions o = Options();
        o.width = 80;
        o.height = 60;
        o.fitMode = c.fitMode;
        o.spatial = {'png ', 24, 0, 512};
        ASSERT_TRUE(Export(o));
        const std::vector<QImage> frames = Frames();
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_TRUE(Near(frames[1].pixel(c.probe), c.colour)) << std::hex << frames[1].pixel(c.probe);
    }
}

// The text layer is laid out for the screen and scaled to the movie's frame: half the frame,
// half the text (its insets are the text layer's own, unscaled).
TEST_F(ExportMovie, TheTextLayerScalesWithTheFrame)
{
    const Rect savedScreen = CEngineHost::sMainDeviceRect;
    CEngineHost::sMainDeviceRect = Rect{0, 0, 480, 640};
    CImageMedia& text = AddTextSlide();
    TextLayerRec rec;
    rec.head.enabled = true;
    rec.head.text.Assign("Scaled Heading");
    text.TextApply(std::move(rec));
    text.SetUseBackColor(true);
    text.SetBackColor(RGBColor{65535, 65535, 65535});
    // The part of the frame that is not its background.
    const auto inked = [](const QImage& frame) {
        QRect box;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (!Near(frame.pixel(x, y), qRgb(255, 255, 255), 60))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    std::vector<QRect> boxes;
    for (const UInt8 onScreen : {1, 0}) {
        mHost->GetShowOptions()->textOnScreen = onScreen;
        for (const SInt16 width : {640, 320}) {
            MovieOptions o = Options();
            o.width = width;
            o.height = SInt16(width * 3 / 4);
            o.spatial = {'png ', 24, 0, 512};
            ASSERT_TRUE(Export(o));
            const std::vector<QImage> frames = Frames();
            ASSERT_EQ(frames.size(), 3u);
            boxes.push_back(inked(frames[1]));
        }
    }
    CEngineHost::sMainDeviceRect = savedScreen;
    for (std::size_t i = 0; i < boxes.size(); i += 2) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(boxes[i].isEmpty());
        EXPECT_NEAR(boxes[i + 1].width(), boxes[i].width() / 2.0, 3.0);
        EXPECT_NEAR(boxes[i + 1].height(), boxes[i].height() / 2.0, 3.0);
    }
}

// A movie slide stands as its poster; the transition after it starts from its last frame.
TEST_F(ExportMovie, TheTransitionAfterAMovieStartsFromItsLastFrame)
{
    AddMovie("movies/red-blue.mov", 160, 120);   // a red second, then a blue one
    CImageMedia& next = AddSlide(2);
    GiveCrossFade(next);
    MovieOptions o = Options();
    o.framesPerSecond = 2;   // two frames a transition: the first one half-way
    o.spatial = {'png ', 24, 0, 512};
    ASSERT_TRUE(Export(o));
    const std::vector<QImage> frames = Frames();
    ASSERT_EQ(frames.size(), 6u);   // black, the movie, two into slide 2, two into black
    EXPECT_TRUE(Near(frames[1].pixel(80, 60), qRgb(255, 0, 0), 40)) << std::hex << frames[1].pixel(80, 60);
    QImage blue(160, 120, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    EXPECT_LT(MeanDifference(frames[2], KernelCrossFade(blue, SlidePicture(2, 160, 120), 0.5f)), 6.0);
}

TEST_F(ExportMovie, StopLeavesACompleteShorterMovie)
{
    for (int i = 1; i <= 6; ++i)
        AddSlide(i, 32, 24);
    AddMusic("long.wav", 60);
    UModalScript::PressKey('x');
    UModalScript::PressKey('x');
    UModalScript::ClickPane('stop');
    MovieOptions o = Options();
    o.width = 32;
    o.height = 24;
    ASSERT_TRUE(Export(o));
    // The opening and the slides up to the stop; the sound cut to their length.
    const std::vector<Sample> samples = VideoSamples();
    ASSERT_GE(samples.size(), 2u);
    ASSERT_LT(samples.size(), 7u);
    const double length = double(samples.back().time + samples.back().duration) / kScale;
    EXPECT_NEAR(std::stod(Field(Stream("a:0"), "duration")), length, 0.03);
}

// Stop during a transition: the transition ends with its slide, and nothing comes after it.
TEST_F(ExportMovie, StopDuringATransitionEndsAfterItsSlide)
{
    for (int i = 1; i <= 3; ++i)
        AddSlide(i, 32, 24);
    GiveCrossFade(*Set().GetMedia(1));
    UModalScript::PressKey('x');                 // before slide 1
    UModalScript::PressKey('x');                 // its transition's first frame
    UModalScript::ClickPane('stop');             // its second frame
    MovieOptions o = Options();
    o.width = 32;
    o.height = 24;
    o.framesPerSecond = 4;
    ASSERT_TRUE(Export(o));
    std::vector<Sample> expected;
    AddStill(expected, 2 * kScale);
    AddTransition(expected, 4, kScale / 4, 2 * kScale);
    EXPECT_EQ(VideoSamples(), expected);
}

// Stopped while replacing a movie, the export finishes the shorter movie, which takes the old
// one's place as a whole export would: playable, with the pictures and sound up to the stop.
TEST_F(ExportMovie, StopWhileReplacingAMovieLeavesTheShorterMovieInItsPlace)
{
    for (int i = 1; i <= 3; ++i)
        AddSlide(i, 32, 24);
    AddMusic("long.wav", 60);
    fs::create_directories(MoviePath().parent_path());
    std::ofstream(MoviePath(), std::ios::binary) << "the movie that was here";
    UModalScript::PressKey('x');       // the progress window opens
    UModalScript::PressKey('x');       // slide 1
    UModalScript::ClickPane('stop');   // before slide 2
    MovieOptions o = Options();
    o.width = 32;
    o.height = 24;
    ASSERT_TRUE(Export(o));

    // The black opening and the slide before the stop, and nothing else in the folder.
    std::vector<Sample> expected;
    for (int still = 0; still < 2; ++still)
        AddStill(expected, 2 * kScale);
    EXPECT_EQ(VideoSamples(), expected);
    const std::string video = Stream("v:0");
    EXPECT_EQ(Field(video, "nb_frames"), "2");
    EXPECT_NEAR(std::stod(Field(video, "duration")), 4.0, 0.001);
    EXPECT_NEAR(std::stod(Field(Stream("a:0"), "duration")), 4.0, 0.03);
    EXPECT_EQ(Frames().size(), 2u);   // every frame decodes
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(MoviePath().parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Slide Show.mov"});
}

TEST_F(ExportMovie, AFailureKeepsTheOldFileAndLeavesNothingElse)
{
    AddSlide(1, 160, 120);
    AddMusic("tone.wav", 5);
    fs::create_directories(MoviePath().parent_path());
    const std::string old = "the movie that was here";
    std::ofstream(MoviePath(), std::ios::binary) << old;
    MovieOptions o = Options();
    o.spatial = {'raw ', 24, 0, 512};   // 57 KB a frame
    UModalScript::AnswerAlert(1);
    {
        const FileSizeLimit limit(100 * 1024);
        EXPECT_FALSE(Export(o));
    }
    EXPECT_FALSE(UModalScript::HasAnswers()) << "the failure was reported";
    const std::string alert = UModalAlerts::AlertText(129);
    EXPECT_NE(alert.find("The disk is full."), std::string::npos) << alert;
    EXPECT_EQ(ReadText(MoviePath()), old);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(MoviePath().parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Slide Show.mov"});

    // Done again with room, the new movie takes the old one's place.
    ASSERT_TRUE(Export(o));
    EXPECT_EQ(Field(Stream("v:0"), "codec_name"), "rawvideo");
    names.clear();
    for (const auto& entry : fs::directory_iterator(MoviePath().parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Slide Show.mov"});
}

TEST_F(ExportMovie, TheTemporaryNameSkipsNamesInUse)
{
    fs::create_directories(MoviePath().parent_path());
    std::ofstream(MoviePath().parent_path() / "sltempmov_000.mov") << "x";
    FSSpec file;
    FSpFromPath(MoviePath(), file);
    CExportMovie job(mHost.get(), &Set(), Options(), nullptr, nullptr);
    job.SetDestinationFile(file);
    Str255 name;
    job.CreateTempFileName(name);
    EXPECT_EQ(name.ToString(), "sltempmov_001.mov");
}

TEST(ExportMovieStatus, TheStatusLineNamesCodecDepthAndQuality)
{
    struct Case {
        MovieOptions::Spatial spatial;
        const char* status;
    };
    const Case cases[] = {
        {{'rpza', 0, 16, 512}, "Video codec, 16 bit color, medium quality"},
        {{'avc1', 0, 24, 255}, "H.264 codec, 24 bit color, least quality"},
        {{'jpeg', 0, 0, 256}, "Photo-JPEG codec, best depth, low quality"},
        {{'rle ', 0, 32, 768}, "Animation codec, 32 bit color, high quality"},
        {{'png ', 0, 24, 1023}, "PNG codec, 24 bit color, max quality"},
        {{'raw ', 0, 24, 1024}, "None codec, 24 bit color, best quality"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CExportMovie::CompressionStatus(c.spatial), c.status);
    EXPECT_EQ(CMovieCompressionDialog::QualityOfSlider(CMovieCompressionDialog::SliderOfQuality(512)), 512u);
    EXPECT_EQ(CMovieCompressionDialog::QualityOfSlider(100), 1023u);
}
