// The layout reader: any bytes as a window layout ('PPob') and as a menu ('MENU'). Damaged
// JSON, wrong types, huge counts and deep nesting must give LException, never a crash.
#include "framework/LLayoutData.h"
#include "framework/LMenu.h"
#include "framework/LTableView.h"
#include "framework/LWindow.h"
#include "framework/URegistrar.h"
#include "toolbox/LException.h"

#include <QApplication>

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

void SetUpOnce()
{
    if (QApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "FuzzLayout";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt cannot be taken down from an exit handler.
    new QApplication(argc, argv);
    URegistrar::RegisterFrameworkClasses();
    URegistrar::RegisterClass<LTableView>(LTableView::class_ID);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetUpOnce();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::unique_ptr<LWindow> window(LWindow::CreateWindow(LLayoutData::Parse(text), nullptr));
    } catch (const LException&) {
    }
    try {
        const LMenu menu(128, text);
        for (SInt16 i = 0; i <= menu.CountItems() + 1; ++i)
            (void)menu.CommandFromIndex(i);
    } catch (const LException&) {
    }
    return 0;
}
