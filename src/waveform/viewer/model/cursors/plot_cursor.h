/// A cursor: a point on a trace, kept in plot units, with the values that are read there.
#pragma once

#include <cstddef>

namespace vorna {

/// Numbered from 0 here and from 1 on the screen.
inline constexpr std::size_t kCursorCount = 2;

/// Every pane has a record for each cursor, but at most one of them shows it.
struct PlotCursor {
    bool shown = false;
    bool selected = false;   ///< The arrow keys move it.
    bool onLeftAxis = true;  ///< Which of the two curves of a complex trace it follows.
    std::size_t traceIndex = 0;
    std::size_t sampleIndex = 0;  ///< The row at or before it, which also tells its step.

    double abscissa = 0;
    double plottedX = 0;  ///< The abscissa, the X-Y quantity, or Nyquist's real part.
    double value = 0;     ///< What its vertical axis shows.

    // Of complex data.
    double magnitude = 0;
    double phase = 0;  ///< In degrees.
    double groupDelay = 0;
    double realPart = 0;
    double imaginaryPart = 0;

    void Detach() { shown = selected = false; }
};

}  // namespace vorna
