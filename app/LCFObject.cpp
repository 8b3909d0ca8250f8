/*
 * Keeps one retain per held reference, balanced by one release on replacement or destruction; null
 * is never released.
 */
#include "app/LCFObject.h"

LCFObject::LCFObject(CFTypeRef ref) : mTypeRef(CFRetain(ref)) {}

LCFObject::~LCFObject()
{
    if (mTypeRef != nullptr)
        CFRelease(mTypeRef);
}

void LCFObject::AdoptTypeRef(CFTypeRef ref)
{
    if (ref == mTypeRef)
        return;
    if (ref != nullptr)
        CFRetain(ref);
    if (mTypeRef != nullptr)
        CFRelease(mTypeRef);
    mTypeRef = ref;
}
