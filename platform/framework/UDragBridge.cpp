/*
 * Carries drags across Qt's mime data. The program's own drag travels as its record's address in
 * text, and DragFor accepts it while StCurrentDrag marks that record as current. For other mime
 * data it builds a new record with one HFS flavour per usable local file.
 */
#include "framework/UDragBridge.h"

#include "files/Files.h"

#include <QMimeData>
#include <QUrl>

namespace {

const QString kOwnDragFormat = QStringLiteral("application/x-slidaralive-drag");
DragReference sCurrent = nullptr;
std::unique_ptr<DragRecord> sIncoming;

} // namespace

QMimeData* UDragBridge::MimeDataFor(DragReference drag)
{
    auto* mime = new QMimeData;
    mime->setData(kOwnDragFormat, QByteArray::number(quintptr(drag)));
    return mime;
}

DragReference UDragBridge::DragFor(const QMimeData* mime)
{
    if (mime == nullptr)
        return nullptr;
    // The text is compared with the current drag and not turned back into a pointer, so a leftover
    // address gives nil.
    if (mime->hasFormat(kOwnDragFormat))
        return sCurrent != nullptr && mime->data(kOwnDragFormat) == QByteArray::number(quintptr(sCurrent))
                   ? sCurrent
                   : nullptr;
    auto drag = std::make_unique<DragRecord>();
    DragItemRef ref = 0;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        HFSFlavor flavor;
        if (FSpFromPath(url.toLocalFile().toStdString(), flavor.fileSpec) != noErr)
            continue;
        FInfo info;
        if (FSpGetFInfo(flavor.fileSpec, info) == noErr) {
            flavor.fileType = info.fdType;
            flavor.fileCreator = info.fdCreator;
            flavor.fdFlags = info.fdFlags;
        }
        UInt8 bytes[kHFSFlavorSize];
        StoreHFSFlavor(flavor, bytes);
        // Skipped URLs use up no number: if the second of three is unusable, the items are 1 and
        // 2.
        AddDragItemFlavor(drag.get(), ++ref, flavorTypeHFS, bytes, kHFSFlavorSize, 0);
    }
    if (drag->items.empty())
        return nullptr;
    // This frees the previous incoming record, so references to it end here.
    sIncoming = std::move(drag);
    return sIncoming.get();
}

UDragBridge::StCurrentDrag::StCurrentDrag(DragReference drag) : mPrevious(sCurrent)
{
    sCurrent = drag;
}

UDragBridge::StCurrentDrag::~StCurrentDrag() { sCurrent = mPrevious; }
