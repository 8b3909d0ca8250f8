// Atom containers of the multimedia toolkit: a tree of atoms, each with a type and an ID
// (unique among the siblings of its type), holding either data or child atoms. The container
// is one block of bytes, so it can be handed over as data and size (an effect description).
// Its form, all big-endian: each atom is a 16-byte header (size of the whole atom, type, ID,
// child count, 2 reserved bytes) followed by its data or by its children; the container is
// its root atom. Atom data is stored as given: callers store numbers big-endian.
#pragma once

#include "toolbox/Handles.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

using QTAtomContainer = Handle;
using QTAtom = SInt32;       // where the atom starts in the container; 0 also means "none"
using QTAtomType = OSType;
using QTAtomID = SInt32;

constexpr QTAtom kParentAtomIsContainer = 0;
constexpr std::size_t kQTAtomHeaderSize = 16;

// An empty container (its root atom alone); the caller disposes of it.
OSErr QTNewAtomContainer(QTAtomContainer* container);
OSErr QTDisposeAtomContainer(QTAtomContainer container);
// The container's bytes stay where they are until the next insertion or removal.
inline OSErr QTLockContainer(QTAtomContainer) { return noErr; }
inline OSErr QTUnlockContainer(QTAtomContainer) { return noErr; }

// Inserts a child of the given type and ID under parent: at the end for index 0, else before
// the parent's index-th child (1-based). ID 0 takes the first ID its type leaves free. A
// parent holding data, a type and ID already there, or an index past the end gives paramErr.
// Atoms that lay behind the insertion move: their QTAtom values change.
OSErr QTInsertChild(QTAtomContainer container, QTAtom parent, QTAtomType type, QTAtomID id,
                    SInt16 index, SInt32 dataSize, const void* data, QTAtom* newAtom);
// Removes the atom and its children.
OSErr QTRemoveAtom(QTAtomContainer container, QTAtom atom);

// The index-th (1-based) child of that type; 0 when there is none.
QTAtom QTFindChildByIndex(QTAtomContainer container, QTAtom parent, QTAtomType type, SInt16 index,
                          QTAtomID* outID);
// The child of that type and ID; 0 when there is none.
QTAtom QTFindChildByID(QTAtomContainer container, QTAtom parent, QTAtomType type, QTAtomID id,
                       SInt16* outIndex);
SInt16 QTCountChildrenOfType(QTAtomContainer container, QTAtom parent, QTAtomType type);

// Copies the atom's data: exactly maxSize bytes, or, with sizeOrLessOK, at most maxSize.
// paramErr when the atom is none or a parent; when the data has another size (and less is
// not allowed) nothing is copied.
OSErr QTCopyAtomDataToPtr(QTAtomContainer container, QTAtom atom, Boolean sizeOrLessOK, SInt32 maxSize,
                          void* dataPtr, SInt32* actualSize);
// The atom's data in place (valid until the container changes).
OSErr QTGetAtomDataPtr(QTAtomContainer container, QTAtom atom, SInt32* dataSize, const UInt8** atomData);

// Container bytes handed over as data and size, read without copying.
class QTAtomReader {
public:
    QTAtomReader(const void* data, Size size);
    // The bytes of a container (none for nullptr), as they are until it changes.
    explicit QTAtomReader(QTAtomContainer container);
    // Whether the bytes form a well-made container (every size and count checked).
    bool IsValid() const { return mValid; }
    QTAtom FindChildByIndex(QTAtom parent, QTAtomType type, SInt16 index, QTAtomID* outID = nullptr) const;
    QTAtom FindChildByID(QTAtom parent, QTAtomType type, QTAtomID id, SInt16* outIndex = nullptr) const;
    // The atom's data, nullptr for a parent or none; size gets its length.
    const UInt8* Data(QTAtom atom, SInt32& size) const;

private:
    const UInt8* mBytes;
    bool mValid;
};
