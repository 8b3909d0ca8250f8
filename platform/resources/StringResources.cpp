/*
 * Looks a text up along the resource chain and copies it out, leaving an empty string when it is
 * missing.
 */
#include "resources/StringResources.h"

#include "resources/Resources.h"
#include "toolbox/ByteOrder.h"

namespace {

// The length-prefixed string at offset, clamped to the bytes that are there; empty past the end.
Str255 PStringAt(const std::vector<UInt8>& bytes, std::size_t offset)
{
    Str255 text;
    if (offset < bytes.size())
        text.AssignStored(bytes.data() + offset, bytes.size() - offset);
    return text;
}

} // namespace

void GetIndString(Str255& text, SInt16 listID, SInt16 index)
{
    text = Str255();
    Handle list = GetResource('STR#', listID);
    if (!list || list->bytes.size() < 2 || index < 1 || index > LoadU16(list->bytes.data()))
        return;
    const std::vector<UInt8>& bytes = list->bytes;
    std::size_t offset = 2;
    // Each step skips a length byte and its text: after a first string of 2 bytes, index 2 starts
    // at 2 + 1 + 2 = 5. A length running past the end stops the walk, and PStringAt then gives an
    // empty string.
    for (SInt16 i = 1; i < index && offset < bytes.size(); ++i)
        offset += 1 + bytes[offset];
    text = PStringAt(bytes, offset);
}

std::string IndText(SInt16 listID, SInt16 index)
{
    Str255 text;
    GetIndString(text, listID, index);
    return text.ToString();
}

void GetString(Str255& text, SInt16 id)
{
    Handle h = GetResource('STR ', id);
    text = h ? PStringAt(h->bytes, 0) : Str255();
}
