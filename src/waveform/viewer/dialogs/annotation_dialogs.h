/// The dialogs that edit the annotations of a pane: the look of a line, arrow, box or circle, or
/// of those still to be drawn, and a text. Colours are positions in the waveform colour table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schematic/model/records/graphics.h"
#include "settings/color_tables.h"

namespace vorna {

struct AnnotationStyle {
    LineStyle lineStyle = LineStyle::Solid;
    std::size_t colorIndex = 1;
    std::string unit;  ///< Of the vertical axis it refers to; empty when none was chosen.
    bool deleteRequested = false;

    bool operator==(const AnnotationStyle&) const = default;
};

struct AnnotationStyleRequest {
    AnnotationStyle style;
    std::vector<std::string> units;  ///< Of the pane's vertical axes.
    bool defaults = false;           ///< For the annotations yet to be drawn: nothing to delete.
};

/// "Annotation Line/Color", or "Annotation Defaults". Nothing unless something was changed.
std::optional<AnnotationStyle> RunAnnotationStyleDialog(const AnnotationStyleRequest& request,
                                                        const WaveformColorTable& colors);

struct PlotText {
    std::string text;
    std::size_t colorIndex = 1;
    std::string unit;
    bool deleteRequested = false;

    bool operator==(const PlotText&) const = default;
};

struct PlotTextRequest {
    PlotText text;
    std::vector<std::string> units;
    bool exists = false;  ///< Otherwise it is a new text, which cannot be deleted.
    bool useOmega = true;
};

/// "Annotate the plot with text". Nothing after Cancel, or for an existing text that is unchanged.
std::optional<PlotText> RunPlotTextDialog(const PlotTextRequest& request,
                                          const WaveformColorTable& colors);

}  // namespace vorna
