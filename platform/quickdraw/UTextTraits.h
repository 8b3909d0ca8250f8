// Text traits ('Txtr' resources): size, face, justification, mode, colour and font name,
// applied to the current port in one call.
#pragma once

#include "quickdraw/QDTypes.h"
#include "toolbox/PString.h"

#include <cstddef>
#include <optional>

struct TextTraitsRecord {
    SInt16 size = 12;
    SInt16 style = normal;
    SInt16 justification = teFlushDefault;
    SInt16 mode = srcOr;
    RGBColor color{};
    Str255 fontName;
};

class UTextTraits {
public:
    // Applies the 'Txtr' resource of that ID; the system font at 12 points, black, when it is
    // missing or damaged. Returns the justification.
    static SInt16 SetPortTextTraits(ResIDT id);
    static void SetPortTextTraits(const TextTraitsRecord& traits);
    // Reads the stored form: size, style, justification, mode (s16 each), colour (3 x u16),
    // font name (length-prefixed); nullopt when it is too short.
    static std::optional<TextTraitsRecord> Parse(const UInt8* data, std::size_t size);
};
