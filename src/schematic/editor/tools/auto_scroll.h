/// Scrolls a schematic window when a tool's pointer comes near its edge.
#pragma once

#include <chrono>

#include "schematic/editor/view/tool.h"

namespace vorna {

class AutoScroll {
public:
    /// Nothing scrolls until the pointer has once been well inside the window, so that it can
    /// cross the edge on its way from a menu or the toolbar.
    void AutoScrollAtEdge(CDrxView& view, const PointerEvent& event);
    void PauseFor(std::chrono::milliseconds pause);

private:
    bool hasBeenInside_ = false;
    std::chrono::steady_clock::time_point pausedUntil_;
};

}  // namespace vorna
