// The application's own resource file, SlidaraLive.rsrc in the bundle folder: the folder that
// SLIDARA_BUNDLE names, else <executable's folder>/../share/slidaralive (the build tree and
// an installed copy), else the share folder of the installation prefix.
#pragma once

#include "toolbox/MacTypes.h"

#include <filesystem>

// The bundle folder by the rule above: the first candidate that exists (the last one when none
// does).
std::filesystem::path GetBundleFolder();

// Opens the application's resource file read-only and makes it current; fnfErr when it is
// missing, mapReadErr when it is damaged.
OSErr OpenApplicationResFile(SInt16& refNum);
