// The Qt application of a fuzz target that needs one (windows, text, or an application object
// of the framework, which would otherwise make its own): made once, without a screen, and
// kept to the end of the process, since Qt cannot be taken down from an exit handler. Text
// is drawn with the DejaVu fonts alone: looking through every installed font for each new
// family name and character would take most of a target's time.
#pragma once

#include "FuzzSupport.h"

#include <QApplication>

#include <fstream>

namespace fuzz {

inline void MakeQtApplication()
{
    if (QApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path fonts = Sandbox() / "fonts.conf";
    std::ofstream(fonts) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                         << "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                         << "  <cachedir>" << (Sandbox() / "XDG_CACHE_HOME/fontconfig").string() << "</cachedir>\n"
                         << "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", fonts.c_str(), 1);
    static int argc = 1;
    static char name[] = "SlidaraLive fuzz target";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace fuzz
