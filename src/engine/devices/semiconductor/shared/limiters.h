/// Limits on how far one Newton iteration may move a semiconductor's voltages. Each takes the
/// proposed and the previous value, and sets `limited` if it cuts the step; none ever clears it.
#pragma once

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

/// Compresses large steps of a conducting pn junction logarithmically. `vt` includes the emission
/// coefficient.
Real LimitJunction(Real proposed, Real old, Real vt, Real vcrit, bool& limited);

/// The drain-source voltage of a field-effect transistor.
Real LimitVds(Real proposed, Real old, bool& limited);

/// The gate voltage of a field-effect transistor, which must not leap across the threshold `vto`.
Real LimitFetGate(Real proposed, Real old, Real vto, bool& limited);

}  // namespace vorna::VORNA_SOLVER
