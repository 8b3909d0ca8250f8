// Small images stored as image files inside resources (patterns, cursors, icons).
#include "quickdraw/QDInternal.h"

#include <QBuffer>
#include <QImageReader>

namespace QD {

bool IsPNG(const UInt8* data, std::size_t size)
{
    static constexpr UInt8 kSignature[] = {0x89, 'P', 'N', 'G'};
    return data && size >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), data);
}

QImage ReadImageData(const UInt8* data, std::size_t size, int maxSide)
{
    if (!data || size == 0)
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The size is checked before anything is decoded.
    const QSize s = reader.size();
    if (!s.isValid() || s.width() > maxSide || s.height() > maxSide)
        return {};
    return reader.read();
}

} // namespace QD
