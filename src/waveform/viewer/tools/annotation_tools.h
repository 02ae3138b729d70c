/// The modes that draw annotations, place a text, and move or stretch annotations that are
/// already there. What is under way is drawn over the plot until a click hands it to a pane.
#pragma once

#include <optional>
#include <vector>

#include "waveform/viewer/model/annotations.h"
#include "waveform/viewer/model/plot_model.h"
#include "waveform/viewer/tools/plot_tool.h"

namespace vorna {

/// A first click starts a shape and a second one ends it. Lines follow one another until the mode
/// ends; the other shapes end it.
class AnnotationDrawTool : public PlotTool {
public:
    AnnotationDrawTool(CRawView& view, AnnotationKind kind) : PlotTool(view), kind_(kind) {}

    std::string_view Pointer() const override { return "cross"; }
    void Press(const PlotPointerEvent& event) override;
    void Move(const PlotPointerEvent& event) override;
    bool StepBack() override;
    void Paint(const PlotCanvas& canvas) const override;

private:
    AnnotationKind kind_;
    std::optional<PendingAnnotation> shape_;
};

/// A text that follows the mouse until a click places it.
class TextPlacementTool : public PlotTool {
public:
    TextPlacementTool(CRawView& view, PendingAnnotation text);

    std::string_view Pointer() const override { return "text"; }
    void Move(const PlotPointerEvent& event) override;
    void Press(const PlotPointerEvent& event) override;
    void Paint(const PlotCanvas& canvas) const override;

private:
    PendingAnnotation text_;
};

/// A click, or a box, picks annotations; they follow the mouse until the next click. Moving picks
/// whole annotations only; dragging also picks one end of a line and stretches it.
class AnnotationMoveTool : public PlotTool {
public:
    AnnotationMoveTool(CRawView& view, bool drag) : PlotTool(view), drag_(drag) {}

    std::string_view Pointer() const override { return drag_ ? "drag" : "move"; }
    void Press(const PlotPointerEvent& event) override;
    void Move(const PlotPointerEvent& event) override;
    void Release(const PlotPointerEvent& event) override;
    void Leave() override;
    void Paint(const PlotCanvas& canvas) const override;

private:
    void Pick(Point from, Point to);
    void Commit();

    bool drag_;
    std::optional<Point> pressedAt_;
    Point current_;
    Point anchor_;
    std::vector<PendingAnnotation> picked_;
    bool committed_ = false;  ///< The press ended a move: its release picks nothing.
};

/// Hands a shape drawn in pixels to the pane that holds its middle; with one pane, to that one.
/// False for a shape without length, an empty text, or one that lies in no pane; otherwise the
/// undo snapshot is taken first if asked for.
bool CommitAnnotation(PlotModel& plot, const PendingAnnotation& shape, bool takeSnapshot = false);

}  // namespace vorna
