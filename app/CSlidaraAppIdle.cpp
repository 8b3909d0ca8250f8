#include "app/CSlidaraApp.h"

void CSlidaraApp::SpendTime(const EventRecord& /*event*/)
{
    // Nothing is pending yet: the idler is started only when there is work for it.
}
