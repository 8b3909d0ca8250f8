// A pane that holds subpanes (it owns them) and may show a scrollable image larger than its
// frame. Scrolling moves the subpanes with the image. When the image shrinks or the frame
// grows so that the frame would reach past the image's far edge, the image slides back (never
// past its start): the scroll position follows the content.
#pragma once

#include "framework/LPane.h"
#include "toolbox/LException.h"

#include <vector>

class LScrollerView;

struct SPoint32 {
    SInt32 h = 0;
    SInt32 v = 0;
    friend constexpr bool operator==(const SPoint32&, const SPoint32&) = default;
};

struct SDimension32 {
    SInt32 width = 0;
    SInt32 height = 0;
};

// A rectangle in image coordinates, which pass 16 bits in a large image.
struct SRect32 {
    SInt32 left = 0;
    SInt32 top = 0;
    SInt32 right = 0;
    SInt32 bottom = 0;
    constexpr SInt32 Width() const { return right - left; }
    constexpr SInt32 Height() const { return bottom - top; }
    friend constexpr bool operator==(const SRect32&, const SRect32&) = default;
};

class LView : public LPane {
public:
    static constexpr ClassIDT class_ID = 'view';

    LView();
    explicit LView(const LLayoutData& data);
    ~LView() override;

    const std::vector<LPane*>& GetSubPanes() const { return mSubPanes; }
    // Deletes every subpane.
    void DeleteAllSubPanes();

    LPane* FindPaneByID(PaneIDT id) override;
    // The pane of that ID as the class asked for; 'nilP' when it is missing or of another class.
    template <class T>
    T* FetchPaneByID(PaneIDT id)
    {
        T* pane = dynamic_cast<T*>(FindPaneByID(id));
        if (pane == nullptr)
            Throw_(err_NilPointer, "no pane '" + FourCCToString(static_cast<FourCharCode>(id))
                                       + "' of the class asked for");
        return pane;
    }
    LPane* FindDeepSubPaneContaining(SInt32 h, SInt32 v) override;

    void Draw() override;
    void PrintPanel(const PanelSpec& panel) override;
    // Makes the port of this root view (a window, a printout) current for drawing a pane of
    // its tree; false when it has none or the pane does not show.
    virtual bool FocusSubPane(const LPane&) { return false; }
    // The pages the image needs at the frame's size (at least 1 each way), and scrolling the
    // image to show one of them.
    void CountPanels(UInt32& horiz, UInt32& vert) const;
    void ScrollToPanel(const PanelSpec& panel);
    void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) override;
    void MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh) override;
    // Lets every subpane follow a change of this view's frame size.
    void AdaptSubPanes(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh);

    // The image: its size and where its top-left lies in port coordinates.
    SDimension32 GetImageSize() const { return mImageSize; }
    void ResizeImageTo(SInt32 width, SInt32 height, Boolean refresh);
    void ResizeImageBy(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh);
    // The frame's top-left in image coordinates.
    void GetScrollPosition(SPoint32& out) const;
    SPoint32 GetImageLocation() const { return mImageLocation; }
    void ScrollImageTo(SInt32 left, SInt32 top, Boolean refresh);
    void ScrollImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh);
    // Scrolls by at most what keeps the image covering the frame; true when it moved.
    bool ScrollPinnedImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh);
    void SetScrollUnit(SPoint32 unit) { mScrollUnit = unit; }
    SPoint32 GetScrollUnit() const { return mScrollUnit; }
    // Called while a drag or a marquee nears the frame's edge; true when it scrolled.
    virtual Boolean AutoScrollImage(Point portPt);
    void SetScroller(LScrollerView* scroller) { mScroller = scroller; }

protected:
    void PropagateActivation(bool active) override;
    virtual void ScrollSelf(SInt32 leftDelta, SInt32 topDelta);

private:
    friend class LPane;
    void AddSubPane(LPane* pane);
    void RemoveSubPane(LPane* pane);
    void ImageChanged();
    // Scrolls back what the frame shows beyond the image's far edge.
    void PinScrollPosition(Boolean refresh);

    std::vector<LPane*> mSubPanes;
    SDimension32 mImageSize{};
    SPoint32 mImageLocation{};
    SPoint32 mScrollUnit{1, 1};
    LScrollerView* mScroller = nullptr;
};
