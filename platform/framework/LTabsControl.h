// A row of tabs over a framed area ("items": the tab names). The value is the chosen tab
// (1-based); a multi-panel view that names this control as its "switch" shows the panel.
#pragma once

#include "framework/LControl.h"

class QTabWidget;

class LTabsControl : public LControl {
public:
    static constexpr ClassIDT class_ID = 'tabs';

    explicit LTabsControl(const LLayoutData& data);

    SInt16 GetTabCount() const;
    void SetTabTitle(SInt16 tab, std::string_view title);
    void EnableTab(SInt16 tab, bool enabled);

protected:
    void ValueToWidget() override;
    // The tab frame lies under the panels whatever the layout's order.
    void FinishCreateSelf() override;

private:
    QTabWidget* mTabs;
};
