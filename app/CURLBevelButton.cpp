/*
 * Takes its address from the layout once, at construction; a click opens it before listeners are
 * told.
 */
#include "app/CURLBevelButton.h"

#include "app/CSlidaraApp.h"
#include "framework/LLayoutData.h"

CURLBevelButton::CURLBevelButton(const LLayoutData& data)
    : LBevelButton(data), mURL(data.GetString("url"))
{
}

void CURLBevelButton::HotSpotResult(SInt16)
{
    CSlidaraApp::OpenURL(mURL);
    BroadcastValueMessage();
}
