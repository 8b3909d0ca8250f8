// The named text styles of the open set, 1-based in display order, and their block of the
// set file. The option palette's text-style list view shows and edits them.
#pragma once

#include "engine/SlideRecords.h"

#include <vector>

class LStream;

class CTextStyleList {
public:
    SInt32 GetCount() const { return static_cast<SInt32>(mStyles.size()); }
    // The style at a 1-based index; false when the index is outside the list.
    Boolean GetStyle(SInt32 index, MyTextStyle& style) const;
    // The first style of that name (case ignored) and true; else the fallback style
    // (no name, Helvetica 24, plain, black) and false.
    Boolean GetTextStyleByName(const Str255& name, MyTextStyle& style) const;
    void Append(const MyTextStyle& style) { mStyles.push_back(style); }
    // Replaces (removes) the style at a 1-based index; nothing happens outside the list.
    void Replace(SInt32 index, const MyTextStyle& style);
    void Remove(SInt32 index);
    void Clear() { mStyles.clear(); }
    // Appends the default styles, 'txst' 128 to 130 of the current resource file; a missing
    // or wrong-sized one is skipped.
    void AddDefaultStyles();

    // The count, then the styles of 112 bytes each, in list order.
    void Save(LStream& stream) const;
    // Appends the styles of the block; a count beyond the bytes left reads what is there.
    void Read(LStream& stream);

private:
    std::vector<MyTextStyle> mStyles;
};
