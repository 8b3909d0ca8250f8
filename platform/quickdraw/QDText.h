// Text in the current port: the port's font (by number), size, face and mode; drawing at the
// pen's position (its baseline), measuring and cutting. Text is UTF-8 (stored Mac Roman text
// is converted) and antialiased. Sizes are pixels (72 dpi points).
#pragma once

#include "quickdraw/QDTypes.h"
#include "toolbox/PString.h"

#include <string>
#include <string_view>

void TextFont(SInt16 font);
void TextSize(SInt16 size);
void TextFace(Style face);
void TextMode(SInt16 mode);

// The number of the installed font family of that name (case ignored); 0 when there is none.
void GetFNum(const Str255& name, SInt16* familyID);
SInt16 GetFNum(std::string_view name);
void GetFontName(SInt16 familyID, Str255& name);

void DrawString(const Str255& text);
void DrawText(const void* textBuf, SInt16 firstByte, SInt16 byteCount);
void DrawChar(char ch);
// UTF-8 text of any length.
void DrawUTF8(std::string_view text);

SInt16 StringWidth(const Str255& text);
SInt16 TextWidth(const void* textBuf, SInt16 firstByte, SInt16 byteCount);
SInt16 CharWidth(char ch);
SInt16 UTF8Width(std::string_view text);
void GetFontInfo(FontInfo* info);

// Cuts the text to fit width pixels with an ellipsis at its end or middle, never inside a
// character. Returns notTruncated, truncated or truncErr (width below zero).
SInt16 TruncString(SInt16 width, Str255& text, SInt16 truncWhere);
SInt16 TruncateUTF8(SInt16 width, std::string& text, SInt16 truncWhere);
