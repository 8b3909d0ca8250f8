// Texts from the resource chain: 'STR#' string lists (a big-endian count, then that many
// length-prefixed strings) and single 'STR ' strings. The texts are UTF-8.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <string>

// Item index (1-based) of list listID, searched along the resource chain; an empty string when
// the list or the item is missing. A damaged list gives what its bytes hold, never more.
void GetIndString(Str255& text, SInt16 listID, SInt16 index);
// The same item as UTF-8 text.
std::string IndText(SInt16 listID, SInt16 index);
// The 'STR ' resource id; an empty string when missing.
void GetString(Str255& text, SInt16 id);
