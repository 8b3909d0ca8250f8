// The web browsers of this desktop, from its application entries (freedesktop .desktop files
// in the "applications" folders of $XDG_DATA_HOME and $XDG_DATA_DIRS): an entry that opens web
// addresses (MimeType x-scheme-handler/http or https), or web pages (text/html) when it calls
// itself a web browser (Categories WebBrowser), so that editors of pages do not count. The
// desktop's default browser is the entry that `xdg-mime query default` names for web
// addresses (then for web pages).
//
// A browser is started on a local page by its entry's Exec line, split into arguments as the
// entry format quotes them, its field codes expanded (%f %F the page's path, %u %U its file
// URL, %i the icon, %c the name, %k the entry file; the others dropped); the page goes last
// when the line has no field code for it. The program is run directly, never through a shell,
// so that no name or path can become a command.
#pragma once

#include "toolbox/MacTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct WebBrowser {
    std::string desktopID;            // "web-browser.desktop"
    std::filesystem::path entryFile;
    std::string name;                 // the entry's Name
    std::string icon;
    std::vector<std::string> exec;    // the Exec line split into arguments, field codes kept
};

class UWebBrowsers {
public:
    // The desktop's default browser first (when it has one that is installed), then the
    // other browsers by name. Empty when the desktop has none.
    static std::vector<WebBrowser> Find();

    // A browser of an entry's text, nullopt when the entry is no browser or cannot be started
    // (not an application, hidden, no Exec, a TryExec program that is not there).
    static std::optional<WebBrowser> ParseEntry(std::string_view text, std::string desktopID,
                                                std::filesystem::path entryFile);
    // The Exec value split into arguments (nullopt for a line whose quoting is broken).
    static std::optional<std::vector<std::string>> SplitExec(std::string_view exec);
    // The command that opens the page (an absolute path) in the browser.
    static std::vector<std::string> CommandFor(const WebBrowser& browser, const std::filesystem::path& page);
    // Starts the browser on the page, detached; noErr once it started.
    static OSErr OpenPage(const WebBrowser& browser, const std::filesystem::path& page);
};
