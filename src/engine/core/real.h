/// Chooses the floating-point type of the engine. The core and the devices are compiled twice from
/// one source, each time into a namespace of its own: `vorna::normal` and `vorna::alternate`.
#pragma once

#include <complex>

#ifdef VORNA_ALTERNATE_SOLVER
#define VORNA_SOLVER alternate
#else
#define VORNA_SOLVER normal
#endif

namespace vorna::VORNA_SOLVER {

#ifdef VORNA_ALTERNATE_SOLVER
using Real = long double;
#else
using Real = double;
#endif

using Complex = std::complex<Real>;

}  // namespace vorna::VORNA_SOLVER
