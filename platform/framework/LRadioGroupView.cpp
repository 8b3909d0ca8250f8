/*
 * Keeps at most one control of a group on by listening to all of them. The controls are collected
 * from the finished pane tree or added by code, and mCurrent remembers which one is on. Changes
 * normally arrive through ListenToMessage; SetCurrentRadioID does the switch itself when the
 * radio's message did not get through.
 */
#include "framework/LRadioGroupView.h"

#include "framework/LControl.h"

#include <algorithm>
#include <utility>

LRadioGroupView::LRadioGroupView(const LLayoutData& data) : LView(data) {}

void LRadioGroupView::FinishCreateSelf()
{
    CollectRadios(this);
}

void LRadioGroupView::CollectRadios(LView* view)
{
    for (LPane* pane : view->GetSubPanes()) {
        if (auto* control = dynamic_cast<LControl*>(pane))
            AddRadio(control);
        else if (auto* sub = dynamic_cast<LView*>(pane))
            CollectRadios(sub);
    }
}

void LRadioGroupView::AddRadio(LControl* radio)
{
    // A second entry would also register the group as a listener twice.
    if (std::find(mRadios.begin(), mRadios.end(), radio) != mRadios.end())
        return;
    mRadios.push_back(radio);
    radio->AddListener(this);
    if (radio->GetValue() != 0) {
        if (mCurrent == nullptr) {
            mCurrent = radio;
        } else {
            // The first radio found on wins; a later one that is also on is turned off without a
            // message.
            StStopBroadcasting mute(*radio);
            radio->SetValue(0);
        }
    }
}

PaneIDT LRadioGroupView::GetCurrentRadioID() const
{
    return mCurrent != nullptr ? mCurrent->GetPaneID() : 0;
}

void LRadioGroupView::SetCurrentRadioID(PaneIDT radioID)
{
    const auto radio = std::find_if(mRadios.begin(), mRadios.end(),
                                    [radioID](const LControl* r) { return r->GetPaneID() == radioID; });
    if (radio == mRadios.end())
        return;
    LControl* on = *radio;
    on->SetValue(1);
    // Either the radio was already current, or its message reached ListenToMessage during SetValue
    // and the switch is done.
    if (on == mCurrent)
        return;
    // The group did not hear: the caller switched the radio's messages off. The old radio goes
    // off as quietly.
    LControl* old = std::exchange(mCurrent, on);
    if (old != nullptr) {
        StStopBroadcasting mute(*old);
        old->SetValue(0);
    }
}

void LRadioGroupView::ListenToMessage(MessageT message, void* param)
{
    if (message == msg_BroadcasterDied) {
        auto* dead = static_cast<LBroadcaster*>(param);
        // Compares addresses only, and drops the dead radio before a later search could read its
        // value.
        std::erase_if(mRadios, [dead](LControl* r) { return static_cast<LBroadcaster*>(r) == dead; });
        if (mCurrent != nullptr && static_cast<LBroadcaster*>(mCurrent) == dead)
            mCurrent = nullptr;
        return;
    }
    // Radios may share one value message: the one that turned on is found by its value.
    const auto on = std::find_if(mRadios.begin(), mRadios.end(),
                                 [this](LControl* radio) { return radio != mCurrent && radio->GetValue() != 0; });
    if (on != mRadios.end()) {
        LControl* old = mCurrent;
        // Set before the old radio goes off, because that radio's message enters this method again
        // and must find the new one as current.
        mCurrent = *on;
        if (old != nullptr)
            old->SetValue(0);
    } else if (mCurrent != nullptr && mCurrent->GetValue() == 0) {
        // The current radio was turned off with no other on, so the group has none and
        // GetCurrentRadioID returns 0.
        mCurrent = nullptr;
    }
}
