/*
 * Keeps a drag as one heap record, which the caller makes with NewDrag, fills with
 * AddDragItemFlavor and SetDragImage, runs with TrackDrag and frees with DisposeDrag. During the
 * run the record is given to UDragBridge and Qt, and the counting and flavour functions read items
 * and bytes from the same kind of record. Items are found by the reference number their creator
 * chose, and flavours by type within the item. A reference must not be used after DisposeDrag.
 */
#include "framework/DragManager.h"

#include "framework/UDragBridge.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QtBridge.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StColorPenState.h"
#include "toolbox/ByteOrder.h"

#include <QApplication>
#include <QDrag>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

// The drag must not be null here. The pointer returned points into the items vector and is good
// only until an item is added.
DragRecord::Item* FindItem(DragReference drag, DragItemRef item)
{
    for (DragRecord::Item& i : drag->items)
        if (i.ref == item)
            return &i;
    return nullptr;
}

const std::vector<UInt8>* FindFlavor(DragReference drag, DragItemRef item, FlavorType type)
{
    // A null drag ends up as a flavour that was not found, so the GetFlavor functions answer it
    // with badDragFlavorErr, not badDragRefErr.
    DragRecord::Item* i = drag != nullptr ? FindItem(drag, item) : nullptr;
    if (i == nullptr)
        return nullptr;
    const auto it = i->flavors.find(type);
    return it == i->flavors.end() ? nullptr : &it->second;
}

} // namespace

void StoreHFSFlavor(const HFSFlavor& flavor, UInt8* out80)
{
    // The offsets are 4 + 4 + 2 = 10 bytes of fields, then the 70-byte stored FSSpec, 80 in all.
    // LoadHFSFlavor reads the same offsets, so the two must change together.
    StoreU32(out80, flavor.fileType);
    StoreU32(out80 + 4, flavor.fileCreator);
    StoreU16(out80 + 8, flavor.fdFlags);
    StoreFSSpec(flavor.fileSpec, out80 + 10);
}

HFSFlavor LoadHFSFlavor(const UInt8* in80)
{
    HFSFlavor flavor;
    flavor.fileType = LoadU32(in80);
    flavor.fileCreator = LoadU32(in80 + 4);
    flavor.fdFlags = LoadU16(in80 + 8);
    flavor.fileSpec = LoadFSSpec(in80 + 10);
    return flavor;
}

OSErr NewDrag(DragReference* outDrag)
{
    *outDrag = new DragRecord;
    (*outDrag)->fromThisProgram = true;
    return noErr;
}

OSErr DisposeDrag(DragReference drag)
{
    if (drag == nullptr)
        return badDragRefErr;
    // The image is not freed with the record, which only borrows it.
    delete drag;
    return noErr;
}

OSErr AddDragItemFlavor(DragReference drag, DragItemRef item, FlavorType type, const void* data,
                        Size size, FlavorFlags)
{
    if (drag == nullptr)
        return badDragRefErr;
    // The limit is 16,777,216 bytes for one flavour.
    if (size < 0 || size > (Size(1) << 24))
        return paramErr;
    DragRecord::Item* i = FindItem(drag, item);
    if (i == nullptr) {
        // The pointer is taken after push_back, which may move the whole vector.
        drag->items.push_back({item, {}});
        i = &drag->items.back();
    }
    const auto* bytes = static_cast<const UInt8*>(data);
    // Null data stores an empty flavour whatever the size: it still counts as present, with size
    // 0. Adding a type again replaces its bytes.
    i->flavors[type].assign(bytes, bytes + (data != nullptr ? size : 0));
    return noErr;
}

OSErr SetDragImage(DragReference drag, const GrafPort* image, RgnHandle, Point offset, UInt32)
{
    if (drag == nullptr)
        return badDragRefErr;
    // Only the pointer is kept, so the port must live until TrackDrag has made its pixmap.
    drag->image = image;
    drag->imageOffset = offset;
    return noErr;
}

