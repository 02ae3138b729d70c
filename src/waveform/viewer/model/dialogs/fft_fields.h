/// The rules of the numbers typed into the FFT and impulse response dialogs.
#pragma once

namespace vorna {

/// The exponent of the power of two nearest to a typed sample count (the lower of two equally
/// near), held within the limits of the transforms.
int SamplesExponentFor(double typedCount);

/// Binomial smoothing over a typed number of points: passes p reach over 2p + 1 points. An even
/// count is raised by one; at most 50 passes.
int SmoothingPassesFor(double typedPoints);

/// The Kaiser-Bessel parameter, from 1 to 1000.
double ClampKaiserBeta(double beta);

}  // namespace vorna
