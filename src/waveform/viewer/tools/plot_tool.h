/// What the mouse does in a waveform window is up to one tool at a time. A mode, such as panning or
/// deleting, lasts until it is ended; a gesture, such as a zoom box, until the button is released.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "waveform/viewer/model/pane_layout.h"

namespace vorna {

class CRawView;
class PlotCanvas;

struct PlotPointerEvent {
    Point at;
    bool buttonDown = false;  ///< The left one.
    bool control = false;
};

class PlotTool {
public:
    explicit PlotTool(CRawView& view) : view_(view) {}
    virtual ~PlotTool() = default;

    /// A name for `Cursor`; asked after every event.
    virtual std::string_view Pointer() const = 0;

    /// Of the left button. The panes are laid out when these are called.
    virtual void Press(const PlotPointerEvent&) {}
    virtual void Move(const PlotPointerEvent&) {}
    virtual void Release(const PlotPointerEvent&) {}

    /// A right click ends a mode, unless the mode has a step of its own to take back and says so.
    virtual bool StepBack() { return false; }
    /// When another tool takes its place.
    virtual void Leave() {}
    /// Over the plot and the cursors.
    virtual void Paint(const PlotCanvas&) const {}

protected:
    CRawView& view_;
};

/// Hands the mouse to the gesture if there is one, else to the mode. A tool may replace itself.
class PlotTools {
public:
    explicit PlotTools(CRawView& view);

    /// The prompt stands in the status line while the mode lasts, unless the mode has something
    /// more particular to say.
    void SetMode(std::shared_ptr<PlotTool> mode, std::string prompt = {});
    /// Back to pointing at things.
    void EndMode();
    bool InMode() const { return mode_ != pointing_; }

    void BeginGesture(std::shared_ptr<PlotTool> gesture) { gesture_ = std::move(gesture); }
    void EndGesture();
    bool InGesture() const { return gesture_ != nullptr; }

    const PlotTool& Current() const { return gesture_ ? *gesture_ : *mode_; }

    void Press(const PlotPointerEvent& event);
    void Move(const PlotPointerEvent& event);
    void Release(const PlotPointerEvent& event);
    /// Ends what is under way, if anything, and says whether there was something.
    bool RightPress();

private:
    void Dispatch(void (PlotTool::*handler)(const PlotPointerEvent&),
                  const PlotPointerEvent& event);
    void ShowCurrent();
    void ShowPrompt();

    CRawView& view_;
    std::shared_ptr<PlotTool> pointing_;
    std::shared_ptr<PlotTool> mode_;
    std::shared_ptr<PlotTool> gesture_;
    std::string prompt_;
    std::string_view shownPointer_;
};

}  // namespace vorna
