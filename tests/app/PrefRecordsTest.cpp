/*
 * Checks how the preference records are written to bytes and read back. The helpers describe a
 * stored image as a list of fields and demand zero everywhere else, so a moved field or a stray
 * pad byte shows up. The other tests change records or damage single bytes of a stored image, load
 * the result against given defaults and compare whole records. Most damage makes one field fall
 * back to its default, while a wrong size gives up the whole image; handout flags, the palette
 * position and recent sets follow rules of their own.
 */
#include "engine/PrefRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One expected stored value: offset, width in bytes (1, 2 or 4) and the value.
struct Field {
    std::size_t at;
    int width;
    // Unsigned, so a negative stored number would be listed by its bit pattern: -100 in two bytes
    // is 65436.
    UInt32 value;
};

// Reads the most significant byte first, whatever the machine's own order: the bytes 0x02 0x80
// give 640. The field must lie inside the array, as nothing checks it here.
template <std::size_t N>
UInt32 ReadAt(const std::array<UInt8, N>& bytes, const Field& f)
{
    UInt32 v = 0;
    for (int i = 0; i < f.width; ++i)
        v = (v << 8) | bytes[f.at + i];
    return v;
}

// Every listed field holds its value; every other byte (pads, reserved) is zero.
template <std::size_t N>
void ExpectImage(const std::array<UInt8, N>& bytes, const std::vector<Field>& fields)
{
    // Marks the bytes that belong to a listed field; the second loop tests the rest for zero.
    // Listing a field with the value 0 therefore checks no more than leaving it out, but it
    // documents the layout.
    std::vector<bool> covered(N, false);
    for (const Field& f : fields) {
        EXPECT_EQ(ReadAt(bytes, f), f.value) << "at offset " << f.at;
        for (int i = 0; i < f.width; ++i)
            covered[f.at + i] = true;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!covered[i]) {
            EXPECT_EQ(bytes[i], 0) << "at offset " << i;
        }
    }
}

// Three 16-bit channels, six bytes in all: a color at 66 ends at 71 and the next can start at 72.
std::vector<Field> Color(std::size_t at, UInt16 r, UInt16 g, UInt16 b)
{
    return {{at, 2, r}, {at + 2, 2, g}, {at + 4, 2, b}};
}

std::vector<Field> Join(std::initializer_list<std::vector<Field>> parts)
{
    std::vector<Field> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The record type is deduced from the init function, so Defaults(InitHTMLOptions) gives an
// HTMLOptions. InitXMLOptions and InitWinPos take a second argument and are called directly
// instead.
template <typename R>
R Defaults(void (*init)(R&))
{
    R r;
    init(r);
    return r;
}

XMLOptions XMLDefaults()
{
    // Eleven different names, name0 to name10, so that two exchanged fields cannot go unnoticed.
    std::vector<Str255> names;
    for (int i = 0; i < 11; ++i)
        names.emplace_back("name" + std::to_string(i));
    XMLOptions r;
    InitXMLOptions(r, names);
    return r;
}

} // namespace

