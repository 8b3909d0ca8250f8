// The records kept in the preferences file: the option records of the exports, of handout
// printing and of the player copy, the general preferences, palette positions and recent sets.
// Each record is stored big-endian at fixed offsets. Store() writes the whole stored image
// (pads zero); Load() reads one back field by field and checks every field: a field that
// fails its check, or an image of another size, takes the value of the defaults given.
#pragma once

#include "files/Aliases.h"
#include "files/FSSpec.h"
#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// HTML export.
struct HTMLOptions {
    static constexpr std::size_t kStoredSize = 104;

    Str63 title;                     // 'titl'
    SInt8 extension = 0;             // 'extg': 1 or 2
    SInt8 browser = 0;               // 'brwg': 1 or 2
    RGBColor backColor;              // 'colb'
    RGBColor textColor;              // 'colt'
    RGBColor linkColor;              // 'coll'
    RGBColor visitedColor;           // 'colv'
    SInt8 rows = 0;                  // 'trow': thumbnail rows of an index page
    SInt8 columns = 0;               // 'tcol'
    SInt16 thumbWidth = 0;           // 'pwid'
    SInt16 thumbHeight = 0;          // 'phgt'
    SInt8 quality = 0;               // 'imgq': 1, 2, 3 or 5
    Boolean embedMovies = false;     // 'embq'
    Boolean showInfo = false;        // 'cii '
    Boolean showName = false;        // 'inam'
    Boolean showSize = false;        // 'ifsz'
    Boolean showDimensions = false;  // 'idmn'
    Boolean openInBrowser = false;   // 'lnbw'

    std::array<UInt8, kStoredSize> Store() const;
    static HTMLOptions Load(std::span<const UInt8> stored, const HTMLOptions& defaults);
    friend bool operator==(const HTMLOptions&, const HTMLOptions&) = default;
};

// XML export: the names of the elements and the comment.
struct XMLOptions {
    static constexpr std::size_t kStoredSize = 416;
    static constexpr std::size_t kNameCount = 11;
    // String list of the default names and the item of the first one.
    static constexpr SInt16 kDefaultsListID = 204;
    static constexpr SInt16 kFirstDefaultItem = 11;

    Str63 rootName;      // 'titl'
    Str63 comment;       // 'cmnt'
    Str31 slideName;     // 'medi'
    Str31 fileName;      // 'fnam'
    Str31 fileType;      // 'ftyp'
    Str31 fileSize;      // 'fsze'
    Str31 fileDate;      // 'fdat'
    Str31 width;         // 'iwid'
    Str31 height;        // 'ihgt'
    Str31 caption;       // 'icap'
    Str31 description;   // 'ides'

    std::array<UInt8, kStoredSize> Store() const;
    static XMLOptions Load(std::span<const UInt8> stored, const XMLOptions& defaults);
    friend bool operator==(const XMLOptions&, const XMLOptions&) = default;
};

// JPEG contact sheets.
struct JPEGOptions {
    static constexpr std::size_t kStoredSize = 102;

    std::array<UInt8, 64> reserved{};  // zeroed by the settings dialog
    RGBColor backColor;                // 'colb'
    RGBColor cellColor;                // 'coli'
    RGBColor frameColor;               // 'colf'
    RGBColor textColor;                // 'colt'
    SInt16 sheetWidth = 0;             // 'gwid'
    SInt16 sheetHeight = 0;            // 'ghgt'
    SInt16 thumbWidth = 0;             // 'pwid'
    SInt16 thumbHeight = 0;            // 'phgt'
    SInt8 quality = 0;                 // 'imgq': 1, 2, 3 or 5
    Boolean showInfo = false;          // 'cii '
    Boolean showName = false;          // 'inam'
    Boolean showSize = false;          // 'ifsz'
    Boolean showDimensions = false;    // 'idmn'

    std::array<UInt8, kStoredSize> Store() const;
    static JPEGOptions Load(std::span<const UInt8> stored, const JPEGOptions& defaults);
    friend bool operator==(const JPEGOptions&, const JPEGOptions&) = default;
};

// Movie export.
struct MovieOptions {
    static constexpr std::size_t kStoredSize = 26;

    // Spatial settings of the image-compression dialog, as stored.
    struct Spatial {
        OSType codecType = 0;
        UInt32 codec = 0;
        SInt16 depth = 0;
        UInt32 spatialQuality = 0;
        friend bool operator==(const Spatial&, const Spatial&) = default;
    };

    SInt8 sizeMode = 0;         // 'msgp': 1 the largest slide, 2 width and height below
    SInt8 fitMode = 0;          // 'mfgp': 1, 2 or 3
    SInt8 slideSeconds = 0;     // 'midr'
    SInt8 transSeconds = 0;     // 'mtdr'
    SInt8 framesPerSecond = 0;  // 'mfps'
    Boolean useShowTimings = false;  // 'must'
    SInt16 reserved = 0;        // zeroed by the settings dialog
    SInt16 width = 0;           // 'mswi'
    SInt16 height = 0;          // 'mshi'
    Spatial spatial;            // 'mcad'

    std::array<UInt8, kStoredSize> Store() const;
    static MovieOptions Load(std::span<const UInt8> stored, const MovieOptions& defaults);
    friend bool operator==(const MovieOptions&, const MovieOptions&) = default;
};

