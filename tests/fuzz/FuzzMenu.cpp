// The menu reader: any bytes as a menu's data ('MENU', LMenu). Damaged JSON, wrong types and
// huge item lists must give LException, never a crash; every item of a menu that was read
// gives its command.
#include "FuzzQt.h"

#include "framework/LMenu.h"
#include "toolbox/LException.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::MakeQtApplication();
    try {
        const LMenu menu(128, std::string_view(reinterpret_cast<const char*>(data), size));
        for (SInt16 i = 0; i <= menu.CountItems() + 1; ++i)
            (void)menu.CommandFromIndex(i);
    } catch (const LException&) {
    }
    return 0;
}
