/// The texts that the cursor readout windows show, and those printed under a plot.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "waveform/viewer/model/plot_model.h"

namespace vorna {

struct RealReadout {
    struct Row {
        std::string traceName;  ///< Empty for a cursor that is not shown.
        std::string horizontal{kNotApplicable};
        std::string vertical{kNotApplicable};
    };

    std::array<Row, kCursorCount> cursors;
    Row difference;
    std::string frequency{kNotApplicable};
    std::string slope{kNotApplicable};
    bool xIsTime = false;  ///< Only then is the frequency shown.
};

struct ComplexReadout {
    /// In a Cartesian pane the first two are the real and the imaginary part.
    enum class Choice { None, Magnitude, Phase, GroupDelay };

    struct Row {
        std::string traceName;  ///< Empty for a cursor that is not shown.
        std::string frequency{kNotApplicable};
        std::string magnitude{kNotApplicable};
        std::string phase{kNotApplicable};
        std::string groupDelay{kNotApplicable};
        Representation representation = Representation::Bode;
        Choice choice = Choice::None;     ///< The curve that the cursor follows.
        std::array<bool, 3> available{};  ///< Which of the three it could follow.
    };

    std::array<Row, kCursorCount> cursors;
    Row ratio;
    bool hasRatio = false;
};

RealReadout ReadRealCursors(const PlotModel& plot);
ComplexReadout ReadComplexCursors(const PlotModel& plot);

/// A line per shown cursor, and a third that compares the two.
std::vector<std::string> FormatPrintedCursorLines(const PlotModel& plot);

}  // namespace vorna
