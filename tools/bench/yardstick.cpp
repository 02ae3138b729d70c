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
    // Elimination from the top leaves the pivots and the multipliers of the lower diagonal.
    std::vector<double> pivot(kNodes), multiplier(kNodes);
    for (int k = 0; k < kNodes; ++k) {
        const double diagonal = kShunt + kSeries + (k + 1 < kNodes ? kSeries : 0);
        multiplier[k] = k == 0 ? 0 : -kSeries / pivot[k - 1];
        pivot[k] = diagonal - multiplier[k] * -kSeries;
    }

    std::vector<double> v(kNodes, 0), current(kNodes, 0), rhs(kNodes);
    for (int step = 1; step <= kSteps; ++step) {
        // Trapezoidal rule: i(n+1) = 2C/h (v(n+1) - v(n)) - i(n).
        for (int k = 0; k < kNodes; ++k) rhs[k] = kShunt * v[k] + current[k];
        rhs[0] += kSeries * Source(step * kStep);
        for (int k = 1; k < kNodes; ++k) rhs[k] -= multiplier[k] * rhs[k - 1];
        double following = 0;  // the solved voltage of node k + 1
        for (int k = kNodes - 1; k >= 0; --k) {
            const double solved = (rhs[k] + kSeries * following) / pivot[k];
            current[k] = kShunt * (solved - v[k]) - current[k];
            v[k] = following = solved;
        }
    }
    std::printf("V(out) = %.6g\n", v[kOut]);
}
