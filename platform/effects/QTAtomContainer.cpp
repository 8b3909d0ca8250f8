/*
 * Keeps a tree of typed atoms packed in one block of big-endian bytes, an atom being named by its
 * byte offset. The editing calls check the whole tree, walk from the root to the target to collect
 * its ancestors, splice bytes in or out, then patch the ancestors' sizes and the parent's child
 * count. Lookups and data reads go through QTAtomReader, which checks the tree once when built and
 * afterwards just tests whether a given offset starts an atom. Offsets behind an edit shift, so
 * they must be looked up again after it.
 */
#include "effects/QTAtomContainer.h"

#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Written into the root of a new container; validation does not ask for it.
constexpr OSType kRootAtomType = 'sean';
// Bounds the recursion on nested input. The root counts as depth 0, so atoms down to depth 32
// pass.
constexpr int kMaxDepth = 32;

struct AtomHeader {
    Size size = 0;
    OSType type = 0;
    QTAtomID id = 0;
    UInt16 childCount = 0;
};

// Does no bounds check: the caller must know that 16 bytes lie at offset. The two reserved bytes
// are not read.
AtomHeader HeaderAt(const UInt8* bytes, Size offset)
{
    const UInt8* p = bytes + offset;
    return AtomHeader{Size(LoadU32(p)), LoadU32(p + 4), LoadS32(p + 8), LoadU16(p + 12)};
}

// Checks the atom at offset, which must end by end, and all below it.
bool ValidAtom(const UInt8* bytes, Size offset, Size end, int depth)
{
    // The room left is tested before the header is read, so a truncated block is never read past
    // its end.
    if (depth > kMaxDepth || end - offset < Size(kQTAtomHeaderSize))
        return false;
    const AtomHeader h = HeaderAt(bytes, offset);
    // A size below 16 would let the walk over siblings stand still or step into a header; one
    // beyond end would let a child reach out of its parent.
    if (h.size < Size(kQTAtomHeaderSize) || h.size > end - offset)
        return false;
    if (h.childCount == 0)
        return true;
    Size child = offset + Size(kQTAtomHeaderSize);
    const Size atomEnd = offset + h.size;
    for (UInt16 i = 0; i < h.childCount; ++i) {
        if (!ValidAtom(bytes, child, atomEnd, depth + 1))
            return false;
        child += HeaderAt(bytes, child).size;
    }
    return child == atomEnd; // children fill the atom exactly
}

// The root must span the whole block, so trailing bytes make the container invalid. ValidAtom runs
// first, which makes the second header read possible.
bool ValidContainer(const UInt8* bytes, Size size)
{
    return bytes != nullptr && ValidAtom(bytes, 0, size, 0) && HeaderAt(bytes, 0).size == size;
}

bool ValidContainer(QTAtomContainer c)
{
    return c != nullptr && ValidContainer(c->bytes.data(), Size(c->bytes.size()));
}

// Offsets of the atoms from the root down to target (inclusive); empty when target is no atom.
bool PathTo(const UInt8* bytes, Size offset, QTAtom target, std::vector<Size>& path)
{
    // Depth-first search that keeps the current branch in path: an offset is pushed on entry and
    // popped again when its subtree lacks the target. It needs a container that has passed
    // ValidContainer.
    path.push_back(offset);
    if (offset == target)
        return true;
    const AtomHeader h = HeaderAt(bytes, offset);
    Size child = offset + Size(kQTAtomHeaderSize);
    for (UInt16 i = 0; i < h.childCount; ++i) {
        // Sibling offsets ascend, so once a child starts behind the target no later one can hold
        // it.
        if (child > target)
            break;
        if (PathTo(bytes, child, target, path))
            return true;
        child += HeaderAt(bytes, child).size;
    }
    path.pop_back();
    return false;
}

// Whether offset is the start of an atom of a valid container.
bool IsAtom(const UInt8* bytes, QTAtom atom)
{
    // The path is thrown away; the walk is what tells a real atom from an offset that falls inside
    // a header or data.
    std::vector<Size> path;
    return atom >= 0 && PathTo(bytes, 0, atom, path);
}

// Serves both lookups: byID compares IDs and ignores index, otherwise index counts from 1 among
// the children of this type alone. The result 0 can mean "none" because a child starts at offset
// 16 or later. The out values are written on a match only.
QTAtom FindChild(const UInt8* bytes, QTAtom parent, QTAtomType type, SInt16 index, QTAtomID id,
                 bool byID, QTAtomID* outID, SInt16* outIndex)
{
    const AtomHeader h = HeaderAt(bytes, parent);
    Size child = parent + Size(kQTAtomHeaderSize);
    SInt16 seen = 0;
    for (UInt16 i = 0; i < h.childCount; ++i) {
        const AtomHeader c = HeaderAt(bytes, child);
        if (c.type == type) {
            ++seen;
            if (byID ? c.id == id : seen == index) {
                if (outID)
                    *outID = c.id;
                if (outIndex)
                    *outIndex = seen;
                return QTAtom(child);
            }
        }
        child += c.size;
    }
    return 0;
}

