/*
 * Makes or retains a string and caches its length, which is read again whenever another reference
 * is adopted.
 */
#include "app/LCFString.h"

LCFString::LCFString(const Str255& pascalString, CFStringEncoding encoding, CFAllocatorRef allocator)
{
    const CFStringRef made = CFStringCreateWithPascalString(allocator, pascalString, encoding);
    if (made == nullptr)
        throw cf_bad_create();
    // The create call already gave us one reference; retaining again would leak the string.
    TakeOwnedRef(made);
    mLength = CFStringGetLength(made);
}

LCFString::LCFString(CFStringRef string) : LCFObject(string), mLength(CFStringGetLength(string)) {}

void LCFString::AdoptTypeRef(CFTypeRef ref)
{
    if (ref != nullptr && CFGetTypeID(ref) != CFStringGetTypeID())
        throw cf_bad_type();
    LCFObject::AdoptTypeRef(ref);
    mLength = CFStringGetLength(GetStringRef());
}
