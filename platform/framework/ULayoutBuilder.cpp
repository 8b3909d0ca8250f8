/*
 * Turns layout data into a tree of panes, creating objects by class code through URegistrar.
 * BuildWindow makes the window, then BuildPane places a pane in its superview, adds its
 * attachments and recurses into its sub-panes. FinishPanes runs after the tree is complete, so
 * FinishCreate can count on the panes around it being there. Bad layout data ends in an exception.
 */
#include "framework/ULayoutBuilder.h"

#include "framework/LAttachment.h"
#include "framework/LLayoutData.h"
#include "framework/LView.h"
#include "framework/LWindow.h"
#include "framework/URegistrar.h"
#include "toolbox/LException.h"

#include <memory>

namespace {

ClassIDT ClassOf(const LLayoutData& data)
{
    const ClassIDT id = data.GetCode("class");
    if (id == 0)
        Throw_(err_NilPointer, "layout: " + data.Describe() + " has no class");
    return id;
}

} // namespace

LWindow* ULayoutBuilder::BuildWindow(const LLayoutData& layout, LCommander* super)
{
    const ClassIDT id = ClassOf(layout);
    std::unique_ptr<LPane> pane(URegistrar::CreatePane(id, layout));
    auto* window = dynamic_cast<LWindow*>(pane.get());
    // The cast gives null both for an unregistered class and for a pane that is no window; pane
    // itself tells which message fits.
    if (window == nullptr)
        Throw_(err_NilPointer, "layout: class '" + FourCCToString(id)
                                   + (pane ? "' is not a window" : "' is not registered"));
    pane.release();
    // Until the final release, an exception from the steps below deletes the window.
    std::unique_ptr<LWindow> owner(window);
    window->SetSuperCommander(super);
    BuildAttachments(layout, window);
    // One budget is passed by reference through the whole tree, so it limits the total and not the
    // panes of one view. The window itself is not counted.
    std::size_t budget = kMaxLayoutPanes;
    for (const LLayoutData& data : layout.GetObjects("panes"))
        BuildPane(data, window, 1, budget);
    FinishPanes(window);
    return owner.release();
}

// If a pane throws, those already placed stay in the view.
void ULayoutBuilder::BuildPanes(const std::vector<LLayoutData>& panes, LView* into)
{
    std::size_t budget = kMaxLayoutPanes;
    for (const LLayoutData& data : panes)
        BuildPane(data, into, 1, budget);
}

LPane* ULayoutBuilder::BuildPane(const LLayoutData& data, LView* super, int depth,
                                 std::size_t& budget)
{
    // Top-level panes have depth 1, so a pane at exactly kMaxLayoutDepth is still built and its
    // sub-panes are refused. This bounds the recursion.
    if (depth > kMaxLayoutDepth)
        Throw_(err_NilPointer, "layout: panes nested too deeply");
    if (budget == 0)
        Throw_(err_NilPointer, "layout: more than " + std::to_string(kMaxLayoutPanes) + " panes");
    --budget;
    const ClassIDT id = ClassOf(data);
    std::unique_ptr<LPane> pane(URegistrar::CreatePane(id, data));
    if (!pane)
        Throw_(err_NilPointer, "layout: " + data.Describe() + ": class is not registered");
    if (dynamic_cast<LWindow*>(pane.get()) != nullptr)
        Throw_(err_NilPointer, "layout: " + data.Describe() + ": a window inside a window");
    LPane* placed = pane.release();
    placed->PutInside(super); // the view owns it from here, also if a sub-pane throws
    BuildAttachments(data, placed);
    const std::vector<LLayoutData> subs = data.GetObjects("panes");
    if (!subs.empty()) {
        auto* view = dynamic_cast<LView*>(placed);
        if (view == nullptr)
            Throw_(err_NilPointer, "layout: " + data.Describe() + " holds panes but is no view");
        for (const LLayoutData& sub : subs)
            BuildPane(sub, view, depth + 1, budget);
    }
    return placed;
}

void ULayoutBuilder::BuildAttachments(const LLayoutData& data, LAttachable* host)
{
    for (const LLayoutData& a : data.GetObjects("attachments")) {
        const ClassIDT id = ClassOf(a);
        LAttachment* attachment = URegistrar::CreateAttachment(id, a);
        if (attachment == nullptr)
            Throw_(err_NilPointer,
                   "layout: attachment class '" + FourCCToString(id) + "' is not registered");
        host->AddAttachment(attachment);
    }
}

// Sub-panes finish before their superview, so a view's FinishCreate finds its contents ready.
void ULayoutBuilder::FinishPanes(LPane* root)
{
    if (auto* view = dynamic_cast<LView*>(root)) {
        // A copy of the list, so a FinishCreate that adds or removes panes does not disturb this
        // loop.
        const auto subs = view->GetSubPanes();
        for (LPane* sub : subs)
            FinishPanes(sub);
    }
    root->FinishCreate();
}
