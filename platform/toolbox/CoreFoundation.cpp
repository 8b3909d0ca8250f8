/*
 * Makes, counts and reads reference-counted strings and file URLs. Both ways of making a string go
 * through one decoder, which yields UTF-8 or fails, and a failed conversion gives nullptr instead
 * of an object. A new object starts with a count of one; that reference is the caller's and has to
 * be balanced by a CFRelease. The calls that take a reference accept nullptr and answer with
 * nullptr, zero, false or an empty string.
 */
#include "toolbox/CoreFoundation.h"

#include "toolbox/TextEncoding.h"

#include <string_view>

// Characters as CoreFoundation counts them: UTF-16 units, two for a character beyond the
// basic plane (a four-byte UTF-8 sequence).
CFIndex OpaqueCFString::UTF16Length(std::string_view utf8)
{
    CFIndex length = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing, and a lead byte of the form 11110xxx adds two
        // for its surrogate pair: C3 A9 counts 1, F0 9F 98 80 counts 2.
        if ((byte & 0xC0) != 0x80)
            length += (byte & 0xF8) == 0xF0 ? 2 : 1;
    }
    return length;
}

namespace {

// Text in that encoding as UTF-8; false when it is not.
bool DecodeText(std::string_view bytes, CFStringEncoding encoding, std::string& out)
{
    if (encoding == kCFStringEncodingMacRoman) {
        out = TextEncoding::StoredToUTF8(bytes);
        return true;
    }
    // Invalid UTF-8 and unknown encodings both fall through to false with out untouched.
    if (encoding == kCFStringEncodingUTF8 && TextEncoding::IsValidUTF8(bytes)) {
        out = std::string(bytes);
        return true;
    }
    return false;
}

CFStringRef MakeString(std::string_view bytes, CFStringEncoding encoding)
{
    std::string text;
    if (!DecodeText(bytes, encoding, text))
        return nullptr;
    return new OpaqueCFString(std::move(text));
}

} // namespace

CFTypeRef CFRetain(CFTypeRef ref)
{
    if (ref != nullptr)
        ref->Retain();
    return ref;
}

void CFRelease(CFTypeRef ref)
{
    // Release is true only for the call that takes the count from 1 to 0, so one owner alone
    // deletes, even when threads race. The virtual destructor makes deleting through the base
    // pointer right for strings and URLs.
    if (ref != nullptr && ref->Release())
        delete ref;
}

CFIndex CFGetRetainCount(CFTypeRef ref) { return ref != nullptr ? ref->RetainCount() : 0; }

CFTypeID CFGetTypeID(CFTypeRef ref) { return ref != nullptr ? ref->TypeID() : 0; }

CFTypeID CFStringGetTypeID() { return OpaqueCFString::kTypeID; }

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef, const Str255& pascalString, CFStringEncoding encoding)
{
    return MakeString(pascalString.Bytes(), encoding);
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cString, CFStringEncoding encoding)
{
    return cString != nullptr ? MakeString(cString, encoding) : nullptr;
}

CFIndex CFStringGetLength(CFStringRef string) { return string != nullptr ? string->Length() : 0; }

std::string CFStringGetUTF8(CFStringRef string) { return string != nullptr ? string->Text() : std::string(); }

CFTypeID CFURLGetTypeID() { return OpaqueCFURL::kTypeID; }

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle, Boolean isDirectory)
{
    if (filePath == nullptr || filePath->Text().empty())
        return nullptr;
    std::string path = filePath->Text();
    // The size test keeps a lone slash: "/a/b//" becomes "/a/b", while "///" stops at "/". Whether
    // the path is a directory lives in the flag, so nothing is lost.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return new OpaqueCFURL(std::move(path), isDirectory);
}

Boolean CFURLHasDirectoryPath(CFURLRef url) { return url != nullptr && url->IsDirectory(); }

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle)
{
    return url != nullptr ? new OpaqueCFString(url->Path()) : nullptr;
}
