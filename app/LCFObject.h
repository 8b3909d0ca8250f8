// Holds one CoreFoundation reference for as long as the holder lives: retained while held,
// released when replaced or when the holder goes.
#pragma once

#include "toolbox/CoreFoundation.h"

class LCFObject {
public:
    LCFObject() = default;
    // Retains the reference (nullptr: holds nothing).
    explicit LCFObject(CFTypeRef ref);
    LCFObject(const LCFObject&) = delete;
    LCFObject& operator=(const LCFObject&) = delete;
    virtual ~LCFObject();

    // Holds ref instead: the new one is retained before the old one is released, so adopting
    // the reference already held changes nothing.
    virtual void AdoptTypeRef(CFTypeRef ref);
    CFTypeRef GetTypeRef() const { return mTypeRef; }

protected:
    // Takes over a reference that the holder already owns (one made by a Create call).
    void TakeOwnedRef(CFTypeRef ref) { mTypeRef = ref; }

private:
    CFTypeRef mTypeRef = nullptr;
};
