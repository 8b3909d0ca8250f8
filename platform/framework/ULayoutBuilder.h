// Builds panes from layout data through the class registry.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstddef>
#include <vector>

// Most panes one layout (or one panel) may build: each is a Qt widget.
constexpr std::size_t kMaxLayoutPanes = 4000;

class LAttachable;
class LCommander;
class LLayoutData;
class LPane;
class LView;
class LWindow;

class ULayoutBuilder {
public:
    // The window and all its panes, finished (FinishCreate) but not yet shown.
    static LWindow* BuildWindow(const LLayoutData& layout, LCommander* super);
    // Builds the panes into the view; the caller finishes them with FinishPanes.
    static void BuildPanes(const std::vector<LLayoutData>& panes, LView* into);
    static void FinishPanes(LPane* root);

private:
    static LPane* BuildPane(const LLayoutData& data, LView* super, int depth, std::size_t& budget);
    static void BuildAttachments(const LLayoutData& data, LAttachable* host);
};
