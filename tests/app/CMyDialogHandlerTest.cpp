// The dialog handler that remembers the event of its last pass.
#include "app/CMyDialogHandler.h"

#include "app/CSlidaraApp.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "framework/LWindow.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

namespace {

// Opens the application's resources and registers the framework classes before each test builds
// its dialog, and clears the script afterwards so that no scripted input reaches the next test.
class MyDialogHandlerTest : public ::testing::Test {
protected:
    MyDialogHandlerTest()
    {
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        URegistrar::RegisterFrameworkClasses();
    }
    ~MyDialogHandlerTest() override
    {
        UModalScript::Clear();
        CloseResFile(mResRef);
    }

    SInt16 mResRef = 0;
    CSlidaraApp mApp;
};

TEST_F(MyDialogHandlerTest, KeepsTheEventOfTheLastPass)
{
    CMyDialogHandler handler(CSlidaraApp::kSaveChangesDialogID, &mApp);
    UModalScript::PressKey('x', true);
    // One pass takes the key press, which yields no message; the event itself is then read from
    // the handler.
    EXPECT_EQ(handler.DoDialog(), msg_Nothing);
    ASSERT_TRUE(handler.GetGotEvent());
    EventRecord event;
    handler.GetEventRecord(event);
    EXPECT_EQ(event.what, keyDown);
    EXPECT_EQ(char(event.message & charCodeMask), 'x');
    // The true passed to PressKey shows up as the command modifier.
    EXPECT_NE(event.modifiers & cmdKey, 0);
}

TEST_F(MyDialogHandlerTest, SimulatedClickOnlyFlashesTheButton)
{
    CMyDialogHandler handler(CSlidaraApp::kSaveChangesDialogID, &mApp);
    auto* button = handler.GetDialog()->FetchPaneByID<LControl>(CSlidaraApp::msg_DontSave);
    // Checked before the flash, as the button must have a system control for this test to mean
    // anything.
    ASSERT_TRUE(button->HasSystemControl());
    CMyDialogHandler::SimulateButtonClick(button);
    // A real click would give the button's message here; the simulated one leaves nothing behind.
    EXPECT_EQ(handler.DoDialog(), msg_Nothing);
    CMyDialogHandler::SimulateButtonClick(nullptr);   // no button: nothing to flash
}

} // namespace
