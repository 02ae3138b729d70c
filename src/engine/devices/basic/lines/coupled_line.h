/// Coupled conductors over ground in a transient, by the method of characteristics in matrix form.
/// The current into conductor i at one end is
///
///     sum over j of  Yc_ij * v_j  -  sum over modes p and j of  Wi_pij * w'_j,
///
/// where * is convolution with a fitted element, v is taken at this end, and w' = Yc * v' + i' is
/// the wave that left the other end one delay of mode p earlier. A delay shorter than the step
/// leaves the newest part of that wave unknown; that fraction of it goes into the matrix.
#pragma once

#include <span>
#include <vector>

#include "engine/devices/basic/lines/coupled_line_fit.h"
#include "engine/devices/basic/lines/pole_filter.h"
#include "engine/devices/basic/lines/two_port_line.h"

namespace vorna::VORNA_SOLVER {

/// Values at the accepted time points that a delayed lookup can still reach, one row each.
class LineHistory {
public:
    explicit LineHistory(size_t width = 0) : width_(width) {}

    bool Empty() const { return times_.size() == first_; }
    Real NewestTime() const { return times_.back(); }
    std::span<const Real> Newest() const { return Row(times_.size() - 1); }

    void Append(Real time, std::span<const Real> row);

    /// The columns from `first` on, straight between rows; before the first row, the first row.
    void At(Real time, size_t first, std::span<Real> columns) const;

    /// Keeps the last row at or before `time`, and all after it.
    void ForgetBefore(Real time);

private:
    std::span<const Real> Row(size_t index) const { return {&values_[index * width_], width_}; }

    size_t width_;
    size_t first_ = 0;
    std::vector<Real> times_;
    std::vector<Real> values_;
};

class CoupledLine {
public:
    CoupledLine() = default;

    /// Refuses the small-signal analyses.
    CoupledLine(Circuit& circuit, const InstanceHead& line, std::vector<Conductor> conductors,
                const CoupledLineFit& fit);

    Real ShortestDelay() const;

    void Load(Circuit& circuit);
    void Accept(const Circuit& circuit);

private:
    /// One fitted element applied to one waveform, in the equation of one branch.
    struct Convolution {
        PoleFit fit;
        PoleFilter filter;
        int port;            ///< of the branch
        size_t conductor;    ///< of the branch
        size_t input;        ///< the conductor whose voltage or wave it takes
        MatrixEntry* entry;  ///< of the admittance: multiplies the present voltage
        size_t source = 0;   ///< of a wave: which departures, port * modes + mode
    };

    /// The waves that left one port one mode delay ago. Only `known` of them is known; the rest
    /// is `fraction` of the port's present waves.
    struct Departures {
        Real delay;
        int port;
        std::vector<Real> known;
        Real fraction = 0;
    };

    size_t Conductors() const { return conductors_.size(); }
    size_t At(int port, size_t conductor) const { return port * Conductors() + conductor; }
    Node Branch(int port, size_t conductor) const { return conductors_[conductor].branches[port]; }

    void Start(const Circuit& circuit);
    void PreparePoint(const Circuit& circuit);
    Real EndVoltage(const Circuit& circuit, const Convolution& admittance) const;
    void ReadWaves(const Circuit& circuit);
    void LoadUnknownPart(Circuit& circuit, const Convolution& wave, Real fraction) const;

    std::vector<Conductor> conductors_;
    std::vector<ConductorStamp> dcStamps_;
    std::vector<MatrixEntry*> flows_, returns_;  ///< (end, branch) and (branch, branch)
    std::vector<Convolution> admittances_, waves_;
    std::vector<std::vector<size_t>> admittancesOfRow_;  ///< per branch, At(port, conductor)
    /// The coefficients of each branch equation in the other port's voltages and branch currents.
    std::vector<MatrixEntry*> farVoltages_, farCurrents_;
    std::vector<Departures> departures_;
    std::vector<Real> offsets_;  ///< per branch: what keeps the operating point at rest
    std::vector<Real> present_;
    LineHistory history_;
};

}  // namespace vorna::VORNA_SOLVER
