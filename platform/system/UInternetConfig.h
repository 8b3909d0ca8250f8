// Opening web addresses in the user's programs (the desktop's URL handlers, xdg-open through
// Qt). Only web and mail addresses (http, https, mailto) are handed on: any other scheme, a
// file address included, is refused, so that a text from a layout or a set cannot start
// local programs or open local files. The one local file that can be opened is a web page
// (.htm, .html), in the user's browser.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <cstddef>
#include <functional>
#include <string_view>

class UInternetConfig {
public:
    // True when a desktop session can open addresses (a GUI application exists).
    static bool PP_ICAvailable();
    // Opens url[selStart, selEnd) (the whole text when the selection is empty); the hint
    // names a scheme to assume and is not used here. paramErr for an address that is refused
    // or empty, noErr once the desktop has been asked.
    static OSErr PP_ICLaunchURL(const Str255& hint, const char* url, SInt32 length, SInt32& selStart,
                                SInt32& selEnd);

    // Opens a local web page (an existing file whose name ends in .htm or .html) in a browser
    // of the desktop, by its index in UWebBrowsers::Find (0 the default browser; an index past
    // the last gives the default); without any, in the desktop's way. paramErr for any other
    // file, noErr once the browser started or the desktop has been asked.
    static OSErr PP_ICLaunchPage(const FSSpec& page, std::size_t browser = 0);

    // Tests replace the desktop: the hook receives each address instead (nullptr restores it).
    using Launcher = std::function<bool(std::string_view url)>;
    static void SetLauncher(Launcher launcher);
};
