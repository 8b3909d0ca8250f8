/*
 * Keeps one slot for each panel in mPanels, nil until that panel is built, and shows the panel at
 * mCurrentIndex. Indexes count from 1; 0 means that none has been chosen yet. The choice comes
 * from the layout, from callers, or from the switch control's messages, and passes through
 * SwitchToPanel in each case.
 */
#include "framework/LMultiPanelView.h"

#include "framework/LControl.h"
#include "framework/LLayoutData.h"
#include "framework/LWindow.h"
#include "framework/ULayoutBuilder.h"

LMultiPanelView::LMultiPanelView(const LLayoutData& data)
    : LView(data),
      mPanelData(data.GetObjectLists("panels")),
      mInitialIndex(UInt16(data.GetInt("initial", 1, 0, 0x7FFF))),
      mSwitchID(static_cast<PaneIDT>(data.GetCode("switch")))
{
    mPanels.assign(mPanelData.size(), nullptr);
}

void LMultiPanelView::FinishCreateSelf()
{
    if (mSwitchID != 0)
        if (LWindow* window = GetContainingWindow()) {
            mSwitch = dynamic_cast<LControl*>(window->FindPaneByID(mSwitchID));
            if (mSwitch != nullptr) {
                mSwitch->AddListener(this);
                // The switch's value wins over the layout's "initial", so the two agree from the
                // start.
                mInitialIndex = UInt16(mSwitch->GetValue());
            }
        }
    SwitchToPanel(mInitialIndex);
}

LView* LMultiPanelView::GetPanel(UInt16 index)
{
    if (index < 1 || index > GetPanelCount())
        return nullptr;
    LView*& panel = mPanels[index - 1];
    if (panel == nullptr)
        panel = BuildPanel(index);
    return panel;
}

LView* LMultiPanelView::BuildPanel(UInt16 index)
{
    auto* panel = new LView;
    panel->MoveBy(mFrame.left, mFrame.top, false);
    panel->ResizeFrameTo(SInt16(mFrame.Width()), SInt16(mFrame.Height()), false);
    panel->ResizeImageTo(mFrame.Width(), mFrame.Height(), false);
    panel->SetVisible(index == mCurrentIndex);
    panel->PutInside(this);
    // Stored before its panes are built, so that a GetPanel call during the building finds this
    // panel and does not build a second one.
    mPanels[index - 1] = panel;
    ULayoutBuilder::BuildPanes(mPanelData[index - 1], panel);
    ULayoutBuilder::FinishPanes(panel);
    return panel;
}

void LMultiPanelView::CreateAllPanels()
{
    for (UInt16 i = 1; i <= GetPanelCount(); ++i)
        GetPanel(i);
}

void LMultiPanelView::SwitchToPanel(UInt16 index)
{
    if (index < 1 || index > GetPanelCount() || index == mCurrentIndex)
        return;
    const UInt16 old = mCurrentIndex;
    // Set before GetPanel, because BuildPanel compares against it to make a new panel visible.
    mCurrentIndex = index;
    if (old != 0 && mPanels[old - 1] != nullptr)
        mPanels[old - 1]->Hide();
    GetPanel(index)->Show();
}

void LMultiPanelView::ListenToMessage(MessageT message, void* param)
{
    if (message == msg_BroadcasterDied) {
        // The dying switch is forgotten, so later messages do not reach through a dangling
        // pointer.
        if (static_cast<LBroadcaster*>(param) == static_cast<LBroadcaster*>(mSwitch))
            mSwitch = nullptr;
        return;
    }
    if (mSwitch != nullptr && message == mSwitch->GetValueMessage())
        SwitchToPanel(UInt16(mSwitch->GetValue()));
}
