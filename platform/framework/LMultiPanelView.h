// A view that shows one of several panels, each a view of the multi-panel view's frame built
// from the layout's "panels" (a list of pane lists). Panels are built when first shown, or all
// at once by CreateAllPanels. With "switch" naming a control of the window (tabs), the
// control's value chooses the panel.
#pragma once

#include "framework/LListener.h"
#include "framework/LView.h"

#include <vector>

class LControl;

class LMultiPanelView : public LView, public LListener {
public:
    static constexpr ClassIDT class_ID = 'mpvw';

    explicit LMultiPanelView(const LLayoutData& data);

    UInt16 GetPanelCount() const { return UInt16(mPanelData.size()); }
    UInt16 GetCurrentIndex() const { return mCurrentIndex; }
    // The panel (built if it was not yet); nil for an index outside 1..count.
    LView* GetPanel(UInt16 index);
    LView* GetCurrentPanel() { return GetPanel(mCurrentIndex); }
    void CreateAllPanels();
    void SwitchToPanel(UInt16 index);

    void ListenToMessage(MessageT message, void* param) override;

protected:
    void FinishCreateSelf() override;

private:
    LView* BuildPanel(UInt16 index);

    std::vector<std::vector<LLayoutData>> mPanelData;
    std::vector<LView*> mPanels;
    UInt16 mCurrentIndex = 0;
    UInt16 mInitialIndex;
    PaneIDT mSwitchID;
    LControl* mSwitch = nullptr;
};
