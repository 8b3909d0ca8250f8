/*
 * Shows a colour as a framed chip on a tool button and lets a click change it. HotSpotResult gets
 * a colour from the scripted answers or from Qt's dialog and passes it to SetSwatchColor, which
 * stores, shows and broadcasts it.
 */
#include "framework/LGAColorSwatchControl.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UModalScript.h"
#include "framework/UQtBridge.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

LGAColorSwatchControl::LGAColorSwatchControl(const LLayoutData& data)
    : LControl(data), mButton(new QToolButton), mColor(data.GetColor("color")),
      mPrompt(data.GetString("prompt"))
{
    mButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ShowColor();
    QObject::connect(mButton, &QToolButton::clicked,
                     [this] { UEventLoopGuard::Run([this] { HotSpotResult(1); }); });
    SetWidget(mButton);
}

void LGAColorSwatchControl::ShowColor()
{
    // At least 8 pixels each way, so that a tiny frame can't give an empty pixmap: a frame of 40
    // by 16 gives a chip of 30 by 8.
    const QSize size(std::max(8, mFrame.Width() - 10), std::max(8, mFrame.Height() - 10));
    QPixmap chip(size);
    chip.fill(UQt::ToQColor(mColor));
    QPainter p(&chip);
    p.setPen(QColor(0, 0, 0, 120));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    // The painter must let go of the pixmap before the icon copies it.
    p.end();
    mButton->setIconSize(size);
    mButton->setIcon(QIcon(chip));
}

void LGAColorSwatchControl::SetSwatchColor(const RGBColor& color)
{
    if (color == mColor)
        return;
    mColor = color;
    ShowColor();
    if (mValueMessage != 0)
        BroadcastMessage(mValueMessage, &mColor);
}

void LGAColorSwatchControl::HotSpotResult(SInt16)
{
    RGBColor chosen = mColor;
    bool ok = false;
    // The dialog would wait for a user, so it is not opened when answers are scripted or waiting
    // is ruled out.
    if (UModalScript::HasAnswers() || UModalScript::MustNotWait()) {
        ok = UModalScript::TakeColor(chosen);
    } else {
        const QColor c = QColorDialog::getColor(UQt::ToQColor(mColor), mButton->window(),
                                                UQt::ToQString(mPrompt));
        // A cancelled dialog returns an invalid colour, and the swatch stays as it was.
        ok = c.isValid();
        if (ok)
            chosen = UQt::FromQColor(c);
    }
    if (ok)
        SetSwatchColor(chosen);
}
