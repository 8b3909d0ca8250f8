// A view whose controls form one radio group: when one turns on, the one that was on is
// turned off (its message goes out too). SetCurrentRadioID turns a radio on as a click would;
// with that radio's messages switched off, the old one is turned off without a message too.
#pragma once

#include "framework/LListener.h"
#include "framework/LView.h"

#include <vector>

class LControl;

class LRadioGroupView : public LView, public LListener {
public:
    static constexpr ClassIDT class_ID = 'rgpv';

    explicit LRadioGroupView(const LLayoutData& data);

    PaneIDT GetCurrentRadioID() const;
    void SetCurrentRadioID(PaneIDT radioID);
    // Adds a radio made by code.
    void AddRadio(LControl* radio);

    void ListenToMessage(MessageT message, void* param) override;

protected:
    void FinishCreateSelf() override;

private:
    void CollectRadios(LView* view);

    std::vector<LControl*> mRadios;
    LControl* mCurrent = nullptr;
};
