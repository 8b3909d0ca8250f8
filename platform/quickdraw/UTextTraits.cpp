/*
 * Turns a stored text-traits record into the port's font, size, face, mode and colour. A missing
 * resource or a failed parse becomes a default-constructed record, so the functions that take an
 * ID have no error path. An empty font name selects the system font.
 */
#include "quickdraw/UTextTraits.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDInternal.h"
#include "quickdraw/QtBridge.h"
#include "quickdraw/QDText.h"
#include "resources/Resources.h"
#include "toolbox/ByteOrder.h"

#include <algorithm>

std::optional<TextTraitsRecord> UTextTraits::Parse(const UInt8* data, std::size_t size)
{
    constexpr std::size_t kFixedPart = 14;
    // The extra byte is the font name's length: four 16-bit values (8) and the colour (6) make 14,
    // so the shortest record has 15 bytes.
    if (!data || size < kFixedPart + 1)
        return std::nullopt;
    TextTraitsRecord t;
    t.size = LoadS16(data);
    t.style = LoadS16(data + 2);
    t.justification = LoadS16(data + 4);
    t.mode = LoadS16(data + 6);
    t.color = LoadRGB(data + 8);
    t.fontName.AssignStored(data + kFixedPart, size - kFixedPart);
    return t;
}

void UTextTraits::SetPortTextTraits(const TextTraitsRecord& traits)
{
    TextFont(traits.fontName.IsEmpty() ? SInt16(systemFont) : GetFNum(traits.fontName.ToString()));
    TextSize(traits.size);
    TextFace(Style(traits.style));
    TextMode(traits.mode);
    RGBForeColor(&traits.color);
}

namespace {

TextTraitsRecord LoadTextTraits(ResIDT id)
{
    Handle h = GetResource('Txtr', id);
    const auto traits = h ? UTextTraits::Parse(h->bytes.data(), h->bytes.size()) : std::nullopt;
    return traits.value_or(TextTraitsRecord{});
}

} // namespace

SInt16 UTextTraits::SetPortTextTraits(ResIDT id)
{
    const TextTraitsRecord record = LoadTextTraits(id);
    SetPortTextTraits(record);
    return record.justification;
}

// Only font, size and face go into the local port; mode, colour and justification are not part of
// the result.
QFont TextTraitsFont(ResIDT id)
{
    const TextTraitsRecord traits = LoadTextTraits(id);
    GrafPort port(Rect{0, 0, 1, 1});
    port.txFont = traits.fontName.IsEmpty() ? SInt16(systemFont) : GetFNum(traits.fontName.ToString());
    port.txSize = traits.size;
    port.txFace = Style(traits.style);
    return QD::PortFont(port);
}
