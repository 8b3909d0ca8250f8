/*
 * Keeps a control's value between its minimum and maximum, mirrors it in the Qt widget and
 * broadcasts changes. Code enters through SetValue, and a subclass's Qt widget through
 * UserChangedValue, which calls SetValue in turn. The widget's signals are blocked while
 * ValueToWidget writes to it, so that an update can't come back as a user's change. For a control
 * the program draws, ClickSelf finds the hot spot, tracks the mouse and calls HotSpotResult only
 * when the button was released inside.
 */
#include "framework/LControl.h"

#include "framework/LLayoutData.h"
#include "framework/LPaneWidget.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"

#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <cstring>

LControl::LControl() = default;

LControl::LControl(const LLayoutData& data, SInt32 defaultMin, SInt32 defaultMax)
    : LPane(data),
      mMinValue(data.GetInt("min", defaultMin, -0x7FFFFFFF)),
      mMaxValue(data.GetInt("max", defaultMax, -0x7FFFFFFF)),
      mValueMessage(static_cast<MessageT>(data.GetCode("message", FourCharCode(mPaneID))))
{
    // std::clamp needs ordered bounds, so a maximum below the minimum is raised to it: min 5 and
    // max 0 give the range 5..5 and the value 5.
    if (mMaxValue < mMinValue)
        mMaxValue = mMinValue;
    mValue = std::clamp(data.GetInt("value", mMinValue, -0x7FFFFFFF), mMinValue, mMaxValue);
}

void LControl::SetValue(SInt32 value)
{
    value = std::clamp(value, mMinValue, mMaxValue);
    if (value == mValue)
        return;
    // Stored and shown before the broadcast, so that a listener reading the control finds the new
    // value; one that sets the same value again stops at the test above.
    mValue = value;
    {
        const QSignalBlocker block(mWidget);
        ValueToWidget();
    }
    Refresh();
    BroadcastValueMessage();
}

void LControl::UserChangedValue(SInt32 value)
{
    SetValue(value);
    // The Qt control may show what the clamp refused; bring it back to the value.
    const QSignalBlocker block(mWidget);
    ValueToWidget();
}

void LControl::SetMinValue(SInt32 value)
{
    mMinValue = value;
    // The range is never left inverted: with 0..10 and a new minimum of 20 it becomes 20..20, and
    // SetValue lifts a value of 5 to 20 and broadcasts it.
    mMaxValue = std::max(mMaxValue, value);
    if (mValue < value)
        SetValue(value);
    const QSignalBlocker block(mWidget);
    ValueToWidget();
}

void LControl::SetMaxValue(SInt32 value)
{
    mMaxValue = value;
    mMinValue = std::min(mMinValue, value);
    if (mValue > value)
        SetValue(value);
    const QSignalBlocker block(mWidget);
    ValueToWidget();
}

void LControl::BroadcastValueMessage()
{
    if (mValueMessage != msg_Nothing)
        BroadcastMessage(mValueMessage, &mValue);
}

void LControl::SetDataTag(SInt16 part, FourCharCode tag, Size size, const void* data)
{
    const auto* bytes = static_cast<const UInt8*>(data);
    // Replaces what this part and tag held before; a negative size stores an empty entry.
    mDataTags[{part, tag}].assign(bytes, bytes + std::max<Size>(size, 0));
}

void LControl::GetDataTag(SInt16 part, FourCharCode tag, Size size, void* data,
                          Size* outSize) const
{
    const auto it = mDataTags.find({part, tag});
    const Size have = it == mDataTags.end() ? 0 : Size(it->second.size());
    // Copies no more than the caller asked for, while outSize reports the whole stored length:
    // with 8 bytes stored and a size of 4, 4 are copied and 8 reported.
    if (have > 0)
        std::memcpy(data, it->second.data(), size_t(std::min(size, have)));
    if (outSize != nullptr)
        *outSize = have;
}

SInt16 LControl::FindHotSpot(Point) const { return 1; }

Boolean LControl::PointInHotSpot(Point portPt, SInt16) const
{
    return PointIsInFrame(portPt.h, portPt.v);
}

Boolean LControl::TrackHotSpot(SInt16 hotSpot, Point portPt, SInt16)
{
    bool inside = PointInHotSpot(portPt, hotSpot);
    HotSpotAction(hotSpot, inside, false);
    LWindow* window = GetContainingWindow();
    auto present = [&] {
        if (window != nullptr)
            window->PresentPort(&mFrame);
    };
    present();
    while (StillDown()) {
        Point pt;
        // GetMouse answers in the coordinates of the current port, so the pane is focused again
        // before each reading.
        FocusDraw();
        GetMouse(&pt);
        const bool now = PointInHotSpot(pt, hotSpot);
        if (now != inside) {
            HotSpotAction(hotSpot, now, inside);
            inside = now;
            present();
        }
    }
    // The mouse may have moved between the last pass and the release, so the release point is
    // tested once more and alone decides the result.
    FocusDraw();
    Point last;
    GetMouse(&last);
    const bool good = PointInHotSpot(last, hotSpot);
    if (good != inside) {
        HotSpotAction(hotSpot, good, inside);
        inside = good;
    }
    DoneTracking(hotSpot, good);
    present();
    return good;
}

void LControl::HotSpotAction(SInt16, Boolean, Boolean) {}

void LControl::DoneTracking(SInt16, Boolean) {}

void LControl::HotSpotResult(SInt16)
{
    BroadcastValueMessage();
}

void LControl::SimulateHotSpotClick(SInt16 hotSpot)
{
    if (hotSpot > 0 && IsEnabled())
        HotSpotResult(hotSpot);
}

void LControl::HiliteControl(SInt16)
{
    Refresh();
}

bool LControl::HasSystemControl() const
{
    return dynamic_cast<LPaneWidget*>(GetWidget()) == nullptr;
}

void LControl::ClickSelf(const SMouseDownEvent& event)
{
    if (!FocusDraw())
        return;
    const SInt16 hotSpot = FindHotSpot(event.whereLocal);
    if (hotSpot > 0 && TrackHotSpot(hotSpot, event.whereLocal, event.macEvent.modifiers))
        HotSpotResult(hotSpot);
}
