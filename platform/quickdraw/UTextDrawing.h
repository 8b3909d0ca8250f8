// Text in a box: word-wrapped and justified, or one line cut to the box's width. Lines break
// at carriage returns (and line feeds) and at word boundaries; a word wider than the box is
// broken between characters. Drawing is clipped to the box.
#pragma once

#include "quickdraw/QDTypes.h"
#include "toolbox/PString.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

class UTextDrawing {
public:
    // Draws text (stored bytes: UTF-8, or Mac Roman when not valid UTF-8) into the box with
    // the current port's text state; firstLineLeading puts the font's leading above line 1.
    static void DrawWithJustification(const char* text, SInt32 length, const Rect& box,
                                      SInt16 justification, bool firstLineLeading = true);
    // One line at the box's top (baseline = top + ascent, + leading when asked), cut with an
    // ellipsis to the box's width.
    static void DrawTruncatedWithJust(const Str255& text, const Rect& box, SInt16 justification,
                                      bool firstLineLeading = true, SInt16 truncWhere = truncEnd);
    // The lines that DrawWithJustification draws for a box of that width (UTF-8); the first
    // maxLines of them, when the box has room for no more.
    static std::vector<std::string> WrapLines(const std::string& utf8, SInt16 width,
                                              std::size_t maxLines = std::numeric_limits<std::size_t>::max());
};
