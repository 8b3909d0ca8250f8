// The Finder as this desktop offers it: the events a program sends to the Finder's process
// (system/Processes.h) are carried out by the desktop. Revealing items ('misc'/'mvis') asks
// the file manager's D-Bus service (org.freedesktop.FileManager1, ShowItems) and, when no file
// manager answers, opens the item's folder; opening documents ('aevt'/'odoc') hands each file
// to the program the desktop associates with it (xdg-open, through Qt). Programs and desktop
// launchers are never started this way: an executable file or a ".desktop" file is refused.
#pragma once

#include "framework/AppleEvents.h"
#include "toolbox/MacTypes.h"

#include <filesystem>
#include <functional>

constexpr AEEventClass kAEMiscStandards = 'misc';
constexpr AEEventID kAEMakeObjectsVisible = 'mvis';

using AESendMode = SInt32;
constexpr AESendMode kAENoReply = 0x00000001;
constexpr AESendMode kAECanInteract = 0x00000010;
using AESendPriority = SInt16;
constexpr AESendPriority kAENormalPriority = 0;
constexpr SInt32 kAEDefaultTimeout = -1;

constexpr OSErr connectionInvalid = -609;

// Sends the event to its target. noErr once the desktop has been asked; connectionInvalid
// for a target that is not the Finder, errAEEventNotHandled for an event the Finder does not
// take, errAEDescNotFound or errAEWrongDataType for a missing or malformed direct object, and
// the first error of the items (fnfErr, or paramErr for a file that may not be opened).
// No reply is given.
OSErr AESend(const AppleEvent& event, AppleEvent& reply, AESendMode sendMode, AESendPriority priority,
             SInt32 timeOutInTicks);

class UFinderDesktop {
public:
    enum class EAction { ShowItem, OpenFolder, OpenFile };
    // Carries out one action on one path; false when the desktop could not.
    using Handler = std::function<bool(EAction action, const std::filesystem::path& path)>;
    // Tests replace the desktop (nullptr restores it).
    static void SetHandler(Handler handler);
    // The desktop's own way: the file manager over D-Bus, xdg-open through Qt.
    static bool Carry(EAction action, const std::filesystem::path& path);
};
