/// Reduces n coupled lossy conductors over ground to a delay per mode and rational fits, one per
/// element of the matrices that relate the currents at one end to the voltages there and to the
/// waves w = Yc v + i that left the other end one mode delay earlier:
///
///     i_near = Yc v_near - sum over modes p of  e^(-s tau_p) Wi_p w_far.
///
/// Wi_p w_far is Wv_p v_far + Wi_p i_far with Wv_p = Wi_p Yc, without a fit of its own for Wv_p:
/// three poles cannot follow that product on an ordinary lossy line, and its value at DC is 0
/// without leakage, where Yc is.
///
/// The modes and the matrices depend on frequency; they are expanded in 1/s from infinite
/// frequency down, and each element gets three poles that match that expansion and its value at DC.
#pragma once

#include <optional>
#include <vector>

#include "engine/devices/basic/lines/line_fit.h"
#include "engine/devices/basic/lines/square_matrix.h"

namespace vorna::VORNA_SOLVER {

/// Matrices per length, symmetric, and the length.
struct CoupledLineConstants {
    SquareMatrix r, l, g, c;
    Real length = 0;
};

/// An n-by-n matrix of fits; an element that vanishes at every frequency has none.
class FitMatrix {
public:
    FitMatrix() = default;
    explicit FitMatrix(size_t size) : size_(size), elements_(size * size) {}

    size_t Size() const { return size_; }
    std::optional<PoleFit>& operator()(size_t row, size_t column) {
        return elements_[row * size_ + column];
    }
    const std::optional<PoleFit>& operator()(size_t row, size_t column) const {
        return elements_[row * size_ + column];
    }

private:
    size_t size_ = 0;
    std::vector<std::optional<PoleFit>> elements_;
};

struct CoupledLineFit {
    struct Mode {
        Real delay = 0;
        FitMatrix arrival;  ///< Wi: how much of each departing wave arrives, and how
    };

    FitMatrix admittance;  ///< Yc
    std::vector<Mode> modes;
    Real length = 0;
    /// Whether the fits follow the line at all frequencies, and slow signals meet its resistance,
    /// so that it settles where it should.
    bool reproducesLine = false;
};

/// Ends the run when C, or C + G at some frequency, is not positive definite, or L is not.
CoupledLineFit FitCoupledLine(const CoupledLineConstants& line);

}  // namespace vorna::VORNA_SOLVER
