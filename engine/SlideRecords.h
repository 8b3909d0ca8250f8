// The fixed-size records that a slide and a set store: transition parameters, entries of the
// transition list, the text layer with its parts, Chromatone settings, named text styles, the
// flip/rotate state, link areas and the score. Each record is written and read field by field
// at its stored offsets (big-endian); run-time pointers never reach the stored image.
#pragma once

#include "quickdraw/Picture.h"
#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <array>
#include <cstddef>
#include <string>

// Effect types of a transition.
constexpr OSType kEffectDissolve = 'dslv';
constexpr OSType kEffectSlide = 'slid';
constexpr OSType kEffectExplode = 'xplo';
constexpr OSType kEffectImplode = 'mplo';
constexpr OSType kEffectSMPTE = 'smpt';
constexpr OSType kEffectSMPTE2 = 'smp2';
constexpr OSType kEffectSMPTE3 = 'smp3';
constexpr OSType kEffectSMPTE4 = 'smp4';
constexpr OSType kEffectZoom = 'zoom';
constexpr OSType kEffectHSLBalance = 'hslb';
constexpr OSType kEffectBrightness = 'brco';
constexpr OSType kEffectPlugIn = 'cvtp';
constexpr OSType kEffectRandom = '?\?\?\?';
constexpr OSType kEffectNone = 'xxxx';

bool IsSMPTEEffect(OSType type);

// The parameters of one slide's transition; also its record in the set file.
struct MyEffectParamsRec {
    static constexpr std::size_t kStoredSize = 40;

    OSType type = 0;
    OSType randomPick = 0;     // the effect drawn for the current run of a random transition
    Fixed percentStart = 0;
    Fixed percentEnd = 0;
    SInt32 p1 = 0;             // 'cvtp': the plug-in ID
    SInt32 p2 = 0;             // 'cvtp': always 0 here; the transition keeps its plug-in instance
    SInt32 p3 = 0;             // 'cvtp': byte size of the option data
    SInt32 p4 = 0;
    RGBColor borderColor;
    UInt8 softEdge = 0;

    // p2 of a plug-in transition is written and read as 0: it has no meaning outside memory.
    void Store(UInt8* out40) const;
    static MyEffectParamsRec Load(const UInt8* in40);
    friend bool operator==(const MyEffectParamsRec&, const MyEffectParamsRec&) = default;
};

// One entry of the list of available transitions: a built-in effect or a loaded plug-in.
struct ImageTransData {
    // A record of the built-in transition table: name, type, icon, then the entry's words.
    static constexpr std::size_t kTableRecordSize = 88;
    static constexpr std::size_t kFirstWord = 40;
    static constexpr std::size_t kWordCount = 10;

    OSType type = 0;
    Str31 name;
    SInt16 iconID = 0;
    // The entry's words at offsets 40 to 76: percentages and effect parameters of a built-in
    // effect; for a plug-in only word 40 (its ID) is used.
    std::array<SInt32, kWordCount> words{};
    RGBColor color;
    // A plug-in's list icon, owned by the plug-in host.
    PicHandle plugInIcon = nullptr;
    // A plug-in's default option data, owned by the entry (so by the list that holds it).
    UniqueHandle defaultOptionData;

    // The word at an offset of the entry's layout (40, 44 ... 76).
    SInt32 Word(std::size_t offset) const { return words[(offset - kFirstWord) / 4]; }
    static ImageTransData LoadTableRecord(const UInt8* in88);
};

// Heading or subheading of a text layer.
struct TextStyleHead {
    static constexpr std::size_t kStoredSize = 108;

    UInt8 enabled = 0;
    UInt8 ownStyle = 0;
    SInt16 reserved2 = 0;      // copied along with the part
    Str31 styleName;
    SInt16 position = 0;       // 0..8 on a 3 x 3 grid, row by row
    SInt16 hOffset = 0;
    SInt16 vOffset = 0;
    SInt16 reserved42 = 0;     // copied along with the part
    Str63 text;                // lines separated by CR

    void Store(UInt8* out108) const;
    static TextStyleHead Load(const UInt8* in108);
    friend bool operator==(const TextStyleHead&, const TextStyleHead&) = default;
};
using TextStyleSubhead = TextStyleHead;

// The body part of a text layer (its text is kept by the layer record).
struct TextStyleBody {
    static constexpr std::size_t kStoredSize = 48;
    static constexpr UInt8 kDefaultBullet = 0xA5;

    UInt8 enabled = 0;
    UInt8 bulletsOff = 0;
    UInt8 bulletChar = kDefaultBullet;
    UInt8 ownStyle = 0;
    Str31 styleName;
    SInt16 position = 0;
    SInt16 hOffset = 0;
    SInt16 vOffset = 0;

    // The body length at 42 is the caller's; the body pointer at 44 is stored as 0.
    void Store(UInt8* out48, SInt16 bodyLength) const;
    static TextStyleBody Load(const UInt8* in48);
    friend bool operator==(const TextStyleBody&, const TextStyleBody&) = default;
};

