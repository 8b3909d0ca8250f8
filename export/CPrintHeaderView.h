// The header of every handout page: the set's name over a rule.
#pragma once

#include "framework/LView.h"
#include "toolbox/PString.h"

class CPrintHeaderView : public LView {
public:
    static constexpr ClassIDT class_ID = 'prHD';

    CPrintHeaderView() = default;
    explicit CPrintHeaderView(const LLayoutData& data) : LView(data) {}

    void SetHeaderInfo(const Str255& name, UInt32 pages, SInt32 slides);
    const Str255& GetName() const { return mName; }

    // The same on every page.
    void DrawSelf() override;

private:
    Str255 mName;
};
