// CoreFoundation's counted references as the system code uses them: strings made from
// length-prefixed strings, and file URLs (the bundle's resources). A reference that a Create or
// Copy call returns belongs to its caller; CFRetain adds an owner, CFRelease takes one away, and
// the object goes with its last owner. Counting is thread-safe, as CoreFoundation's is.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <atomic>
#include <string>
#include <string_view>
#include <utility>

using CFIndex = long;
using CFTypeID = unsigned long;
using CFStringEncoding = UInt32;

// The common part of every object; the kinds below derive from it, so that any of their
// references is also a CFTypeRef.
class OpaqueCFType {
public:
    OpaqueCFType(const OpaqueCFType&) = delete;
    OpaqueCFType& operator=(const OpaqueCFType&) = delete;
    virtual ~OpaqueCFType() = default;

    CFTypeID TypeID() const { return mTypeID; }
    void Retain() const { mRetainCount.fetch_add(1, std::memory_order_relaxed); }
    // True when that was the last owner.
    bool Release() const { return mRetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    CFIndex RetainCount() const { return mRetainCount.load(std::memory_order_relaxed); }

protected:
    explicit OpaqueCFType(CFTypeID typeID) : mTypeID(typeID) {}

private:
    CFTypeID mTypeID;
    mutable std::atomic<CFIndex> mRetainCount{1};
};

class OpaqueCFString final : public OpaqueCFType {
public:
    static constexpr CFTypeID kTypeID = 7;
    explicit OpaqueCFString(std::string utf8)
        : OpaqueCFType(kTypeID), mText(std::move(utf8)), mLength(UTF16Length(mText))
    {
    }
    const std::string& Text() const { return mText; }
    CFIndex Length() const { return mLength; }

private:
    static CFIndex UTF16Length(std::string_view utf8);

    std::string mText;
    CFIndex mLength;
};

class OpaqueCFURL final : public OpaqueCFType {
public:
    static constexpr CFTypeID kTypeID = 29;
    OpaqueCFURL(std::string path, bool isDirectory)
        : OpaqueCFType(kTypeID), mPath(std::move(path)), mIsDirectory(isDirectory)
    {
    }
    const std::string& Path() const { return mPath; }
    bool IsDirectory() const { return mIsDirectory; }

private:
    std::string mPath; // without a trailing '/' (but "/" itself)
    bool mIsDirectory;
};

class OpaqueCFAllocator;

using CFTypeRef = const OpaqueCFType*;
using CFStringRef = const OpaqueCFString*;
using CFURLRef = const OpaqueCFURL*;
using CFAllocatorRef = const OpaqueCFAllocator*;

inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

// Mac Roman is the classic system script. Here the system script is UTF-8: a length-prefixed
// string in that encoding is read as every stored string is (UTF-8, or Mac Roman bytes where it
// is not valid UTF-8), so it always converts. UTF-8 converts only valid UTF-8.
inline constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
inline constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;

enum CFURLPathStyle { kCFURLPOSIXPathStyle = 0 };

// Returns the reference it was given (nullptr is a fault of the caller, as in CoreFoundation,
// and is ignored here).
CFTypeRef CFRetain(CFTypeRef ref);
void CFRelease(CFTypeRef ref);
CFIndex CFGetRetainCount(CFTypeRef ref);
CFTypeID CFGetTypeID(CFTypeRef ref);

CFTypeID CFStringGetTypeID();
// nullptr when the bytes are not text of that encoding, or the encoding is unknown.
CFStringRef CFStringCreateWithPascalString(CFAllocatorRef alloc, const Str255& pascalString,
                                           CFStringEncoding encoding);
// From NUL-terminated bytes; nullptr as above.
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cString, CFStringEncoding encoding);
// Length in UTF-16 units, as CoreFoundation counts characters.
CFIndex CFStringGetLength(CFStringRef string);
// The text as UTF-8 (the platform's own accessor).
std::string CFStringGetUTF8(CFStringRef string);

CFTypeID CFURLGetTypeID();
// A file URL; a directory URL ends its path with '/'.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef filePath, CFURLPathStyle style,
                                       Boolean isDirectory);
Boolean CFURLHasDirectoryPath(CFURLRef url);
// The URL's path without a trailing '/'.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
