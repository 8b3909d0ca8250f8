/*
 * Sets up the Qt application and the class registry once for the whole test run, and gives the
 * tests helpers to build windows from layout text. MakeWindow reads a file and hands its text to
 * MakeWindowFromText, which parses it and creates the window.
 */
#include "FrameworkTestEnvironment.h"
#include "QtTestApplication.h"

#include "framework/LTableView.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class QtEnvironment : public QtTestApplication {
public:
    QtEnvironment() : QtTestApplication("test_platform_framework") {}
    void SetUp() override
    {
        QtTestApplication::SetUp();
        URegistrar::RegisterFrameworkClasses();
        URegistrar::RegisterClass<LTableView>(LTableView::class_ID);
    }
    void TearDown() override
    {
        // Scripted input that a test left over is dropped before the application's own teardown.
        UModalScript::Clear();
        QtTestApplication::TearDown();
    }
};

// Runs during static initialisation, so the environment is known before the tests start.
// GoogleTest owns the object and deletes it; nothing here may.
[[maybe_unused]] auto* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

namespace FrameworkTest {

std::string ReadDataFile(const std::string& name)
{
    const char* root = std::getenv("SLIDARA_TEST_DATA");
    const std::string dir = root != nullptr
                                ? std::string(root)
                                : (std::filesystem::path(__FILE__).parent_path() / "../../data").string();
    // A file that cannot be opened is not reported here: the result is then an empty string.
    std::ifstream in(dir + "/framework/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<LWindow> MakeWindowFromText(const std::string& json)
{
    return std::unique_ptr<LWindow>(LWindow::CreateWindow(LLayoutData::Parse(json), nullptr));
}

std::unique_ptr<LWindow> MakeWindow(const std::string& fileName)
{
    return MakeWindowFromText(ReadDataFile(fileName));
}

void Pump()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace FrameworkTest
