// The Qt application of a test executable that shows widgets: made once before the first test
// (unless one exists) and gone after the last. Register it with
// ::testing::AddGlobalTestEnvironment(new QtTestApplication("test_name")).
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class QtTestApplication : public ::testing::Environment {
public:
    explicit QtTestApplication(const char* name) : mName(name) {}

    void SetUp() override
    {
        if (QApplication::instance() == nullptr) {
            mArgv[0] = const_cast<char*>(mName);
            mApp = std::make_unique<QApplication>(mArgc, mArgv);
        }
    }
    void TearDown() override { mApp.reset(); }

private:
    const char* mName;
    int mArgc = 1;
    char* mArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> mApp;
};
