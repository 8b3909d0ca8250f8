// Calls into parts of the program that other work brings in: the plug-ins that come with a
// set. Each call is made only when its part is in the build (the class has the member).
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

namespace UOptionalCalls {

template <class Manager>
concept HasSetPlugIns = requires(Manager& manager, FSSpec& folder) {
    manager.ClearSetPlugIns();
    manager.InitSetPlugIns(folder);
};

// The plug-ins of the set before go; those of the folder beside the new set come (none when
// the folder is an empty specification).
template <class Manager>
void ReplaceSetPlugIns(Manager& manager, FSSpec folder)
{
    if constexpr (HasSetPlugIns<Manager>) {
        manager.ClearSetPlugIns();
        if (!folder.name.IsEmpty())
            manager.InitSetPlugIns(folder);
    }
}

} // namespace UOptionalCalls
