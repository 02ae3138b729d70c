/// The rules that widen a range of values to round limits and choose its tick step.
#pragma once

namespace vorna {

/// floor(log10 |x|), and 0 for 0.
int DecadeExponent(double x);

/// Whether two values lie less than one and a half decades apart.
bool SpansUnderDecades(double a, double b);

/// The tick becomes a tenth of the span rounded to one digit, and the limits move out to multiples
/// of it. A falling range stays so and gets a negative tick. Equal limits change nothing.
void NiceLinearRange(double& low, double& high, double& tick);

/// Rounds magnitudes to round numbers of decibels; the tick is in decibels.
void NiceDecibelRange(double& low, double& high, double& tick);

/// Widens to whole decades and leaves the tick alone; or, for a short range, rounds it linearly and
/// returns true.
bool NiceLogRange(double& low, double& high, double& tick, bool decadesOnly = false);

}  // namespace vorna
