// The system Sounds folder (the freedesktop sound theme's folder, or the one SLIDARA_SOUNDS
// names): the sound files it lists, and a sound found by its file name among them. A name is
// only ever compared with the names the folder lists, never joined to a path, so a name with
// '/' or ".." (a name from a set file, say) finds nothing outside the folder.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacErrors.h"

#include <string>
#include <string_view>
#include <vector>

// The names of the files in the Sounds folder, sorted; empty when there is no folder.
std::vector<std::string> ListSystemSounds();
// The file of that name in the Sounds folder: fnfErr when the folder lists no such file.
OSErr FindSystemSound(std::string_view name, FSSpec& spec);