OSErr TrackDrag(DragReference drag, const EventRecord& event, RgnHandle)
{
    if (drag == nullptr)
        return badDragRefErr;
    drag->origin = drag->mouse = event.where;
    QWidget* source = QApplication::widgetAt(QPoint(event.where.h, event.where.v));
    if (source == nullptr)
        source = QApplication::activeWindow();
    // With no widget to start from, no drag runs, and the caller sees the same noErr as when
    // nobody took it.
    if (source == nullptr)
        return noErr;
    // Qt deletes the QDrag itself once the drag is over, and the QDrag owns its MIME data, so
    // neither is deleted here.
    auto* qdrag = new QDrag(source);
    qdrag->setMimeData(UDragBridge::MimeDataFor(drag));
    if (drag->image != nullptr) {
        qdrag->setPixmap(QPixmap::fromImage(GrafPortImage(*drag->image)));
        // The hot spot is the pixel of the image under the mouse: a mouse at h 100 and an offset
        // of h 90 give x 10.
        qdrag->setHotSpot(QPoint(event.where.h - drag->imageOffset.h,
                                 event.where.v - drag->imageOffset.v));
    }
    // This needs a name: an unnamed temporary would be gone before exec, which blocks until the
    // drop.
    const UDragBridge::StCurrentDrag current(drag);
    qdrag->exec(Qt::MoveAction | Qt::CopyAction);
    return noErr;
}

OSErr CountDragItems(DragReference drag, UInt16* count)
{
    // The count is capped because it has 16 bits: 70000 items would otherwise wrap to 4464.
    if (drag == nullptr)
        return badDragRefErr;
    *count = UInt16(std::min<std::size_t>(drag->items.size(), 0xFFFF));
    return noErr;
}

OSErr GetDragItemReferenceNumber(DragReference drag, UInt16 index, DragItemRef* item)
{
    if (drag == nullptr)
        return badDragRefErr;
    // The index is a position counted from 1, not the item's reference number.
    if (index < 1 || index > drag->items.size())
        return badDragItemErr;
    *item = drag->items[index - 1].ref;
    return noErr;
}

OSErr GetFlavorFlags(DragReference drag, DragItemRef item, FlavorType type, FlavorFlags* flags)
{
    if (FindFlavor(drag, item, type) == nullptr)
        return badDragFlavorErr;
    // AddDragItemFlavor does not keep its flags, so the answer is 0. Callers that only ask whether
    // the flavour is there may pass null.
    if (flags != nullptr)
        *flags = 0;
    return noErr;
}

OSErr GetFlavorDataSize(DragReference drag, DragItemRef item, FlavorType type, Size* size)
{
    const std::vector<UInt8>* data = FindFlavor(drag, item, type);
    if (data == nullptr)
        return badDragFlavorErr;
    *size = Size(data->size());
    return noErr;
}

OSErr GetFlavorData(DragReference drag, DragItemRef item, FlavorType type, void* data,
                    Size* ioSize, UInt32 offset)
{
    const std::vector<UInt8>* bytes = FindFlavor(drag, item, type);
    if (bytes == nullptr)
        return badDragFlavorErr;
    // This must come before the subtraction, which is unsigned and would wrap for an offset past
    // the end. An offset equal to the size is allowed and copies nothing; an 80-byte flavour read
    // from offset 70 into 32 bytes gives 10.
    if (*ioSize < 0 || offset > bytes->size())
        return cantGetFlavorErr;
    *ioSize = std::min<Size>(*ioSize, Size(bytes->size() - offset));
    std::memcpy(data, bytes->data() + offset, std::size_t(*ioSize));
    return noErr;
}

OSErr GetDragMouse(DragReference drag, Point* mouse, Point* globalPinnedMouse)
{
    if (drag == nullptr)
        return badDragRefErr;
    if (mouse != nullptr)
        *mouse = drag->mouse;
    if (globalPinnedMouse != nullptr)
        *globalPinnedMouse = drag->mouse;
    return noErr;
}

OSErr GetDragOrigin(DragReference drag, Point* origin)
{
    if (drag == nullptr)
        return badDragRefErr;
    *origin = drag->origin;
    return noErr;
}

OSErr ShowDragHilite(DragReference drag, RgnHandle region, bool inside)
{
    if (drag == nullptr)
        return badDragRefErr;
    const StColorPenState saved;
    const QColor qc = QApplication::palette().color(QPalette::Highlight);
    // Multiplying by 257 spreads 0 to 255 over the full 16 bits: 255 becomes 65535.
    const RGBColor hilite{UInt16(qc.red() * 257), UInt16(qc.green() * 257), UInt16(qc.blue() * 257)};
    PenNormal();
    RGBForeColor(&hilite);
    PenSize(2, 2);
    Rect bounds;
    GetRegionBounds(region, &bounds);
    // FrameRect draws within its rectangle, so growing it by the pen's 2 pixels puts the frame
    // just outside the bounds.
    if (!inside)
        InsetRect(bounds, -2, -2);
    FrameRect(bounds);
    return noErr;
}

OSErr HideDragHilite(DragReference drag)
{
    if (drag == nullptr)
        return badDragRefErr;
    return noErr;
}
