/*
 * Routes mouse events to one tool: the gesture if there is one, else the mode. A tool may replace
 * the gesture or the mode from inside its own handler, so the calls hold a shared pointer of their
 * own, and the pointer shape is looked up again afterwards.
 */
#include "waveform/viewer/tools/plot_tool.h"

#include "platform/artwork.h"
#include "waveform/viewer/raw_view.h"
#include "waveform/viewer/tools/pointing_tool.h"

namespace vorna {

PlotTools::PlotTools(CRawView& view)
    : view_(view), pointing_(std::make_shared<PointingTool>(view)), mode_(pointing_) {}

void PlotTools::SetMode(std::shared_ptr<PlotTool> mode, std::string prompt) {
    EndGesture();
    // The new mode is in place before the old one's Leave runs, and the temporary keeps the old
    // one alive until then.
    std::exchange(mode_, std::move(mode))->Leave();
    prompt_ = std::move(prompt);
    ShowCurrent();
    ShowPrompt();
    view_.update();
}

void PlotTools::EndMode() {
    SetMode(pointing_);
}

void PlotTools::EndGesture() {
    if (!gesture_) return;
    std::exchange(gesture_, nullptr)->Leave();
    ShowCurrent();
    view_.update();
}

void PlotTools::Press(const PlotPointerEvent& event) {
    EndGesture();
    Dispatch(&PlotTool::Press, event);
}

void PlotTools::Move(const PlotPointerEvent& event) {
    // A gesture whose release never arrived is ended by the first move with the button up.
    if (!event.buttonDown) EndGesture();
    ShowPrompt();
    Dispatch(&PlotTool::Move, event);
}

void PlotTools::Release(const PlotPointerEvent& event) {
    if (const std::shared_ptr<PlotTool> gesture = gesture_) {
        // The gesture handles the release after it has been ended, so its Leave comes before its
        // Release.
        EndGesture();
        gesture->Release(event);
    } else {
        Dispatch(&PlotTool::Release, event);
        ShowPrompt();
    }
}

bool PlotTools::RightPress() {
    if (InGesture()) {
        EndGesture();
        return true;
    }
    if (!InMode()) return false;
    if (!std::shared_ptr(mode_)->StepBack()) EndMode();
    return true;
}

void PlotTools::Dispatch(void (PlotTool::*handler)(const PlotPointerEvent&),
                         const PlotPointerEvent& event) {
    const std::shared_ptr<PlotTool> tool = gesture_ ? gesture_ : mode_;
    std::invoke(handler, tool, event);
    ShowCurrent();
}

void PlotTools::ShowPrompt() {
    if (!gesture_ && InMode() && !prompt_.empty()) view_.ShowHint(prompt_);
}

void PlotTools::ShowCurrent() {
    const std::string_view pointer = Current().Pointer();
    // The view is kept between calls, so Pointer must return text that outlives the tool, such as
    // a literal.
    if (std::exchange(shownPointer_, pointer) != pointer) view_.setCursor(Cursor(pointer));
}

}  // namespace vorna
