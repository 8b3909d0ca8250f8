/*
 * Builds the header as an LView whose widget is a raised QFrame.
 */
#include "framework/LWindowHeader.h"

#include <QFrame>

LWindowHeader::LWindowHeader(const LLayoutData& data) : LView(data)
{
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setAutoFillBackground(false);
    SetWidget(frame);
}
