// Text as the web-page and XML exports write it: pieces joined with quotes, spaces and line
// ends, texts from the user or from file names escaped so that they stay text, file names in
// links percent-encoded, and names of XML elements checked.
#pragma once

#include "streams/LStream.h"
#include "toolbox/MacTypes.h"

#include <string>
#include <string_view>

class CMarkupText {
public:
    // Flags of a written piece: in double quotes, followed by a space, followed by a line end.
    enum : SInt32 { kQuote = 4, kSpace = 2, kLineEnd = 1 };
    // Exported text files end their lines with a line feed.
    static constexpr char kLineFeed = '\n';

    // Appends the bytes to the stream; throws the stream's error when the write fails.
    static void Write(LStream& stream, std::string_view bytes);
    // The piece with the flags' quotes, space and line end.
    static void Write(LStream& stream, std::string_view piece, SInt32 flags);

    // The text (UTF-8, or stored Mac Roman) as character data or an attribute value: & < > " '
    // become references, and characters that no XML or HTML document may hold (controls but
    // tab, line feed and carriage return; unpaired surrogates; U+FFFE, U+FFFF) become U+FFFD.
    static std::string Escape(std::string_view text);
    // The text as the inside of an XML comment: the characters of Escape's second rule
    // replaced, "--" parted by a space and a '-' at the end followed by one.
    static std::string CommentText(std::string_view text);
    // One path segment (a file or folder name) of a relative URL: every byte but the
    // unreserved ASCII letters, digits and - . _ ~ is percent-encoded.
    static std::string EncodePathSegment(std::string_view name);
    // Segments joined by '/', each encoded.
    static std::string EncodePath(std::initializer_list<std::string_view> segments);

    // The first count characters of UTF-8 text.
    static std::string FirstCharacters(std::string_view text, std::size_t count);

    // True when the text is an XML element name that needs no namespace declaration: a
    // letter or an underscore first, then letters, digits, '-', '_', '.' and the combining
    // characters XML allows (no colon, no spaces).
    static bool IsElementName(std::string_view name);
    // True when the text can stand inside an XML comment: no "--" and no '-' at its end.
    static bool IsCommentText(std::string_view text);
};
