#include "app/CSlidaraApp.h"

#include "resources/Resources.h"

void CSlidaraApp::ListenToMessage(MessageT /*message*/, void* /*param*/)
{
    // The refreshers set the flag while they write the link panel's controls.
    if (mIgnoreMessages)
        return;
    UseResFile(mAppResRef);
}