TEST(PrefRecords, DefaultsSitAtTheirOffsets)
{
    constexpr UInt16 W = 65535;
    // The title in bytes 0 to 63 is not listed, which demands that it is empty and its unused room
    // zero.
    ExpectImage(Defaults(InitHTMLOptions).Store(),
                Join({{{64, 1, 2}, {65, 1, 1}}, Color(66, W, W, W), Color(72, 0, 0, 0),
                      Color(78, 0, 0, W), Color(84, W, 0, W),
                      {{90, 1, 5}, {91, 1, 5}, {92, 2, 128}, {94, 2, 96}, {96, 1, 3}, {97, 1, 1},
                       {98, 1, 1}, {99, 1, 1}, {100, 1, 0}, {101, 1, 0}, {102, 1, 1}}}));
    ExpectImage(Defaults(InitJPEGOptions).Store(),
                Join({Color(64, W, W, W), Color(70, W, W, W), Color(76, 0, 0, 0), Color(82, 0, 0, 0),
                      {{88, 2, 640}, {90, 2, 480}, {92, 2, 128}, {94, 2, 96}, {96, 1, 3}, {97, 1, 1},
                       {98, 1, 1}, {99, 1, 0}, {100, 1, 0}}}));
    // These fields follow each other without a gap from byte 0 to 25. The codec type is compared
    // as one number, so its first letter must stand at offset 12.
    ExpectImage(Defaults(InitMovieOptions).Store(),
                {{0, 1, 1}, {1, 1, 2}, {2, 1, 1}, {3, 1, 1}, {4, 1, 24}, {5, 1, 0}, {6, 2, 0},
                 {8, 2, 300}, {10, 2, 200}, {12, 4, 'rpza'}, {16, 4, 0}, {20, 2, 16}, {22, 4, 512}});
    ExpectImage(Defaults(InitHandoutOptions).Store(),
                {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 0}, {6, 1, 1}, {7, 1, 1}});
    ExpectImage(Defaults(InitEncapOptions).Store(), {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 0}});
    // Bytes 0 to 3 and everything from 22 on are unlisted and must be zero, so the flags there
    // start out off.
    ExpectImage(Defaults(InitPrefs).Store(),
                Join({Color(4, 19635, 33915, 65025), Color(10, 62220, 19380, 23715),
                      Color(16, 18870, 20145, 61455)}));
    // The four 16-bit sides of the rectangle fill bytes 0 to 7 and are zero; only the visible flag
    // at 8 is set.
    WinPosRec pos;
    InitWinPos(pos, true);
    ExpectImage(pos.Store(), {{8, 1, 1}});
}

TEST(PrefRecords, XMLNamesComeFromTheStringListInFieldOrder)
{
    const auto bytes = XMLDefaults().Store();
    // The first two names take 64 bytes each and the other nine 32 each, so the last one starts at
    // 384 and ends at 415.
    const std::size_t offsets[] = {0, 64, 128, 160, 192, 224, 256, 288, 320, 352, 384};
    for (int i = 0; i < 11; ++i) {
        const std::string name = "name" + std::to_string(i);
        // Each name is a length byte followed by its text. The length is asserted first, because
        // the next check reads that many bytes.
        ASSERT_EQ(bytes[offsets[i]], name.size()) << i;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[offsets[i] + 1]), name.size()), name);
    }

    // With no names to take, the fields stay empty; nothing is read past the end of the list.
    XMLOptions empty;
    InitXMLOptions(empty, {});
    EXPECT_EQ(empty, XMLOptions{});
    for (UInt8 b : empty.Store())
        EXPECT_EQ(b, 0);
}

TEST(PrefRecords, LongXMLNamesAreCutToTheirFieldOnACharacterBoundary)
{
    // Each é is two bytes in UTF-8, so the name is 30 + 4 = 34 bytes long. The cut for a 31-byte
    // field would fall after the first byte of an é and therefore moves back to 30.
    std::vector<Str255> names(11, Str255(std::string(30, 'a') + "\xC3\xA9\xC3\xA9"));
    XMLOptions r;
    InitXMLOptions(r, names);
    EXPECT_EQ(r.rootName.Length(), 34u);           // fits its 63 bytes
    EXPECT_EQ(r.slideName.Bytes(), std::string(30, 'a')); // 31 bytes would split the é
}

