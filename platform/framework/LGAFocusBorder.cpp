/*
 * Gives the view a sunken Qt frame that takes no keyboard focus itself.
 */
#include "framework/LGAFocusBorder.h"

#include <QFrame>

LGAFocusBorder::LGAFocusBorder(const LLayoutData& data) : LView(data)
{
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    frame->setFocusPolicy(Qt::NoFocus);
    SetWidget(frame);
}