void PutHeader(UInt8* p, Size size, OSType type, QTAtomID id, UInt16 childCount)
{
    StoreU32(p, UInt32(size));
    StoreU32(p + 4, type);
    StoreS32(p + 8, id);
    StoreU16(p + 12, childCount);
    StoreU16(p + 14, 0);
}

} // namespace

OSErr QTNewAtomContainer(QTAtomContainer* container)
{
    if (container == nullptr)
        return paramErr;
    *container = NewHandleClear(Size(kQTAtomHeaderSize));
    if (*container == nullptr)
        return memFullErr;
    PutHeader((*container)->bytes.data(), Size(kQTAtomHeaderSize), kRootAtomType, 1, 0);
    return noErr;
}

OSErr QTDisposeAtomContainer(QTAtomContainer container)
{
    DisposeHandle(container);
    return noErr;
}

// Both error codes are returned before a byte of the container changes. The new atom is built
// apart, inserted, and then accounted for in the headers above it.
OSErr QTInsertChild(QTAtomContainer container, QTAtom parent, QTAtomType type, QTAtomID id,
                    SInt16 index, SInt32 dataSize, const void* data, QTAtom* newAtom)
{
    if (!ValidContainer(container) || dataSize < 0 || (dataSize > 0 && data == nullptr) || index < 0)
        return paramErr;
    std::vector<UInt8>& bytes = container->bytes;
    std::vector<Size> path;
    if (!PathTo(bytes.data(), 0, parent, path))
        return paramErr;
    const AtomHeader p = HeaderAt(bytes.data(), parent);
    if (p.childCount == 0 && p.size > Size(kQTAtomHeaderSize))
        return paramErr; // an atom holds data or children, not both
    // An index one past the last child still passes and appends: with 3 children, 4 is accepted
    // and 5 refused.
    if (p.childCount == std::numeric_limits<UInt16>::max() || index > SInt16(p.childCount) + 1)
        return paramErr;
    const Size atomSize = Size(kQTAtomHeaderSize) + dataSize;
    if (Size(bytes.size()) + atomSize > kMaxHandleSize
        || Size(bytes.size()) + atomSize > Size(std::numeric_limits<UInt32>::max()))
        return memFullErr;
    // The new ID is one above the highest of this type under the parent: after 1 and 5 it is 6.
    // Counting starts from 0, so the first child of a type gets 1.
    if (id == 0) {
        QTAtomID highest = 0;
        for (SInt16 i = 1; QTAtom c = FindChild(bytes.data(), parent, type, i, 0, false, nullptr, nullptr); ++i)
            highest = std::max(highest, HeaderAt(bytes.data(), c).id);
        id = highest + 1;
    } else if (FindChild(bytes.data(), parent, type, 0, id, true, nullptr, nullptr) != 0) {
        return paramErr;
    }

    // Where it goes: before the index-th child, or at the parent's end.
    Size at = parent + p.size;
    // The index counts children of all types here, unlike in the lookups. With the parent at 0 and
    // a first child of 20 bytes, index 2 gives 16 + 20 = 36.
    if (index > 0 && index <= SInt16(p.childCount)) {
        at = parent + Size(kQTAtomHeaderSize);
        for (SInt16 i = 1; i < index; ++i)
            at += HeaderAt(bytes.data(), at).size;
    }
    // The data is copied here before the container's bytes move, so it may point into the same
    // container.
    std::vector<UInt8> atom(std::size_t(atomSize), 0);
    PutHeader(atom.data(), atomSize, type, id, 0);
    if (dataSize > 0)
        std::memcpy(atom.data() + kQTAtomHeaderSize, data, std::size_t(dataSize));
    bytes.insert(bytes.begin() + at, atom.begin(), atom.end());
    // The path ends with the parent itself. All these headers start before the insertion point, so
    // their offsets still hold and just the sizes grow.
    for (Size ancestor : path)
        StoreU32(bytes.data() + ancestor, UInt32(HeaderAt(bytes.data(), ancestor).size + atomSize));
    StoreU16(bytes.data() + parent + 12, UInt16(p.childCount + 1));
    if (newAtom)
        *newAtom = QTAtom(at);
    return noErr;
}

