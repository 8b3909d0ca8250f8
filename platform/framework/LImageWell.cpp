/*
 * Shows a picture on a Qt label with a sunken border. SetPictureID puts a picture resource there
 * as an icon, while SetPicture fits a picture into a black image, which goes to the label and is
 * kept in mPicture for DrawSelf. Both drop the earlier mPicture first, so that DrawSelf can't draw
 * an outdated one.
 */
#include "framework/LImageWell.h"

#include "framework/LLayoutData.h"
#include "framework/UQtBridge.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QtBridge.h"

#include <QLabel>
#include <QPainter>

namespace {

// The width of the sunken border.
constexpr SInt16 kBorder = 2;

} // namespace

LImageWell::LImageWell(const LLayoutData& data) : LControl(data), mWell(new QLabel)
{
    mWell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mWell->setLineWidth(kBorder);
    mWell->setAlignment(Qt::AlignCenter);
    SetWidget(mWell);
    SetPictureID(SInt16(data.GetInt("picture", 0, -32768, 32767)));
}

void LImageWell::SetPictureID(SInt16 pictID)
{
    mPicture.reset();
    const QIcon icon = UQt::PictureIcon(pictID);
    mWell->setPixmap(icon.isNull() ? QPixmap()
                                   : icon.pixmap(QSize(mFrame.Width() - 8, mFrame.Height() - 8)));
}

Rect LImageWell::GetContentRect() const
{
    Rect r = mFrame;
    InsetRect(r, kBorder, kBorder);
    return r;
}

void LImageWell::SetPicture(PicHandle pic)
{
    mPicture.reset();
    const Rect content = GetContentRect();
    // A frame 4 pixels wide leaves nothing between the two borders, so the well is cleared as for
    // a null picture.
    if (pic == nullptr || content.Width() <= 0 || content.Height() <= 0) {
        mWell->setPixmap(QPixmap());
        Refresh();
        return;
    }
    QImage shown(content.Width(), content.Height(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::black);
    const QImage& source = PictureImage(*pic);
    // Keeps the proportions: a 200 by 100 picture in a 100 by 100 space becomes 100 by 50, with 25
    // black rows above and below.
    const QSize fitted = source.size().scaled(shown.size(), Qt::KeepAspectRatio);
    {
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint((shown.width() - fitted.width()) / 2, (shown.height() - fitted.height()) / 2),
                                fitted),
                          source);
    }
    // Made from the fitted image, already at the content's size.
    mPicture.reset(NewPictureFromImage(shown, Rect{0, 0, SInt16(shown.height()), SInt16(shown.width())}));
    mWell->setPixmap(QPixmap::fromImage(shown));
    Refresh();
}

void LImageWell::DrawSelf()
{
    if (mPicture)
        DrawPicture(mPicture.get(), GetContentRect());
}