// Heading, subheading and body of a slide's text layer, with the body text it owns.
struct TextLayerRec {
    static constexpr std::size_t kStoredSize = 280;
    static constexpr std::size_t kMaxBodyLength = 2048;

    std::array<UInt8, 16> reserved{};
    TextStyleHead head;
    TextStyleSubhead subhead;
    TextStyleBody body;
    std::string bodyText;      // bytes as stored, lines separated by CR; at most kMaxBodyLength

    bool AnyPartEnabled() const { return head.enabled || subhead.enabled || body.enabled; }
    // Cuts the body text to kMaxBodyLength without splitting a character.
    void SetBodyText(std::string text);

    // Writes the 280-byte record; the body text follows it in the file.
    void Store(UInt8* out280) const;
    // Reads the record without its body text; StoredBodyLength tells how many bytes follow.
    static TextLayerRec Load(const UInt8* in280);
    static SInt16 StoredBodyLength(const UInt8* in280);
    friend bool operator==(const TextLayerRec&, const TextLayerRec&) = default;
};

// A slide's settings of the Chromatone player (note: blue before green).
struct ChromatoneSet {
    static constexpr std::size_t kStoredSize = 28;

    SInt32 redInstrument = 0;
    SInt32 blueInstrument = 0;
    SInt32 greenInstrument = 0;
    SInt32 sensitivity = 0;
    SInt32 tolerance = 0;
    SInt32 key = 0;
    SInt32 scale = 0;

    void Store(UInt8* out28) const;
    static ChromatoneSet Load(const UInt8* in28);
    friend bool operator==(const ChromatoneSet&, const ChromatoneSet&) = default;
};

// A named text style of the set.
struct MyTextStyle {
    static constexpr std::size_t kStoredSize = 112;

    Str31 name;
    Str63 fontName;
    SInt16 size = 0;
    UInt16 face = 0;
    SInt32 reserved = 0;
    RGBColor color;

    void Store(UInt8* out112) const;
    static MyTextStyle Load(const UInt8* in112);
    friend bool operator==(const MyTextStyle&, const MyTextStyle&) = default;
};

// Flip and rotate state of a slide's picture.
struct TransStatus {
    static constexpr std::size_t kStoredSize = 4;

    UInt8 flipHorizontal = 0;
    UInt8 flipVertical = 0;
    SInt8 rotation = 0;        // quarter turns clockwise, -3..3
    UInt8 reserved = 0;        // copied, never interpreted

    void Store(UInt8* out4) const;
    static TransStatus Load(const UInt8* in4);
    friend bool operator==(const TransStatus&, const TransStatus&) = default;
};

// Link kinds, shapes and the show commands of a command link.
enum : SInt16 { kLinkKindCommand = 1, kLinkKindFile = 2, kLinkKindSlide = 3 };
enum : SInt16 { kLinkShapeRect = 1, kLinkShapeOval = 2 };
constexpr OSType kLinkFirstSlide = 'lcFS';
constexpr OSType kLinkLastSlide = 'lcLS';
constexpr OSType kLinkNextSlide = 'lcNS';
constexpr OSType kLinkPrevSlide = 'lcPS';
constexpr OSType kLinkBackSlide = 'lcBS';
constexpr OSType kLinkQuit = 'lcQT';
constexpr OSType kLinkReplayAudio = 'lcRA';

// One clickable area of a slide, in picture coordinates.
struct ImageLinkRec {
    static constexpr std::size_t kStoredSize = 292;
    static constexpr std::size_t kTargetSize = 256;

    UInt32 recordSize = kStoredSize;
    SInt16 kind = kLinkKindSlide;
    UInt16 reserved6 = 0;
    std::array<UInt8, kTargetSize> target{};   // as stored; read through the accessors below
    SInt16 shape = kLinkShapeRect;
    SInt16 reserved266 = 0;
    Rect area;
    std::array<UInt8, 16> reserved276{};

    OSType GetTargetCommand() const;
    void SetTargetCommand(OSType command);
    Str255 GetTargetFileName() const;
    void SetTargetFileName(const Str255& name);
    SInt16 GetTargetSlide() const;
    void SetTargetSlide(SInt16 slide);

    void Store(UInt8* out292) const;
    static ImageLinkRec Load(const UInt8* in292);
    friend bool operator==(const ImageLinkRec&, const ImageLinkRec&) = default;
};

// A slide's score: the scored flag and the five criteria.
struct ScoreRec {
    static constexpr std::size_t kStoredSize = 16;
    static constexpr std::size_t kCriteria = 5;

    UInt8 scored = 0;
    std::array<UInt8, 3> reserved1{};
    std::array<SInt8, kCriteria> scores{};
    std::array<UInt8, 7> reserved9{};

    SInt32 Total() const;
    void Store(UInt8* out16) const;
    static ScoreRec Load(const UInt8* in16);
    friend bool operator==(const ScoreRec&, const ScoreRec&) = default;
};
