/*
 * Links commanders into a tree and passes commands, status queries and keys up it. The Process
 * functions start at the shared sTarget; whatever a commander does not handle goes to its super
 * commander until the chain ends. SwitchTarget moves the target and marks the command status as
 * out of date. A commander owns those below it and deletes them when it dies.
 */
#include "framework/LCommander.h"

#include "events/Events.h"
#include "events/KeyCodes.h"

#include <algorithm>

LCommander* LCommander::sTarget = nullptr;
bool LCommander::sUpdateCommandStatus = false;

LCommander::LCommander(LCommander* super)
{
    SetSuperCommander(super);
}

LCommander::~LCommander()
{
    // Sub-commanders die first: they may still call up the chain while they go.
    while (!mSubCommanders.empty())
        delete mSubCommanders.back();
    // Checked after the sub-commanders are gone, because a dying target hands the role to its
    // super commander, which may be this one.
    if (sTarget == this)
        SwitchTarget(mSuperCommander);
    if (mSuperCommander != nullptr)
        mSuperCommander->RemoveSubCommander(this);
}

void LCommander::SetSuperCommander(LCommander* super)
{
    if (super == mSuperCommander)
        return;
    if (mSuperCommander != nullptr)
        mSuperCommander->RemoveSubCommander(this);
    // Both sides of the link change together: the old super forgets this commander before the new
    // one lists it, so only one will delete it.
    mSuperCommander = super;
    if (super != nullptr)
        super->AddSubCommander(this);
}

void LCommander::AddSubCommander(LCommander* sub) { mSubCommanders.push_back(sub); }

void LCommander::RemoveSubCommander(LCommander* sub)
{
    std::erase(mSubCommanders, sub);
}

bool LCommander::IsOnDuty() const
{
    // On duty means being the target or standing above it, so the walk goes up from the target.
    for (const LCommander* c = sTarget; c != nullptr; c = c->mSuperCommander)
        if (c == this)
            return true;
    return false;
}

bool LCommander::SwitchTarget(LCommander* newTarget)
{
    if (newTarget == sTarget)
        return true;
    LCommander* old = sTarget;
    // The target is set before the two calls, so both the old and the new commander already see
    // the new one.
    sTarget = newTarget;
    if (old != nullptr)
        old->DontBeTarget();
    if (newTarget != nullptr)
        newTarget->BeTarget();
    sUpdateCommandStatus = true;
    return true;
}

Boolean LCommander::ObeyCommand(CommandT command, void* param)
{
    return mSuperCommander != nullptr && mSuperCommander->ObeyCommand(command, param);
}

void LCommander::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                                   UInt16& outMark, Str255& outName)
{
    // A command that nobody up the chain claims ends at the top, where it is disabled.
    if (mSuperCommander != nullptr)
        mSuperCommander->FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
    else
        outEnabled = false;
}

Boolean LCommander::ProcessCommand(CommandT command, void* param)
{
    return sTarget != nullptr && sTarget->ObeyCommand(command, param);
}

void LCommander::ProcessCommandStatus(CommandT command, Boolean& outEnabled,
                                      Boolean& outUsesMark, UInt16& outMark, Str255& outName)
{
    // These defaults hold when there is no target. The name is not set here, so the caller must
    // give outName a starting value.
    outEnabled = false;
    outUsesMark = false;
    outMark = 0x20;
    if (sTarget != nullptr)
        sTarget->FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

Boolean LCommander::HandleKeyPress(const EventRecord& keyEvent)
{
    return mSuperCommander != nullptr && mSuperCommander->HandleKeyPress(keyEvent);
}

Boolean LCommander::ProcessKeyPress(const EventRecord& keyEvent)
{
    if (sTarget == nullptr)
        return false;
    if (sTarget->HandleKeyPress(keyEvent))
        return true;
    // On Linux desktops Delete deletes a selection as Backspace does: a Delete that the chain
    // leaves goes round it once more as Backspace.
    if (UInt16((keyEvent.message & keyCodeMask) >> 8) != kKeyForwardDelete || sTarget == nullptr)
        return false;
    // Only the message changes in the copy: the key code goes in the byte above the character
    // code, where the test above reads it. Modifiers and the other fields stay.
    EventRecord asBackspace = keyEvent;
    asBackspace.message = UInt64(kKeyDelete) << 8 | SpecialCharCode(kKeyDelete);
    return sTarget->HandleKeyPress(asBackspace);
}

// The base agrees to every removal; a subclass overrides this to refuse.
Boolean LCommander::AllowSubRemoval(LCommander*)
{
    return true;
}

Boolean LCommander::AttemptQuitSelf(SInt32)
{
    return true;
}
