// Texts as the web-page and XML exports write them: escaped, percent-encoded, checked.
#include "export/CMarkupText.h"

#include "streams/LDataStream.h"

#include <gtest/gtest.h>

TEST(MarkupText, TextsAreEscapedAndKeptToDocumentCharacters)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // The second argument of std::string counts the NUL in: three letters, the NUL, four letters
    // and the bell make 9 bytes. The expected text is split in two literals because a hex escape
    // would otherwise swallow the following "b" as one more digit.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"<b>\"x\" & y's#1?", "&lt;b&gt;&quot;x&quot; &amp; y&#39;s#1?"},
        {"tab\tand\nline", "tab\tand\nline"},
        {std::string("nul\0bell\a", 9), "nul\xEF\xBF\xBD" "bell\xEF\xBF\xBD"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"caf\x8E", "caf\xC3\xA9"},                  // stored Mac Roman
        {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},            // U+FFFF is no character
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMarkupText::Escape(c.in), c.out) << c.in;
}

TEST(MarkupText, FileNamesInLinksAreEncodedAsPathSegments)
{
    EXPECT_EQ(CMarkupText::EncodePathSegment("a b.jpg"), "a%20b.jpg");
    EXPECT_EQ(CMarkupText::EncodePathSegment("<b>\"x\" & y#1?.jpg"), "%3Cb%3E%22x%22%20%26%20y%231%3F.jpg");
    // The percent sign and the slash inside a name are encoded too, so the name stays one segment,
    // while the dot, hyphen, underscore and tilde pass unchanged.
    EXPECT_EQ(CMarkupText::EncodePathSegment("50%/x~y_z-1.2"), "50%25%2Fx~y_z-1.2");
    EXPECT_EQ(CMarkupText::EncodePathSegment("\xC3\xA9t\xC3\xA9"), "%C3%A9t%C3%A9");
    // The slash between segments is added after the encoding, so it stays bare.
    EXPECT_EQ(CMarkupText::EncodePath({"thumbnails", "a b.jpg"}), "thumbnails/a%20b.jpg");
}

TEST(MarkupText, ElementNamesAndComments)
{
    for (const char* name : {"slide", "_x", "a-b.c_d1", "\xC3\xA9l\xC3\xA9ment", "Bild\xC2\xB7" "1"})
        EXPECT_TRUE(CMarkupText::IsElementName(name)) << name;
    // The middle dot (C2 B7) is refused at the start although the list above accepts it further
    // in, and a lone FF byte is not valid UTF-8.
    for (const char* name : {"", "1st", "-a", ".a", "my set", "a:b", "a&b", "a<b", "\xC2\xB7" "a", "a\xFF"})
        EXPECT_FALSE(CMarkupText::IsElementName(name)) << name;

    EXPECT_TRUE(CMarkupText::IsCommentText("made - by me"));
    EXPECT_TRUE(CMarkupText::IsCommentText(""));
    EXPECT_FALSE(CMarkupText::IsCommentText("a--b"));
    EXPECT_FALSE(CMarkupText::IsCommentText("ends-"));
    // A space follows each hyphen that has another hyphen or the end after it, so neither "--" nor
    // a closing hyphen is left.
    EXPECT_EQ(CMarkupText::CommentText("a---b-"), "a- - -b- ");
    EXPECT_EQ(CMarkupText::CommentText("<&>"), "<&>");
}

TEST(MarkupText, PiecesTakeTheirQuotesSpaceAndLineFeed)
{
    LDataStream stream;
    CMarkupText::Write(stream, "a", CMarkupText::kQuote | CMarkupText::kSpace);
    CMarkupText::Write(stream, "b", CMarkupText::kLineEnd);
    CMarkupText::Write(stream, "c", 0);
    const auto& bytes = stream.GetData();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "\"a\" b\nc");
    // The limit counts characters, not bytes: these three take five bytes.
    EXPECT_EQ(CMarkupText::FirstCharacters("\xC3\xA9t\xC3\xA9 long", 3), "\xC3\xA9t\xC3\xA9");
}
