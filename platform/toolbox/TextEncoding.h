// The system script is UTF-8. Stored strings that are not valid UTF-8 come from the original
// program and are read as Mac Roman. Cuts to a field's size never split a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace TextEncoding {

bool IsValidUTF8(std::string_view bytes);
std::string MacRomanToUTF8(std::string_view bytes);
// Bytes as stored in a file or a field, turned into UTF-8 text for display and for paths.
std::string StoredToUTF8(std::string_view bytes);
// Longest prefix of the text that fits in maxBytes without splitting a UTF-8 character.
std::size_t CutLength(std::string_view text, std::size_t maxBytes);
// Compares ignoring case with Unicode case folding: negative, 0 or positive.
int CompareIgnoringCase(std::string_view a, std::string_view b);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

} // namespace TextEncoding
