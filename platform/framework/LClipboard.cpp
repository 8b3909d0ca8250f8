/*
 * Moves typed blocks of bytes to and from Qt's clipboard. SetData stores the exact bytes under a
 * private format and, for text and pictures, adds a standard form that other programs can read.
 * GetData looks for the private format first and converts the standard form only when that is
 * absent.
 */
#include "framework/LClipboard.h"

#include "framework/UQtBridge.h"
#include "quickdraw/Picture.h"
#include "quickdraw/QtBridge.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <memory>

namespace {

QString FormatOf(ResType type)
{
    return QStringLiteral("application/x-slidaralive-") + UQt::ToQString(FourCCToString(type));
}

// Qt owns the data on the clipboard, so adding a type means filling a new object with the old
// formats and handing that over.
QMimeData* Copy(const QMimeData* from)
{
    auto* copy = new QMimeData;
    if (from != nullptr)
        for (const QString& format : from->formats())
            copy->setData(format, from->data(format));
    return copy;
}

// Returns 0 for a null handle or a failed resize, so a caller cannot tell these from an absent or
// empty type.
Size Store(const QByteArray& bytes, Handle ioData)
{
    if (ioData == nullptr || !SetHandleSize(ioData, bytes.size()))
        return 0;
    std::memcpy(ioData->bytes.data(), bytes.constData(), std::size_t(bytes.size()));
    return bytes.size();
}

} // namespace

void LClipboard::SetData(ResType type, const void* data, Size size, bool reset)
{
    QClipboard* clipboard = QApplication::clipboard();
    QMimeData* mime = reset ? new QMimeData : Copy(clipboard->mimeData());
    const QByteArray bytes(static_cast<const char*>(data), qsizetype(size));
    if (type == 'TEXT') {
        mime->setText(QString::fromUtf8(bytes));
    } else if (type == 'PICT') {
        HandleBlock block{std::vector<UInt8>(bytes.begin(), bytes.end())};
        UniquePicture pic(PictureFromHandle(&block));
        // Bytes that give no picture are still stored in the private format below.
        if (pic)
            mime->setImageData(PictureImage(*pic));
    }
    mime->setData(FormatOf(type), bytes);
    // The clipboard takes ownership of mime, so it is not deleted here.
    clipboard->setMimeData(mime);
}

Size LClipboard::GetData(ResType type, Handle ioData)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (mime == nullptr)
        return 0;
    if (mime->hasFormat(FormatOf(type)))
        return Store(mime->data(FormatOf(type)), ioData);
    // Text from another program arrives as UTF-8, and the count is in bytes: a single "é" gives 2.
    if (type == 'TEXT' && mime->hasText())
        return Store(mime->text().toUtf8(), ioData);
    if (type == 'PICT' && mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        UniquePicture pic(NewPictureFromImage(image, Rect{}));
        UniqueHandle pict = pic ? PictureToHandle(pic.get()) : nullptr;
        if (pict)
            return Store(QByteArray(reinterpret_cast<const char*>(pict->bytes.data()),
                                    qsizetype(pict->bytes.size())), ioData);
    }
    return 0;
}
