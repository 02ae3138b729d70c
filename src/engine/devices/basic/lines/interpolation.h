/// Reads a line's past between its stored time points.
#pragma once

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

struct TimeSample {
    Real time = 0;
    Real value = 0;
};

inline Real OnLine(Real time, TimeSample a, TimeSample b) {
    return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

inline Real OnParabola(Real time, TimeSample a, TimeSample b, TimeSample c) {
    return OnLine(time, {a.time, OnLine(time, a, b)}, {c.time, OnLine(time, b, c)});
}

}  // namespace vorna::VORNA_SOLVER
