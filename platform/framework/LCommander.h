// A link of the command chain. Menu commands and keys go to the target commander, which
// handles them or passes them to its super-commander, up to the application.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <vector>

struct EventRecord;

// The framework's small command numbers.
enum : CommandT {
    cmd_Nothing = 0,
    cmd_About = 1,
    cmd_New = 2,
    cmd_Open = 3,
    cmd_Close = 4,
    cmd_Save = 5,
    cmd_SaveAs = 6,
    cmd_Revert = 7,
    cmd_PageSetup = 8,
    cmd_Print = 9,
    cmd_PrintOne = 17,
    cmd_Quit = 10,
    cmd_Undo = 11,
    cmd_Cut = 12,
    cmd_Copy = 13,
    cmd_Paste = 14,
    cmd_Clear = 15,
    cmd_SelectAll = 16,
    cmd_UseMenuItem = -1,
};

class LCommander {
public:
    explicit LCommander(LCommander* super = nullptr);
    LCommander(const LCommander&) = delete;
    LCommander& operator=(const LCommander&) = delete;
    virtual ~LCommander();

    LCommander* GetSuperCommander() const { return mSuperCommander; }
    void SetSuperCommander(LCommander* super);
    const std::vector<LCommander*>& GetSubCommanders() const { return mSubCommanders; }

    // The commander that receives commands and keys first.
    static LCommander* GetTarget() { return sTarget; }
    static bool SwitchTarget(LCommander* newTarget);
    bool IsTarget() const { return sTarget == this; }
    bool IsOnDuty() const;

    // Handles the command; the default passes it up the chain. True when handled.
    virtual Boolean ObeyCommand(CommandT command, void* param);
    // Sets the state of the command's menu item (an empty outName keeps the item's text; the
    // check mark is 0xC3, no mark 0x20); the default asks the super-commander, and a
    // command that nobody knows is disabled.
    virtual void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                                   UInt16& outMark, Str255& outName);
    // Starts at the target.
    static Boolean ProcessCommand(CommandT command, void* param = nullptr);
    static void ProcessCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                                     UInt16& outMark, Str255& outName);

    // Keys: the target's HandleKeyPress first, then up the chain. A Delete (forward delete)
    // that nobody takes is offered once more as Backspace, the toolbox's delete key.
    virtual Boolean HandleKeyPress(const EventRecord& keyEvent);
    static Boolean ProcessKeyPress(const EventRecord& keyEvent);

    // Asked before a sub-commander is deleted by a close: false keeps it.
    virtual Boolean AllowSubRemoval(LCommander* sub);
    virtual Boolean AttemptQuitSelf(SInt32 saveOption);

    // Set when the menus must be brought up to date before they are shown next.
    static bool sUpdateCommandStatus;
    static void SetUpdateCommandStatus(bool update) { sUpdateCommandStatus = update; }
    static bool GetUpdateCommandStatus() { return sUpdateCommandStatus; }

protected:
    virtual void BeTarget() {}
    virtual void DontBeTarget() {}

private:
    void AddSubCommander(LCommander* sub);
    void RemoveSubCommander(LCommander* sub);

    LCommander* mSuperCommander = nullptr;
    std::vector<LCommander*> mSubCommanders;
    static LCommander* sTarget;
};
