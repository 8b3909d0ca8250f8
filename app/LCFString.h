// A held CoreFoundation string and its length in characters: the names the program looks up
// in its bundle.
#pragma once

#include "app/LCFObject.h"
#include "toolbox/PString.h"

// A string could not be made from the given bytes.
class cf_bad_create {};
// A reference given as a string is of another type.
class cf_bad_type {};

class LCFString : public LCFObject {
public:
    // Makes the string from a length-prefixed string; throws cf_bad_create when it cannot be
    // made (the bytes are no text of that encoding).
    LCFString(const Str255& pascalString, CFStringEncoding encoding, CFAllocatorRef allocator);
    // Retains the string (nullptr: holds nothing).
    explicit LCFString(CFStringRef string);

    // Throws cf_bad_type, holding on to the string it had, for a reference that is not a
    // string; otherwise holds ref as LCFObject does.
    void AdoptTypeRef(CFTypeRef ref) override;

    CFStringRef GetStringRef() const { return static_cast<CFStringRef>(GetTypeRef()); }
    operator CFStringRef() const { return GetStringRef(); } // NOLINT: passed where a string goes
    CFIndex GetLength() const { return mLength; }

private:
    CFIndex mLength = 0;
};
