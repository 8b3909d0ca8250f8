/*
 * Shows a row of tabs and keeps the control's 1-based value in step with the widget's 0-based
 * index. ValueToWidget carries the value to the widget, and a tab change in the widget comes back
 * through currentChanged as UserChangedValue.
 */
#include "framework/LTabsControl.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QTabWidget>

#include <algorithm>

LTabsControl::LTabsControl(const LLayoutData& data) : LControl(data), mTabs(new QTabWidget)
{
    mTabs->setFont(UQt::LayoutFont(data, mTabs->font()));
    mTabs->setDocumentMode(false);
    for (const std::string& title : data.GetStrings("items"))
        mTabs->addTab(new QWidget, UQt::ToQString(title)); // the panels lie over the frame
    // Without items both limits are 0, so the value is 0 and the index -1, which selects no tab.
    mMinValue = mTabs->count() > 0 ? 1 : 0;
    mMaxValue = mTabs->count();
    mValue = std::clamp(data.GetInt("value", mMinValue), mMinValue, mMaxValue);
    LTabsControl::ValueToWidget();
    // Connected last, so that adding tabs and setting the first value do not count as a user's
    // change.
    QObject::connect(mTabs, &QTabWidget::currentChanged, [this](int index) {
        UEventLoopGuard::Run([this, index] { UserChangedValue(index + 1); });
    });
    SetWidget(mTabs);
}

SInt16 LTabsControl::GetTabCount() const { return SInt16(mTabs->count()); }

void LTabsControl::SetTabTitle(SInt16 tab, std::string_view title)
{
    if (tab >= 1 && tab <= GetTabCount())
        mTabs->setTabText(tab - 1, UQt::ToQString(title));
}

void LTabsControl::EnableTab(SInt16 tab, bool enabled)
{
    if (tab >= 1 && tab <= GetTabCount())
        mTabs->setTabEnabled(tab - 1, enabled);
}

void LTabsControl::ValueToWidget() { mTabs->setCurrentIndex(mValue - 1); }

void LTabsControl::FinishCreateSelf() { mWidget->lower(); }
