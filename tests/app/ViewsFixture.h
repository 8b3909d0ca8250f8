// What the tests of the small views share: the application's resource file, the windowless
// application object (it brings the Qt application), the pane classes registered, a window
// built from layout text, and clicks given as a user would.
#pragma once

#include "app/CBorderView.h"
#include "app/CLiveResizeAttachment.h"
#include "app/CNudgeControl.h"
#include "app/CPictFrameView.h"
#include "app/CSlidaraApp.h"
#include "app/CSlidaraWindow.h"
#include "app/CSplashView.h"
#include "app/CTextPosControl.h"
#include "app/CTextStyleGroupView.h"
#include "app/CURLBevelButton.h"
#include "events/UScriptedInput.h"
#include "framework/LControl.h"
#include "framework/LLayoutData.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ViewsFixture : public ::testing::Test {
protected:
    ViewsFixture()
    {
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr) << "the application's resource file is built";
        mApp = std::make_unique<CSlidaraApp>();
        URegistrar::RegisterFrameworkClasses();
        URegistrar::RegisterClass<CTextStyleGroupView>(CTextStyleGroupView::class_ID);
        URegistrar::RegisterClass<CTextPosControl>(CTextPosControl::class_ID);
        URegistrar::RegisterClass<CNudgeControl>(CNudgeControl::class_ID);
        URegistrar::RegisterClass<CURLBevelButton>(CURLBevelButton::class_ID);
        URegistrar::RegisterClass<CPictFrameView>(CPictFrameView::class_ID);
        URegistrar::RegisterClass<CBorderView>(CBorderView::class_ID);
        URegistrar::RegisterClass<CSlidaraWindow>(CSlidaraWindow::class_ID);
        URegistrar::RegisterClass<CLiveResizeAttachment>(CLiveResizeAttachment::class_ID);
        URegistrar::RegisterClass<CSplashView>(CSplashView::class_ID);
    }
    ~ViewsFixture() override
    {
        UScriptedInput::Stop();
        mWindow.reset();
        mApp.reset();
        CloseResFile(mResRef);
    }

    LWindow& MakeWindow(const std::string& json)
    {
        mWindow.reset(LWindow::CreateWindow(LLayoutData::Parse(json), mApp.get()));
        return *mWindow;
    }

    // A press at one port point of the control's window and a release at another, tracked
    // by the control as a user's click would be.
    void PressAndRelease(LControl& control, Point from, Point to)
    {
        Point globalFrom = from;
        Point globalTo = to;
        mWindow->PortToGlobal(globalFrom);
        mWindow->PortToGlobal(globalTo);
        UScriptedInput::MouseDown(globalFrom);
        EventRecord down;
        ASSERT_TRUE(GetNextEvent(mDownMask, down));
        UScriptedInput::MouseUp(globalTo);
        SMouseDownEvent click;
        click.macEvent = down;
        click.wherePort = click.whereLocal = from;
        control.Click(click);
    }

    SInt16 mResRef = 0;
    std::unique_ptr<CSlidaraApp> mApp;
    std::unique_ptr<LWindow> mWindow;
};