// The root cannot be removed; QTDisposeAtomContainer is for that.
OSErr QTRemoveAtom(QTAtomContainer container, QTAtom atom)
{
    if (!ValidContainer(container) || atom <= 0)
        return paramErr;
    std::vector<UInt8>& bytes = container->bytes;
    std::vector<Size> path;
    if (!PathTo(bytes.data(), 0, atom, path) || path.size() < 2)
        return paramErr;
    const Size size = HeaderAt(bytes.data(), atom).size;
    // The atom's size covers its children, so one erase takes the whole subtree.
    bytes.erase(bytes.begin() + atom, bytes.begin() + atom + size);
    // Drops the removed atom itself. The offsets left lie before the gap and remain valid.
    path.pop_back();
    for (Size ancestor : path)
        StoreU32(bytes.data() + ancestor, UInt32(HeaderAt(bytes.data(), ancestor).size - size));
    const Size parent = path.back();
    StoreU16(bytes.data() + parent + 12, UInt16(HeaderAt(bytes.data(), parent).childCount - 1));
    return noErr;
}

// Builds a reader for this one call, which checks the whole container again. For many lookups in
// an unchanged container, keep one QTAtomReader instead.
QTAtom QTFindChildByIndex(QTAtomContainer container, QTAtom parent, QTAtomType type, SInt16 index,
                          QTAtomID* outID)
{
    return QTAtomReader(container).FindChildByIndex(parent, type, index, outID);
}

QTAtom QTFindChildByID(QTAtomContainer container, QTAtom parent, QTAtomType type, QTAtomID id,
                       SInt16* outIndex)
{
    return QTAtomReader(container).FindChildByID(parent, type, id, outIndex);
}

// Asks for index 1, 2, 3 and so on until none is found; an invalid container or parent counts 0.
// The limit keeps n + 1 within SInt16.
SInt16 QTCountChildrenOfType(QTAtomContainer container, QTAtom parent, QTAtomType type)
{
    const QTAtomReader reader(container);
    SInt16 n = 0;
    while (n < std::numeric_limits<SInt16>::max() && reader.FindChildByIndex(parent, type, SInt16(n + 1)) != 0)
        ++n;
    return n;
}

// The out values are written on success only. An atom without data succeeds with size 0.
OSErr QTGetAtomDataPtr(QTAtomContainer container, QTAtom atom, SInt32* dataSize, const UInt8** atomData)
{
    SInt32 size = 0;
    const UInt8* data = QTAtomReader(container).Data(atom, size);
    if (data == nullptr)
        return paramErr;
    if (dataSize)
        *dataSize = size;
    if (atomData)
        *atomData = data;
    return noErr;
}

OSErr QTCopyAtomDataToPtr(QTAtomContainer container, QTAtom atom, Boolean sizeOrLessOK, SInt32 maxSize,
                          void* dataPtr, SInt32* actualSize)
{
    SInt32 size = 0;
    const UInt8* data = nullptr;
    if (maxSize < 0 || dataPtr == nullptr)
        return paramErr;
    if (const OSErr err = QTGetAtomDataPtr(container, atom, &size, &data))
        return err;
    // A 4-byte atom read with maxSize 8 passes only when sizeOrLessOK is set.
    if (size > maxSize || (!sizeOrLessOK && size != maxSize))
        return paramErr;
    std::memcpy(dataPtr, data, std::size_t(size));
    if (actualSize)
        *actualSize = size;
    return noErr;
}

// The check reads mBytes, so the class must go on declaring mBytes before mValid.
QTAtomReader::QTAtomReader(const void* data, Size size)
    : mBytes(static_cast<const UInt8*>(data)), mValid(size > 0 && ValidContainer(mBytes, size))
{
}

QTAtomReader::QTAtomReader(QTAtomContainer container)
    : QTAtomReader(container ? container->bytes.data() : nullptr, container ? Size(container->bytes.size()) : 0)
{
}

QTAtom QTAtomReader::FindChildByIndex(QTAtom parent, QTAtomType type, SInt16 index, QTAtomID* outID) const
{
    if (!mValid || index < 1 || !IsAtom(mBytes, parent))
        return 0;
    return FindChild(mBytes, parent, type, index, 0, false, outID, nullptr);
}

QTAtom QTAtomReader::FindChildByID(QTAtom parent, QTAtomType type, QTAtomID id, SInt16* outIndex) const
{
    if (!mValid || !IsAtom(mBytes, parent))
        return 0;
    return FindChild(mBytes, parent, type, 0, id, true, nullptr, outIndex);
}

// The root is refused, since 0 also stands for "none". An empty atom yields a non-null pointer
// just behind its header, with size 0.
const UInt8* QTAtomReader::Data(QTAtom atom, SInt32& size) const
{
    size = 0;
    if (!mValid || atom <= 0 || !IsAtom(mBytes, atom))
        return nullptr;
    const AtomHeader h = HeaderAt(mBytes, atom);
    if (h.childCount > 0)
        return nullptr;
    size = SInt32(h.size - Size(kQTAtomHeaderSize));
    return mBytes + atom + kQTAtomHeaderSize;
}
