// Small conversions between the framework's values and Qt's, for the framework's own files.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "toolbox/MacTypes.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <string>
#include <string_view>

class LLayoutData;
class QWidget;

namespace UQt {

inline QString ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string ToStd(const QString& s) { return s.toStdString(); }
inline QColor ToQColor(const RGBColor& c) { return QColor::fromRgba64(c.red, c.green, c.blue); }
RGBColor FromQColor(const QColor& c);

// The layout's "font": { "size": 11, "bold": true, "italic": false } on the default font.
QFont LayoutFont(const LLayoutData& data, const QFont& base);
// The picture 'PICT' id named by the layout's key (0 or missing: no icon).
QIcon PictureIcon(const LLayoutData& data, const char* key);
QIcon PictureIcon(SInt16 pictID);
// The layout's "align": "left", "center" or "right".
Qt::Alignment LayoutAlignment(const LLayoutData& data, Qt::Alignment def);

// The window a dialog opens over, centred: the window the user works in, unless that is a
// palette, when it is the document window; nullptr when there is neither (the dialog then
// opens in the middle of the main screen).
QWidget* DialogParent();

} // namespace UQt
