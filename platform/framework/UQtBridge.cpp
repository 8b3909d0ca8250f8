/*
 * Converts layout data, colours and pictures into the Qt values that the framework's widgets need,
 * and picks the window a dialog opens over.
 */
#include "framework/UQtBridge.h"

#include "framework/LLayoutData.h"
#include "quickdraw/Picture.h"
#include "quickdraw/QtBridge.h"

#include <QApplication>
#include <QMainWindow>
#include <QPixmap>

namespace UQt {

RGBColor FromQColor(const QColor& c)
{
    // Keeps 16 bits per channel, so a colour made by ToQColor comes back unchanged; alpha is
    // dropped.
    const QRgba64 v = c.rgba64();
    return RGBColor{v.red(), v.green(), v.blue()};
}

QFont LayoutFont(const LLayoutData& data, const QFont& base)
{
    QFont font = base;
    const LLayoutData f = data.GetObject("font");
    // Set only when given, since the fallback of 12 would otherwise overwrite the base font's
    // size.
    if (f.Has("size"))
        font.setPointSize(f.GetInt("size", 12, 6, 96));
    font.setBold(f.GetBool("bold", font.bold()));
    font.setItalic(f.GetBool("italic", font.italic()));
    return font;
}

QIcon PictureIcon(SInt16 pictID)
{
    if (pictID == 0)
        return {};
    UniquePicture pic(GetPicture(pictID));
    if (!pic)
        return {};
    return QIcon(QPixmap::fromImage(PictureImage(*pic)));
}

QIcon PictureIcon(const LLayoutData& data, const char* key)
{
    // The bounds are those of SInt16, so the cast cannot change a value within them.
    return PictureIcon(static_cast<SInt16>(data.GetInt(key, 0, -32768, 32767)));
}

Qt::Alignment LayoutAlignment(const LLayoutData& data, Qt::Alignment def)
{
    const std::string align = data.GetString("align");
    if (align == "center")
        return Qt::AlignHCenter;
    if (align == "right")
        return Qt::AlignRight;
    if (align == "left")
        return Qt::AlignLeft;
    // Reached for a missing "align" and for any unknown word.
    return def;
}

QWidget* DialogParent()
{
    QWidget* active = QApplication::activeWindow();
    // An active palette is a Qt::Tool window; the search below then looks for a main window that
    // is visible and not minimized.
    if (active != nullptr && active->windowType() != Qt::Tool)
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) != nullptr && top->isVisible() && !top->isMinimized())
            return top;
    return nullptr;
}

} // namespace UQt
