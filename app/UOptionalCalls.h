// Calls into parts of the program that other work brings in: the shows and the plug-ins that
// come with a set. Each call is made only when its part is in the build (the class has the
// member); until then the controls that need it stay off.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

namespace UOptionalCalls {

template <class Track>
concept CanPlayShow = requires(Track& track) { track.PlayShow(SInt32(0)); };

template <class Manager>
concept HasSetPlugIns = requires(Manager& manager, FSSpec& folder) {
    manager.ClearSetPlugIns();
    manager.InitSetPlugIns(folder);
};

// Plays the show from the slide at the index (0: the first); false when there are no shows.
template <class Track>
bool PlayShow(Track& track, SInt32 index)
{
    if constexpr (CanPlayShow<Track>) {
        track.PlayShow(index);
        return true;
    } else {
        return false;
    }
}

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
