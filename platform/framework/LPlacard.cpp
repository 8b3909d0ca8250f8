/*
 * Backs the view with a sunken QFrame, which SetWidget takes over.
 */
#include "framework/LPlacard.h"

#include <QFrame>

LPlacard::LPlacard(const LLayoutData& data) : LView(data)
{
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    SetWidget(frame);
}
