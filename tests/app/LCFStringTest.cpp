// Holders of CoreFoundation references: what they retain and release, and which strings they
// take.
#include "app/LCFString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A reference of another type than a string.
CFURLRef MakeURL()
{
    // A Create function hands over a reference that the caller must release. The path is needed
    // only until the URL is made; the URL itself is passed on to the caller, who releases it.
    const CFStringRef path = CFStringCreateWithCString(kCFAllocatorDefault, "/tmp", kCFStringEncodingUTF8);
    const CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, true);
    CFRelease(path);
    return url;
}

// The caller owns the result, so a count of 1 in the tests below is the test's own reference and a
// count of 2 adds the holder's.
CFStringRef MakeString(const char* text)
{
    return CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
}

} // namespace

TEST(LCFObject, HoldsARetainedReferenceAndReleasesIt)
{
    const CFStringRef a = MakeString("a");
    const CFStringRef b = MakeString("b");
    {
        LCFObject held(a);
        EXPECT_EQ(CFGetRetainCount(a), 2);
        held.AdoptTypeRef(a);
        EXPECT_EQ(CFGetRetainCount(a), 2) << "the reference held already changes nothing";
        held.AdoptTypeRef(b);
        EXPECT_EQ(held.GetTypeRef(), b);
        EXPECT_EQ(CFGetRetainCount(a), 1);
        EXPECT_EQ(CFGetRetainCount(b), 2);
        held.AdoptTypeRef(nullptr);
        EXPECT_EQ(CFGetRetainCount(b), 1);
        // Held again after the null, so that the end of the block has a reference to release: the
        // count of a goes from 2 back to 1.
        held.AdoptTypeRef(a);
    }
    EXPECT_EQ(CFGetRetainCount(a), 1) << "released with the holder";
    LCFObject empty;
    EXPECT_EQ(empty.GetTypeRef(), nullptr);
    CFRelease(a);
    CFRelease(b);
}

TEST(LCFString, MadeFromLengthPrefixedStringsWithTheirLengthInCharacters)
{
    struct Case {
        std::string bytes;
        CFStringEncoding encoding;
        std::string text;
        CFIndex length;
    };
    // Lengths count UTF-16 units, not bytes: the second case has 6 bytes but 5 characters, and the
    // last but one has 10 bytes but 8 units. The second also shows that valid UTF-8 is read as
    // such even when Mac Roman is asked for. Its literal is split because the hex escape would
    // otherwise take in the following e.
    const Case cases[] = {
        {"PlugIns", kCFStringEncodingMacRoman, "PlugIns", 7},
        {"Mus\xC3\xA9" "e", kCFStringEncodingMacRoman, "Mus\xC3\xA9" "e", 5},    // UTF-8, the system script
        {"Caf\x8E", kCFStringEncodingMacRoman, "Caf\xC3\xA9", 4},                // Mac Roman bytes
        {"\xF0\x9F\x8E\xB5 Music", kCFStringEncodingUTF8, "\xF0\x9F\x8E\xB5 Music", 8}, // a pair of UTF-16 units
        {"", kCFStringEncodingUTF8, "", 0},
    };
    for (const Case& c : cases) {
        Str255 pascal;
        pascal.AssignBytes(c.bytes);
        const LCFString string(pascal, c.encoding, kCFAllocatorDefault);
        EXPECT_EQ(CFStringGetUTF8(string), c.text) << c.text;
        EXPECT_EQ(string.GetLength(), c.length) << c.text;
        EXPECT_EQ(CFGetRetainCount(string), 1) << "the holder owns what it made";
    }
}

// In UTF-8 the byte 8E can only continue a character, and after a plain f there is none to
// continue. No string can be made, and the constructor throws instead of holding null.
TEST(LCFString, BytesThatAreNoTextOfTheEncodingThrowBadCreate)
{
    Str255 pascal;
    pascal.AssignBytes("Caf\x8E");
    EXPECT_THROW(LCFString(pascal, kCFStringEncodingUTF8, kCFAllocatorDefault), cf_bad_create);
}

TEST(LCFString, FromAStringReferenceRetainsItAndKeepsItsLength)
{
    const CFStringRef made = MakeString("Modules");
    {
        const LCFString string(made);
        EXPECT_EQ(string.GetStringRef(), made);
        EXPECT_EQ(string.GetLength(), 7);
        EXPECT_EQ(CFGetRetainCount(made), 2);
    }
    EXPECT_EQ(CFGetRetainCount(made), 1);
    CFRelease(made);
}

TEST(LCFString, AdoptingAnotherTypeThrowsBadTypeAndKeepsTheString)
{
    const CFStringRef made = MakeString("PlugIns");
    const CFURLRef url = MakeURL();
    LCFString string(made);
    // The type is checked before anything changes: reference, length and both retain counts stay
    // as they were, so the holder is still usable after the throw.
    EXPECT_THROW(string.AdoptTypeRef(url), cf_bad_type);
    EXPECT_EQ(string.GetStringRef(), made);
    EXPECT_EQ(string.GetLength(), 7);
    EXPECT_EQ(CFGetRetainCount(made), 2);
    EXPECT_EQ(CFGetRetainCount(url), 1) << "the other reference is not kept";

    const CFStringRef other = MakeString("Sounds!");
    string.AdoptTypeRef(other);
    EXPECT_EQ(string.GetLength(), 7);
    EXPECT_EQ(CFGetRetainCount(made), 1);
    // Null is no wrong type. It releases the string held and sets the length back to 0.
    string.AdoptTypeRef(nullptr);
    EXPECT_EQ(string.GetLength(), 0);
    EXPECT_EQ(CFGetRetainCount(other), 1);
    CFRelease(other);
    CFRelease(url);
    CFRelease(made);
}
