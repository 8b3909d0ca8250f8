// The Drag Manager: drags as lists of items, each with data by flavour. Files arrive as the
// 'hfs ' flavour (HFSFlavor, 80 bytes stored big-endian: type, creator, Finder flags, FSSpec);
// flavours of the program's own travel inside the program. TrackDrag runs Qt's drag and
// returns when the user lets go.
#pragma once

#include "events/Events.h"
#include "files/FSSpec.h"
#include "quickdraw/MacRegion.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

#include <map>
#include <vector>

using FlavorType = OSType;
using DragItemRef = UInt32;
using FlavorFlags = UInt32;

constexpr FlavorType flavorTypeHFS = 'hfs ';
constexpr std::size_t kHFSFlavorSize = 80;
constexpr OSErr badDragRefErr = -1850;
constexpr OSErr badDragItemErr = -1851;
constexpr OSErr badDragFlavorErr = -1852;
constexpr OSErr cantGetFlavorErr = -1854;
constexpr UInt32 kDragRegionAndImage = 1 << 4;

struct HFSFlavor {
    OSType fileType = 0;
    OSType fileCreator = 0;
    UInt16 fdFlags = 0;
    FSSpec fileSpec;
};
void StoreHFSFlavor(const HFSFlavor& flavor, UInt8* out80);
HFSFlavor LoadHFSFlavor(const UInt8* in80);

class GrafPort;

struct DragRecord {
    struct Item {
        DragItemRef ref = 0;
        std::map<FlavorType, std::vector<UInt8>> flavors;
    };
    std::vector<Item> items;
    Point mouse{};       // global, while the drag moves
    Point origin{};      // global, where the drag began
    bool fromThisProgram = false;
    const GrafPort* image = nullptr;
    Point imageOffset{};
};
using DragReference = DragRecord*;

OSErr NewDrag(DragReference* outDrag);
OSErr DisposeDrag(DragReference drag);
OSErr AddDragItemFlavor(DragReference drag, DragItemRef item, FlavorType type, const void* data,
                        Size size, FlavorFlags flags);
// The image shown under the mouse (a port's pixels), offset from the mouse.
OSErr SetDragImage(DragReference drag, const GrafPort* image, RgnHandle imageRgn, Point offset,
                   UInt32 flags);
// Runs the drag until the user lets go; noErr also when nobody took it.
OSErr TrackDrag(DragReference drag, const EventRecord& event, RgnHandle outline);

OSErr CountDragItems(DragReference drag, UInt16* count);
OSErr GetDragItemReferenceNumber(DragReference drag, UInt16 index, DragItemRef* item);
// noErr when the item has the flavour.
OSErr GetFlavorFlags(DragReference drag, DragItemRef item, FlavorType type, FlavorFlags* flags);
// ioSize: the buffer's size in, the bytes copied out.
OSErr GetFlavorData(DragReference drag, DragItemRef item, FlavorType type, void* data,
                    Size* ioSize, UInt32 offset);
OSErr GetFlavorDataSize(DragReference drag, DragItemRef item, FlavorType type, Size* size);
// The mouse now and where the drag began, global.
OSErr GetDragMouse(DragReference drag, Point* mouse, Point* globalPinnedMouse);
OSErr GetDragOrigin(DragReference drag, Point* origin);
// The standard drop highlight around a region (a pane's frame) of the current port.
OSErr ShowDragHilite(DragReference drag, RgnHandle region, bool inside);
OSErr HideDragHilite(DragReference drag);
