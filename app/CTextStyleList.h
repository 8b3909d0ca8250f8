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
    void Append(const MyTextStyle& style) { mStyles.push_back(style); }
    void Clear() { mStyles.clear(); }

    // The count, then the styles of 112 bytes each, in list order.
    void Save(LStream& stream) const;
    // Appends the styles of the block; a count beyond the bytes left reads what is there.
    void Read(LStream& stream);

private:
    std::vector<MyTextStyle> mStyles;
};
