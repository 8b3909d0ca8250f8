// A pane with a value that broadcasts its value message (by default its pane ID) when the
// value changes, by code (SetValue) or by the user, unless broadcasting is stopped. Enabling,
// disabling and titles never broadcast. Controls drawn by the program itself use the hot-spot
// protocol: FindHotSpot, TrackHotSpot (HotSpotAction while the mouse moves), DoneTracking,
// HotSpotResult.
#pragma once

#include "framework/LBroadcaster.h"
#include "framework/LPane.h"

#include <map>
#include <vector>

class LControl : public LPane, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = 'cntl';

    LControl();
    // Reads "value", "min", "max" (defaults as given) and "message" (the pane ID when absent).
    explicit LControl(const LLayoutData& data, SInt32 defaultMin = 0, SInt32 defaultMax = 0);

    SInt32 GetValue() const override { return mValue; }
    // Clamps to min..max; a change updates the control and broadcasts the value message.
    void SetValue(SInt32 value) override;
    SInt32 GetMinValue() const { return mMinValue; }
    SInt32 GetMaxValue() const { return mMaxValue; }
    virtual void SetMinValue(SInt32 value);
    virtual void SetMaxValue(SInt32 value);

    MessageT GetValueMessage() const { return mValueMessage; }
    void SetValueMessage(MessageT message) { mValueMessage = message; }
    // Broadcasts the value message with the value as parameter.
    void BroadcastValueMessage();

    // Extra data of a control by part and tag (bevel kinds and the like).
    virtual void SetDataTag(SInt16 part, FourCharCode tag, Size size, const void* data);
    virtual void GetDataTag(SInt16 part, FourCharCode tag, Size size, void* data,
                            Size* outSize = nullptr) const;

    // Hot spots (1 and up; 0 = none). The default control is one hot spot, its frame.
    virtual SInt16 FindHotSpot(Point portPt) const;
    virtual Boolean PointInHotSpot(Point portPt, SInt16 hotSpot) const;
    // Follows the mouse until the button is released; true when it was released inside.
    virtual Boolean TrackHotSpot(SInt16 hotSpot, Point portPt, SInt16 modifiers);
    virtual void HotSpotAction(SInt16 hotSpot, Boolean currInside, Boolean prevInside);
    virtual void DoneTracking(SInt16 hotSpot, Boolean goodTrack);
    virtual void HotSpotResult(SInt16 hotSpot);
    // Acts as a click on the hot spot would, without the mouse (dialog keys, tests).
    virtual void SimulateHotSpotClick(SInt16 hotSpot);
    // Shows a part pressed (kControlButtonPart = 10) or not (0), as a click shows it.
    virtual void HiliteControl(SInt16 part);
    // True when a system control (a Qt control) stands for it; false when the program draws it.
    bool HasSystemControl() const;

    void ClickSelf(const SMouseDownEvent& event) override;

protected:
    // Shows the value in the Qt control (subclasses); called with Qt's signals blocked.
    virtual void ValueToWidget() {}
    // A user's change arriving from the Qt control.
    void UserChangedValue(SInt32 value);
    // For the hot-spot protocol: stores the value without the value-change path.
    void StoreValue(SInt32 value) { mValue = value; }

    SInt32 mValue = 0;
    SInt32 mMinValue = 0;
    SInt32 mMaxValue = 0;
    MessageT mValueMessage = 0;

private:
    std::map<std::pair<SInt16, FourCharCode>, std::vector<UInt8>> mDataTags;
};

// The Appearance controls' pane class is the control itself here.
using LControlPane = LControl;

constexpr SInt16 kControlButtonPart = 10;