TEST(PrefRecords, RecordsRoundTripThroughTheirStoredImage)
{
    // The changed numbers are within range and differ from the defaults. If Load refused one, the
    // default would take its place and the comparison would fail.
    HTMLOptions html = Defaults(InitHTMLOptions);
    html.title = "My pictures";
    html.extension = 1;
    html.browser = 2;
    html.rows = 3;
    html.columns = 7;
    html.thumbWidth = 200;
    html.quality = 5;
    html.showSize = true;
    html.backColor = {1, 2, 3};
    EXPECT_EQ(HTMLOptions::Load(html.Store(), Defaults(InitHTMLOptions)), html);

    MovieOptions movie = Defaults(InitMovieOptions);
    movie.sizeMode = 2;
    movie.fitMode = 3;
    // Zero is a good length for a transition, though not for a slide.
    movie.transSeconds = 0;
    movie.framesPerSecond = 30;
    movie.spatial = {'jpeg', 7, 32, 0x400};
    EXPECT_EQ(MovieOptions::Load(movie.Store(), Defaults(InitMovieOptions)), movie);

    EncapOptions encap = Defaults(InitEncapOptions);
    encap.player = 1;
    encap.reserved[35] = 0xAB; // kept as read
    EXPECT_EQ(EncapOptions::Load(encap.Store(), Defaults(InitEncapOptions)), encap);

    MiscPrefRec misc = Defaults(InitPrefs);
    misc.loopShow = true;
    misc.keepDrawing = true;
    // Reserved bytes take part in the comparison too, so they must come back as they were stored.
    misc.reserved25 = 9;
    misc.reserved28[0] = 0xFF;
    EXPECT_EQ(MiscPrefRec::Load(misc.Store(), Defaults(InitPrefs)), misc);

    HandoutOptions hand = Defaults(InitHandoutOptions);
    hand.layout = 3;
    // 20 rows is the top of the range and 0 columns is accepted; 21 and -1 are refused further
    // down.
    hand.rows = 20;
    hand.columns = 0;
    hand.backColor = false;
    EXPECT_EQ(HandoutOptions::Load(hand.Store(), Defaults(InitHandoutOptions)), hand);

    JPEGOptions jpeg = Defaults(InitJPEGOptions);
    jpeg.sheetWidth = 1024;
    jpeg.quality = 1;
    EXPECT_EQ(JPEGOptions::Load(jpeg.Store(), Defaults(InitJPEGOptions)), jpeg);

    XMLOptions xml = XMLDefaults();
    xml.description = "notes";
    EXPECT_EQ(XMLOptions::Load(xml.Store(), XMLDefaults()), xml);

    WinPosRec pos{{40, 50, 300, 250}, true, {1, 2, 3}};
    EXPECT_EQ(WinPosRec::Load(pos.Store(), WinPosRec{}), pos);
}

namespace {

// Loads the defaults' stored image with some bytes replaced.
template <typename R>
std::function<bool(std::size_t, std::vector<UInt8>)> DefaultsWithBadBytes(R defaults)
{
    // The defaults are captured by value, so the checker outlives the argument it was made from.
    // Each call damages a fresh image, which lets one checker serve many cases. Comparing the
    // whole record shows that the bad field was reset and also that no neighbour changed. The
    // replaced bytes must fit inside the image.
    return [defaults](std::size_t at, std::vector<UInt8> bad) {
        auto bytes = defaults.Store();
        std::copy(bad.begin(), bad.end(), bytes.begin() + at);
        return R::Load(bytes, defaults) == defaults;
    };
}

// Loads an image of the given size.
template <typename R>
std::function<bool(std::size_t)> DefaultsFromSize(R defaults)
{
    return [defaults](std::size_t size) {
        // Filled with ones and not zeros: 1 is a good value for many fields, so a loader that read
        // them despite the wrong size would give a record unlike the defaults.
        const std::vector<UInt8> bytes(size, 1);
        return R::Load(bytes, defaults) == defaults;
    };
}

} // namespace

