/// The unit of time of scripts/bench: the RC ladder of its first workload, computed with everything
/// known in advance. The trapezoidal companion of each capacitor is a fixed conductance 2C/h, so
/// the tridiagonal nodal matrix is factored once, and each of the fixed steps only substitutes.
/// There is no parsing, no error control and no output but the final voltage, which keeps the
/// work from being optimised away.

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kNodes = 2000;
constexpr int kSteps = 5000;
constexpr double kStep = 200e-9;
constexpr double kSeries = 1.0 / 100;        // between neighbours and to the source
constexpr double kShunt = 2 * 1e-9 / kStep;  // each capacitor's companion conductance
constexpr int kOut = 19;                     // the node named `out`, the 20th

/// PULSE(0 1 0 1u 1u 100u 200u): rise over 1 us, stay high for 100 us, fall over 1 us.
double Source(double t) {
    constexpr double rise = 1e-6, width = 100e-6, fall = 1e-6, period = 200e-6;
    const double u = std::fmod(t, period);
    if (u < rise) return u / rise;
    if (u < rise + width) return 1;
    if (u < rise + width + fall) return 1 - (u - rise - width) / fall;
    return 0;
}

}  // namespace

int main() {
    // Node k couples to k - 1 and k + 1; node 0 to the source, the last node to nothing beyond.
    // Elimination from the top leaves the pivots, kept as their inverses.
    std::vector<double> inversePivot(kNodes);
    for (int k = 0; k < kNodes; ++k) {
        const double diagonal = kShunt + kSeries + (k + 1 < kNodes ? kSeries : 0);
        inversePivot[k] = 1 / (diagonal - (k > 0 ? kSeries * kSeries * inversePivot[k - 1] : 0));
    }

    // Each capacitor's history term 2C/h v(n) + i(n) is all that a step needs of the last one.
    // It starts a little above zero, and is kept there, so that the far end of the line, which
    // the step hardly reaches, never sinks into the slow range of subnormal numbers.
    constexpr double kFloor = 1e-30;
    std::vector<double> v(kNodes, 0), history(kNodes, kFloor), rhs(kNodes);
    for (int step = 1; step <= kSteps; ++step) {
        rhs[0] = history[0] + kSeries * Source(step * kStep);
        for (int k = 1; k < kNodes; ++k) {
            rhs[k] = history[k] + kSeries * inversePivot[k - 1] * rhs[k - 1];
        }
        double following = 0;  // the solved voltage of node k + 1
        for (int k = kNodes - 1; k >= 0; --k) {
            following = v[k] = rhs[k] * inversePivot[k] + kSeries * inversePivot[k] * following;
            // Trapezoidal rule: i(n+1) = 2C/h (v(n+1) - v(n)) - i(n).
            history[k] = 2 * kShunt * v[k] - history[k] + kFloor;
        }
    }
    std::printf("V(out) = %.6g\n", v[kOut]);
}
