/// The display state of panes as plain values that do not depend on any data set: what undo keeps
/// and plot settings files hold.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "schematic/model/records/graphics.h"
#include "waveform/data/raw_header.h"
#include "waveform/viewer/model/scales/plot_axis.h"

namespace vorna {

struct TraceColor {
    std::size_t index = 0;  ///< Into `WaveformColorTable::entries`; 0 until one is handed out.
    bool userFixed = false;

    bool operator==(const TraceColor&) const = default;
};

struct PlotTrace {
    std::string text;  ///< A variable as the data set spells it, or an expression as it was typed.
    std::size_t variableIndex = 0;  ///< 0 for an expression.
    QuantityKind kind = QuantityKind::Other;
    TraceColor color;
    std::size_t axisIndex = 0;

    bool operator==(const PlotTrace&) const = default;
};

/// In the order of drawing.
enum class AnnotationKind { Line, Arrow, Rectangle, Circle, Text };

/// All of an annotation but its place.
struct AnnotationLook {
    AnnotationKind kind = AnnotationKind::Line;
    LineStyle lineStyle = LineStyle::Solid;
    std::size_t colorIndex = 1;  ///< 0 and 1 mean the default colour.
    std::string unit;            ///< Names its vertical axis; the first if no axis has this unit.
    std::string text;

    bool operator==(const AnnotationLook&) const = default;
};

/// In plot units. An arrow's head is at the second point; a text has its centre in both.
struct PlotAnnotation : AnnotationLook {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    bool picked = false;  ///< Being moved: the window draws it, not the pane.

    bool operator==(const PlotAnnotation&) const = default;
};

/// How complex data is shown. The numbers are stored in files.
enum class Representation { Bode, Nyquist, Cartesian };

struct EyeDiagram {
    bool available = false;  ///< The data has a baud rate.
    bool suspended = false;
    int periods = 2;
    double period = 0;
    double delay = 0;

    double Window() const { return periods * period; }
    bool IsShown() const { return available && !suspended && Window() > 0; }

    bool operator==(const EyeDiagram&) const = default;
};

struct PaneSettings {
    std::vector<PlotTrace> traces;
    std::string parametricText;  ///< Replaces the abscissa, which makes an X-Y plot.
    PlotAxis xAxis{.prefix = kAutomaticSuffix, .unitText = ""};
    std::array<PlotAxis, kMaxAxes> yAxes;
    std::array<PlotAxis, kMaxAxes> quantityAxes;  ///< The settings last used for each unit.

    Representation representation = Representation::Bode;
    bool showMagnitude = true;
    bool showPhase = true;
    bool showGroupDelay = false;
    bool showReal = true;
    bool showImaginary = true;

    bool showGrid = false;
    bool largePixels = false;  ///< Data points are marked.
    EyeDiagram eye;
    std::vector<PlotAnnotation> annotations;  ///< Sorted by kind.

    /// Puts it after the others of its kind.
    void InsertAnnotation(PlotAnnotation annotation);

    bool operator==(const PaneSettings&) const = default;
};

/// A whole window.
struct PlotSettings {
    std::vector<PaneSettings> panes;  ///< From the bottom up.
    std::size_t activePane = 0;

    bool operator==(const PlotSettings&) const = default;
};

}  // namespace vorna
