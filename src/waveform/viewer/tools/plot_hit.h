/// What lies under the pointer in a waveform window.
#pragma once

#include "waveform/viewer/model/plot_model.h"

namespace vorna {

class PlotTextMeasure;

struct PlotHit {
    enum class Kind { Nothing, Plot, TraceLabel, XTitle, Cursor, VerticalAxis, HorizontalAxis };

    Kind kind = Kind::Nothing;
    std::size_t pane = 0;
    std::size_t index = 0;  ///< Of the trace, the cursor or the vertical axis.

    bool operator==(const PlotHit&) const = default;
};

PlotHit HitTestPlot(const PlotModel& plot, Point point, const PlotTextMeasure& measure);

struct AnnotationHit {
    std::size_t pane;
    std::size_t index;
};

std::optional<AnnotationHit> FindAnnotationAt(const PlotModel& plot, Point point,
                                              const PlotTextMeasure& measure);

}  // namespace vorna
