// A rectangular element of a window, made from a layout or by code. Every pane is backed by a
// Qt widget: controls by the matching Qt control, views by a widget that shows what the pane
// draws into its window's port. Frames are kept in port coordinates (the window's content
// origin), which are also the panes' local coordinates.
#pragma once

#include "framework/LAttachable.h"
#include "framework/SBooleanRect.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <string>
#include <string_view>

class LLayoutData;
class LView;
class LWindow;
class QWidget;
struct EventRecord;
struct SMouseDownEvent;

// The page being printed: its place among the panels of a printout (1-based) and its number.
struct PanelSpec {
    UInt32 horizIndex = 1;
    UInt32 vertIndex = 1;
    UInt32 pageNumber = 1;
};

class LPane : public LAttachable {
public:
    static constexpr ClassIDT class_ID = 'pane';

    LPane();
    explicit LPane(const LLayoutData& data);
    ~LPane() override;

    PaneIDT GetPaneID() const { return mPaneID; }
    void SetPaneID(PaneIDT id) { mPaneID = id; }
    SInt32 GetUserCon() const { return mUserCon; }
    void SetUserCon(SInt32 value) { mUserCon = value; }

    LView* GetSuperView() const { return mSuperView; }
    // Makes this pane a subpane of the view (nil takes it out of its view).
    virtual void PutInside(LView* view);
    LWindow* GetContainingWindow() const;

    // Geometry: the frame in port coordinates. The Calc functions return false when no part
    // of the frame shows in its superviews.
    const Rect& GetFrame() const { return mFrame; }
    bool CalcPortFrameRect(Rect& outRect) const;
    bool CalcLocalFrameRect(Rect& outRect) const;
    bool CalcRevealedRect(Rect& outRect) const;
    SInt16 GetFrameWidth() const { return SInt16(mFrame.Width()); }
    SInt16 GetFrameHeight() const { return SInt16(mFrame.Height()); }
    virtual void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh);
    void ResizeFrameTo(SInt16 width, SInt16 height, Boolean refresh);
    virtual void MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh);
    void PlaceInSuperFrameAt(SInt32 left, SInt32 top, Boolean refresh);
    const SBooleanRect& GetFrameBinding() const { return mFrameBinding; }
    void SetFrameBinding(const SBooleanRect& binding) { mFrameBinding = binding; }
    // The superview's frame changed size by the deltas: follow it as the binding says.
    virtual void AdaptToSuperFrameSize(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh);
    bool PointIsInFrame(SInt32 h, SInt32 v) const;
    // Local and port coordinates are the same in this framework; the calls remain for clarity.
    void PortToLocalPoint(Point&) const {}
    void LocalToPortPoint(Point&) const {}
    void GlobalToPortPoint(Point& pt) const;
    void PortToGlobalPoint(Point& pt) const;

    // Visibility, enabling, activation: the pane's own setting; the Is... queries also look at
    // the superviews.
    bool IsVisible() const;
    bool IsVisibleFlag() const { return mVisible; }
    void Show();
    void Hide();
    void SetVisible(bool visible);
    bool IsEnabled() const;
    bool IsEnabledFlag() const { return mEnabled; }
    void Enable();
    void Disable();
    void SetEnabled(bool enabled);
    bool IsActive() const;
    void Activate();
    void Deactivate();

    // Value and text. Only controls give these a meaning; the base keeps nothing.
    virtual SInt32 GetValue() const { return 0; }
    virtual void SetValue(SInt32) {}
    std::string GetDescriptor() const { return GetDescriptorSelf(); }
    void GetDescriptor(Str255& out) const { out.Assign(GetDescriptorSelf()); }
    void SetDescriptor(std::string_view text) { SetDescriptorSelf(text); }
    void SetDescriptor(const char* text) { SetDescriptorSelf(text); }
    void SetDescriptor(const Str255& text) { SetDescriptorSelf(text.ToString()); }

    // Drawing goes into the window's port: Draw focuses and calls DrawSelf when visible.
    virtual void Draw();
    virtual void DrawSelf() {}
    // Sets the port of the window (or of the printout being printed) current with its clip
    // on the pane's revealed frame.
    virtual bool FocusDraw();
    // Prints the pane's part of a page: focuses and calls PrintPanelSelf when visible.
    virtual void PrintPanel(const PanelSpec& panel);
    // Draws as on screen unless a pane prints differently.
    virtual void PrintPanelSelf(const PanelSpec&) { DrawSelf(); }
    // Marks the frame (or a part) for redrawing at the next update.
    void Refresh();
    void RefreshRect(const Rect& portRect);
    // Redraws what is marked in the window now.
    void UpdatePort();

    // Mouse: a click on the pane (enabled and visible) reaches ClickSelf.
    virtual void Click(SMouseDownEvent& event);
    virtual void ClickSelf(const SMouseDownEvent&) {}
    virtual void AdjustMouse(Point portPt, const EventRecord& event);
    // The deepest visible pane at the point (this or nil for a plain pane).
    virtual LPane* FindDeepSubPaneContaining(SInt32 h, SInt32 v);
    virtual LPane* FindPaneByID(PaneIDT id);

    // Called once after the whole window is built.
    void FinishCreate();

    // The Qt widget that stands for the pane (never nil once constructed).
    QWidget* GetWidget() const { return mWidget; }

protected:
    virtual std::string GetDescriptorSelf() const { return {}; }
    virtual void SetDescriptorSelf(std::string_view) {}
    virtual void FinishCreateSelf() {}
    virtual void ShowSelf() {}
    virtual void HideSelf() {}
    virtual void EnableSelf() {}
    virtual void DisableSelf() {}
    virtual void ActivateSelf() {}
    virtual void DeactivateSelf() {}
    // Lets subclasses react to a changed frame (after the widget moved).
    virtual void FrameChanged() {}
    // Replaces the plain pane widget by the subclass' own (a Qt control); takes ownership.
    void SetWidget(QWidget* widget);
    // Places the widget over the frame, relative to the superview's widget.
    void SyncWidget();
    // For views: called while walking the tree.
    virtual void PropagateActivation(bool active);

    PaneIDT mPaneID = 0;
    Rect mFrame{};
    SBooleanRect mFrameBinding{};
    SInt32 mUserCon = 0;
    bool mVisible = true;
    bool mEnabled = true;
    bool mActive = true;
    LView* mSuperView = nullptr;
    QWidget* mWidget = nullptr;

    friend class LView;
};
