/*
 * Shows a sunken QFrame line, horizontal if the pane is at least as wide as tall.
 */
#include "framework/LSeparatorLine.h"

#include <QFrame>

LSeparatorLine::LSeparatorLine(const LLayoutData& data) : LPane(data)
{
    auto* line = new QFrame;
    line->setFrameShape(mFrame.Width() >= mFrame.Height() ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    SetWidget(line);
}
