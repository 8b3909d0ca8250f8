/*
 * Allocates, resizes, copies and frees byte blocks, turning refused sizes and exhausted memory
 * into nullptr or false. Allocating and resizing record their outcome, success included, in one
 * shared error, so MemError has to be read before the next such call overwrites it. Disposal and
 * size queries leave it alone.
 */
#include "toolbox/Handles.h"

#include "toolbox/MacErrors.h"

#include <new>

namespace {
OSErr gMemError = noErr;
}

Handle NewHandle(Size size)
{
    if (size < 0 || size > kMaxHandleSize) {
        gMemError = memFullErr;
        return nullptr;
    }
    try {
        auto* block = new HandleBlock;
        block->bytes.resize(static_cast<std::size_t>(size));
        gMemError = noErr;
        return block;
    } catch (const std::bad_alloc&) {
        gMemError = memFullErr;
        return nullptr;
    }
}

Handle NewHandleClear(Size size)
{
    return NewHandle(size); // vector zero-fills
}

void DisposeHandle(Handle h)
{
    delete h;
}

Size GetHandleSize(Handle h)
{
    return h ? static_cast<Size>(h->bytes.size()) : 0;
}

bool SetHandleSize(Handle h, Size size)
{
    if (!h || size < 0 || size > kMaxHandleSize) {
        gMemError = h ? memFullErr : nilHandleErr;
        return false;
    }
    try {
        // Growth is zero-filled and the bytes that still fit are kept.
        h->bytes.resize(static_cast<std::size_t>(size));
        gMemError = noErr;
        return true;
    } catch (const std::bad_alloc&) {
        gMemError = memFullErr;
        return false;
    }
}

UniqueHandle NewUniqueHandle(Size size)
{
    return UniqueHandle(NewHandle(size));
}

UniqueHandle CopyHandle(const HandleBlock* h)
{
    if (!h)
        return nullptr;
    UniqueHandle copy(NewHandle(static_cast<Size>(h->bytes.size())));
    // The copy already has the right size, so this assignment needs no further memory.
    if (copy)
        copy->bytes = h->bytes;
    return copy;
}

OSErr MemError()
{
    return gMemError;
}
