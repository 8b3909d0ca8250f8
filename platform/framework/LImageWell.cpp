#include "framework/LImageWell.h"

#include "framework/LLayoutData.h"
#include "framework/UQtBridge.h"

#include <QLabel>

LImageWell::LImageWell(const LLayoutData& data) : LControl(data), mWell(new QLabel)
{
    mWell->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    mWell->setAlignment(Qt::AlignCenter);
    SetWidget(mWell);
    SetPictureID(SInt16(data.GetInt("picture", 0, -32768, 32767)));
}

void LImageWell::SetPictureID(SInt16 pictID)
{
    const QIcon icon = UQt::PictureIcon(pictID);
    mWell->setPixmap(icon.isNull() ? QPixmap()
                                   : icon.pixmap(QSize(mFrame.Width() - 8, mFrame.Height() - 8)));
}
