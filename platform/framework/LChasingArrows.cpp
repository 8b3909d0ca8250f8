/*
 * Shows a Qt progress bar whose 0 to 0 range makes it run as a busy indicator.
 */
#include "framework/LChasingArrows.h"

#include <QProgressBar>

LChasingArrows::LChasingArrows(const LLayoutData& data) : LPane(data)
{
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    SetWidget(busy);
}
