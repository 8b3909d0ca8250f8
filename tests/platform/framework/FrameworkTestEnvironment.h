// What every framework test shares: the Qt application (made once for the whole run), the
// registered classes and the test layouts.
#pragma once

#include "framework/LLayoutData.h"
#include "framework/LWindow.h"

#include <memory>
#include <string>

namespace FrameworkTest {

// The text of a file in tests/data/framework.
std::string ReadDataFile(const std::string& name);
// A window of the layout file (or text), owned by the caller.
std::unique_ptr<LWindow> MakeWindow(const std::string& fileName);
std::unique_ptr<LWindow> MakeWindowFromText(const std::string& json);
// Lets Qt process what is pending (paints, deferred calls).
void Pump();

} // namespace FrameworkTest