// Handout printing.
struct HandoutOptions {
    static constexpr std::size_t kStoredSize = 56;
    // Rows and columns that the settings dialog accepts.
    static constexpr SInt8 kMaxRowsOrColumns = 20;

    SInt8 layout = 0;            // 'hdlg': 1, 2 or 3
    SInt8 rows = 0;              // 'hdrw'
    SInt8 columns = 0;           // 'hdcl'
    SInt8 order = 0;             // 'hdog': 1 across, 2 down
    Boolean noteLines = false;   // 'hdnt'
    Boolean fileInfo = false;    // 'hdfi'
    Boolean backColor = false;   // 'hdbc'
    Boolean masterSlide = false; // 'hdms'
    std::array<UInt8, 48> reserved{};  // zeroed by the settings dialog

    std::array<UInt8, kStoredSize> Store() const;
    static HandoutOptions Load(std::span<const UInt8> stored, const HandoutOptions& defaults);
    friend bool operator==(const HandoutOptions&, const HandoutOptions&) = default;
};

// Player copy.
struct EncapOptions {
    static constexpr std::size_t kStoredSize = 40;

    Boolean copyMovies = false;   // 'clmv'
    Boolean copyAudio = false;    // 'clad'
    Boolean copyPlugIns = false;  // 'clpg'
    SInt8 player = 0;             // 'osgp': 0 the classic player, 1 the Mac OS X one
    std::array<UInt8, 36> reserved{};  // kept as read

    std::array<UInt8, kStoredSize> Store() const;
    static EncapOptions Load(std::span<const UInt8> stored, const EncapOptions& defaults);
    friend bool operator==(const EncapOptions&, const EncapOptions&) = default;
};

// The three link colours of the slide canvas, also restored by the links panel's 'lcFT'.
constexpr RGBColor kDefaultLinkColor{19635, 33915, 65025};         // color_LightBlue
constexpr RGBColor kDefaultCurrentLinkColor{62220, 19380, 23715};  // color_LightRed
constexpr RGBColor kDefaultLinkHandleColor{18870, 20145, 61455};   // color_MedBlue

// General preferences; the player copy stores the same bytes.
struct MiscPrefRec {
    static constexpr std::size_t kStoredSize = 60;

    Boolean startShowOnOpen = false;   // 0 'imss'
    Boolean loopShow = false;          // 1 'loop'
    Boolean savePreview = false;       // 2 'svpr': write the preview cache
    Boolean showSlideNumber = false;   // 3 'shin'
    RGBColor linkColor;                // 4 'lcLI'
    RGBColor currentLinkColor;         // 10 'lcCI'
    RGBColor handleColor;              // 16 'lcHD'
    Boolean randomOrder = false;       // 22 'rand'
    Boolean showController = false;    // 23 'shpl'
    Boolean keepDrawing = false;       // 24 the Telestrator drawing stays on screen
    UInt8 reserved25 = 0;              // kept as read
    std::array<UInt8, 32> reserved28{};  // kept as read

    std::array<UInt8, kStoredSize> Store() const;
    static MiscPrefRec Load(std::span<const UInt8> stored, const MiscPrefRec& defaults);
    friend bool operator==(const MiscPrefRec&, const MiscPrefRec&) = default;
};

// A palette's saved position (global coordinates) and visibility. An empty rectangle means
// that no position was saved.
struct WinPosRec {
    static constexpr std::size_t kStoredSize = 12;

    Rect bounds;
    Boolean visible = false;
    std::array<UInt8, 3> extra{};  // kept as given

    std::array<UInt8, kStoredSize> Store() const;
    static WinPosRec Load(std::span<const UInt8> stored, const WinPosRec& defaults);
    friend bool operator==(const WinPosRec&, const WinPosRec&) = default;
};

// One recently used set. In memory the entry owns its alias (a copy of the entry copies it);
// in the stored image the alias field is 0 and the alias is a resource of its own.
struct MyRecentSets {
    static constexpr std::size_t kStoredSize = 90;

    FSSpec spec;                        // 0: the set file
    SInt16 slideCount = 0;              // 70: slides when it was saved
    SInt16 reserved72 = 0;
    std::optional<HandleBlock> alias;   // 74: stored as 0
    std::array<UInt8, 12> reserved78{};

    // The alias for the alias calls, nullptr when the entry has none.
    AliasHandle GetAlias() { return alias ? &*alias : nullptr; }
    // Takes over a handle from NewAlias (or a detached resource) and disposes of it.
    void AdoptAlias(AliasHandle handle);

    std::array<UInt8, kStoredSize> Store() const;
    // None when the size differs or the stored name overruns its field; the alias stays empty.
    static std::optional<MyRecentSets> Load(std::span<const UInt8> stored);
};

// Default makers: zero the record, then give it its defaults.
void InitHTMLOptions(HTMLOptions& rec);
// The names are the items of string list 204 from item 11 on; a missing one stays empty.
void InitXMLOptions(XMLOptions& rec, std::span<const Str255> names);
// The same with the names of string list 204 in the current resource chain.
void InitXMLOptions(XMLOptions& rec);
void InitJPEGOptions(JPEGOptions& rec);
void InitMovieOptions(MovieOptions& rec);
void InitHandoutOptions(HandoutOptions& rec);
void InitEncapOptions(EncapOptions& rec);
void InitPrefs(MiscPrefRec& rec);
// No saved position; visible as given.
void InitWinPos(WinPosRec& rec, Boolean visible);
