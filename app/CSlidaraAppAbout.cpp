#include "app/CSlidaraApp.h"
#include "app/CSplashView.h"

#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "resources/Resources.h"
#include "toolbox/Ticks.h"

namespace {

// The web buttons of the about box: each opens its page, then the box closes.
bool IsWebButtonMessage(MessageT message)
{
    return message == 'urCO' || message == 'urSL' || message == 'urCH';
}

} // namespace

void CSlidaraApp::ShowAboutBox()
{
    UseResFile(mAppResRef);
    StDialogHandler dialog(kAboutBoxLayoutID, this);
    const UInt32 start = TickCount();
    LWindow* window = dialog.GetDialog();

    LStr255 version;
    GetVersShortString(version);
    window->FetchPaneByID<LStaticText>('vers')->SetDescriptor(version);
    auto* splash = window->FetchPaneByID<CSplashView>('spvw');
    splash->SetPort(window->GetMacPort());

    window->Show();
    window->Select();
    window->Refresh();
    window->UpdatePort();

    for (;;) {
        const MessageT message = dialog.DoDialog();
        if (message == msg_OK || IsWebButtonMessage(message))
            break;
        // The figure runs until the mouse goes down; the next pass takes the click.
        if (TickCount() - start >= kAboutAnimationDelay)
            splash->AdvanceFrame();
    }
}
