// The layout reader: any bytes as a window layout ('PPob': LLayoutData::Parse, then
// LWindow::CreateWindow, which hands each pane's data to its class). Damaged JSON, wrong types,
// huge counts and deep nesting must give LException, never a crash. Menus have their own
// target (FuzzMenu).
#include "FuzzQt.h"

#include "framework/LLayoutData.h"
#include "framework/LTableView.h"
#include "framework/LWindow.h"
#include "framework/URegistrar.h"
#include "toolbox/LException.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

void SetUpOnce()
{
    static const bool done = [] {
        fuzz::MakeQtApplication();
        URegistrar::RegisterFrameworkClasses();
        URegistrar::RegisterClass<LTableView>(LTableView::class_ID);
        return true;
    }();
    (void)done;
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
    return 0;
}