TEST(PrefRecords, AFieldOutsideItsRangeTakesItsDefault)
{
    // One damaged field: the checker of its record, the offset and the bytes to put there, most
    // significant first.
    struct Case {
        const char* what;
        std::function<bool(std::size_t, std::vector<UInt8>)> loadsAsDefaults;
        std::size_t at;
        std::vector<UInt8> bytes;
    };
    const auto html = DefaultsWithBadBytes(Defaults(InitHTMLOptions));
    const auto jpeg = DefaultsWithBadBytes(Defaults(InitJPEGOptions));
    const auto movie = DefaultsWithBadBytes(Defaults(InitMovieOptions));
    const auto hand = DefaultsWithBadBytes(Defaults(InitHandoutOptions));
    const auto encap = DefaultsWithBadBytes(Defaults(InitEncapOptions));
    const auto misc = DefaultsWithBadBytes(Defaults(InitPrefs));
    const auto xml = DefaultsWithBadBytes(XMLDefaults());
    // Many values sit just outside the limit: 61 frames where 60 is kept, 21 rows where 20 is
    // kept, and quality 0x0401 where 0x0400 is the highest. Html quality is no plain range, since
    // 4 is refused while 3 and 5 are good. A byte such as 0xFF in a signed field reads as -1.
    const Case cases[] = {
        {"html title length past its field", html, 0, {64}},
        {"html extension 3", html, 64, {3}},
        {"html browser 0", html, 65, {0}},
        {"html rows 0", html, 90, {0}},
        {"html columns -1", html, 91, {0xFF}},
        {"html thumb width 0", html, 92, {0, 0}},
        {"html thumb height huge", html, 94, {0x7F, 0xFF}},
        {"html quality 4", html, 96, {4}},
        {"html boolean 2", html, 97, {2}},
        {"html boolean 255", html, 102, {255}},
        {"jpeg sheet width negative", jpeg, 88, {0x80, 0x00}},
        {"jpeg sheet height 0", jpeg, 90, {0, 0}},
        {"jpeg quality 0", jpeg, 96, {0}},
        {"jpeg boolean 3", jpeg, 100, {3}},
        {"movie size mode 3", movie, 0, {3}},
        {"movie fit mode 0", movie, 1, {0}},
        {"movie slide seconds 0", movie, 2, {0}},
        {"movie transition seconds negative", movie, 3, {0x80}},
        {"movie frames per second 0", movie, 4, {0}},
        {"movie frames per second 61", movie, 4, {61}},
        {"movie width 0", movie, 8, {0, 0}},
        {"movie height huge", movie, 10, {0x7F, 0xFF}},
        {"movie codec type 0", movie, 12, {0, 0, 0, 0}},
        {"movie depth 17", movie, 20, {0, 17}},
        {"movie quality past lossless", movie, 22, {0, 0, 4, 1}},
        {"handout layout 4", hand, 0, {4}},
        {"handout rows 21", hand, 1, {21}},
        {"handout columns -1", hand, 2, {0xFF}},
        {"handout order 3", hand, 3, {3}},
        {"handout note lines 2", hand, 4, {2}},
        {"encap boolean 2", encap, 1, {2}},
        {"encap player 2", encap, 3, {2}},
        {"misc boolean 5", misc, 0, {5}},
        {"misc random 2", misc, 22, {2}},
        {"misc keep drawing 2", misc, 24, {2}},
        {"xml root name length past its field", xml, 0, {64}},
        {"xml Str31 length past its field", xml, 160, {32}},
        {"xml last name damaged", xml, 384, {255}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.loadsAsDefaults(c.at, c.bytes)) << c.what;
    // A good value that is not the default is kept.
    EXPECT_FALSE(html(90, {3}));
    // 60 is the highest frame rate, so together with the 61 above it pins the limit from both
    // sides.
    EXPECT_FALSE(movie(4, {60}));
}

TEST(PrefRecords, AnImageOfAnotherSizeGivesTheDefaults)
{
    // 103 and 105 lie on either side of 104: a longer image is refused just like a shorter one,
    // not read up to its known length.
    EXPECT_TRUE(DefaultsFromSize(Defaults(InitHTMLOptions))(103));
    EXPECT_TRUE(DefaultsFromSize(Defaults(InitHTMLOptions))(105));
    // An empty image must be turned down before its first byte is read.
    EXPECT_TRUE(DefaultsFromSize(Defaults(InitJPEGOptions))(0));
    EXPECT_TRUE(DefaultsFromSize(Defaults(InitMovieOptions))(25));
    EXPECT_TRUE(DefaultsFromSize(Defaults(InitHandoutOptions))(57));
    EXPECT_TRUE(DefaultsFromSize(Defaults(InitEncapOptions))(4));
    EXPECT_TRUE(DefaultsFromSize(Defaults(InitPrefs))(59));
    EXPECT_TRUE(DefaultsFromSize(XMLDefaults())(415));
    WinPosRec visible;
    InitWinPos(visible, true);
    // The rectangle takes 8 bytes, the flag 1 and the pad 3, which makes 12; 11 and 13 are both
    // refused.
    EXPECT_TRUE(DefaultsFromSize(visible)(11));
    EXPECT_TRUE(DefaultsFromSize(visible)(13));
}

TEST(PrefRecords, HandoutBackgroundAndMasterBytesOtherThanZeroOrOneReadAsOn)
{
    HandoutOptions defaults = Defaults(InitHandoutOptions);
    auto bytes = defaults.Store();
    // Elsewhere a flag of 2 falls back to its default. These two bytes count as on for anything
    // but zero, so the defaults have no say in them.
    bytes[6] = 2;
    bytes[7] = 255;
    HandoutOptions r = HandoutOptions::Load(bytes, defaults);
    EXPECT_TRUE(r.backColor);
    EXPECT_TRUE(r.masterSlide);

    // Even when the defaults given say otherwise.
    defaults.backColor = defaults.masterSlide = false;
    r = HandoutOptions::Load(bytes, defaults);
    EXPECT_TRUE(r.backColor);
    EXPECT_TRUE(r.masterSlide);

    bytes[6] = bytes[7] = 0;
    r = HandoutOptions::Load(bytes, Defaults(InitHandoutOptions));
    EXPECT_FALSE(r.backColor);
    EXPECT_FALSE(r.masterSlide);
}

TEST(PrefRecords, PalettePositionChecksItsRectangleAndVisibility)
{
    WinPosRec defaults;
    InitWinPos(defaults, true);
    // The top, 300, lies below the bottom, 40, so the rectangle is dropped and an empty one is
    // left. The visible flag is judged separately: its stored false is kept although the defaults
    // say true.
    WinPosRec turned{{300, 50, 40, 250}, false, {}};
    WinPosRec r = WinPosRec::Load(turned.Store(), defaults);
    EXPECT_EQ(r.bounds, Rect{});
    EXPECT_FALSE(r.visible);

    auto bytes = WinPosRec{{1, 2, 3, 4}, true, {}}.Store();
    // A visible byte of 7 does not count as on, unlike the handout flags, and the good rectangle
    // beside it survives.
    bytes[8] = 7;
    r = WinPosRec::Load(bytes, WinPosRec{});
    EXPECT_EQ(r.bounds, (Rect{1, 2, 3, 4}));
    EXPECT_FALSE(r.visible);
}

TEST(PrefRecords, RecentSetStoresItsSpecAndNoAlias)
{
    MyRecentSets entry;
    entry.spec.vRefNum = -100;
    entry.spec.parID = 0x01020304;
    entry.spec.name = "Holiday.sls";
    entry.slideCount = 42;
    // The entry takes over the handle, so the test does not dispose of it.
    entry.AdoptAlias(NewHandle(16));
    ASSERT_NE(entry.GetAlias(), nullptr);

    const auto bytes = entry.Store();
    // -100 as a signed 16-bit number is 0xFF9C. The folder ID follows at 2 to 5, the name's length
    // at 6 and the slide count at 70 and 71.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0x9C);
    EXPECT_EQ(bytes[2], 0x01);
    EXPECT_EQ(bytes[5], 0x04);
    EXPECT_EQ(bytes[6], 11);
    EXPECT_EQ(bytes[70], 0);
    EXPECT_EQ(bytes[71], 42);
    // The place of the alias is written as zero: a handle is a memory address and would mean
    // nothing when read back.
    for (std::size_t i = 74; i < 78; ++i)
        EXPECT_EQ(bytes[i], 0);

    const auto back = MyRecentSets::Load(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->spec, entry.spec);
    EXPECT_EQ(back->slideCount, 42);
    EXPECT_FALSE(back->alias.has_value());

    // A copy owns a copy of the alias.
    MyRecentSets copy = entry;
    // Different handles of equal size show that the contents were duplicated and not shared
    // between the two entries.
    EXPECT_NE(copy.GetAlias(), entry.GetAlias());
    EXPECT_EQ(GetHandleSize(copy.GetAlias()), 16);
}

TEST(PrefRecords, DamagedRecentSetIsRefused)
{
    MyRecentSets entry;
    entry.spec.name = "a";
    auto bytes = entry.Store();
    // The longest name is 63 bytes. A length of 64 refuses the whole entry, since there are no
    // defaults to fall back on here.
    bytes[6] = 64;
    EXPECT_FALSE(MyRecentSets::Load(bytes).has_value());
    EXPECT_FALSE(MyRecentSets::Load(std::span(bytes).first(89)).has_value());

    // The length is made good again, so the slide count is the only damage left. With 0x80 in its
    // high byte it reads as -32768, which becomes 0 while the entry itself is kept.
    bytes[6] = 1;
    bytes[70] = 0x80; // negative slide count
    const auto r = MyRecentSets::Load(bytes);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->slideCount, 0);
}
