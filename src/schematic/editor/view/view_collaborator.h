/// A duty of the schematic window, such as running or probing, kept in an object of its own.
#pragma once

#include "schematic/editor/view/tool.h"

class QPainter;

namespace vorna {

/// It binds its commands on the view in its constructor, and lives as long as the view.
class ViewCollaborator {
public:
    virtual ~ViewCollaborator() = default;

    virtual void OnInitialUpdate() {}
    virtual void OnClose() {}
    /// On every CancelEditMode, whether or not there was a mode.
    virtual void OnEditModeEnded() {}
    /// True keeps Esc from ending the mode.
    virtual bool OnEscape() { return false; }
    /// A right click outside any mode. True keeps the context menu from opening.
    virtual bool OnRightClick(const PointerEvent& /*event*/) { return false; }
    /// On the screen only, in the view's pixels, under the tool's overlay.
    virtual void PaintMarkers(QPainter& /*painter*/) const {}
};

}  // namespace vorna
