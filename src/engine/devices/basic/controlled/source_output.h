/// The output of a controlled source, which lets a voltage be stamped just like a current.
#pragma once

#include "engine/core/device/stamps.h"

namespace vorna::VORNA_SOLVER {

class SourceOutput {
public:
    /// The branch equation of a voltage output, made on first request.
    Node Branch(Circuit& circuit, const InstanceHead& source);

    void SetUpVoltage(Circuit& circuit, const InstanceHead& source);

    /// Without a `parallel` conductance of its own it gets what the option gmincurrents asks for.
    void SetUpCurrent(Circuit& circuit, const InstanceHead& source, Real parallel = 0);

    /// Stamping a current through this pair, or a transconductance onto it, adds to the output.
    NodePair Rows() const { return IsVoltage() ? NodePair{kGround, branch_} : terminals_; }

    bool IsVoltage() const { return branch_ != kGround; }
    Real ParallelConductance() const { return parallel_; }

    /// What does not depend on the output's value, in every analysis.
    void Load() const {
        if (IsVoltage()) branchStamp_.Add();
        if (parallel_ != 0) parallelStamp_.Add(parallel_);
    }

    Real Current(const Circuit& circuit, Real output) const {
        return IsVoltage() ? circuit.Voltage(branch_)
                           : output + parallel_ * circuit.Voltage(terminals_);
    }

    Complex AcCurrent(const Circuit& circuit, Complex output) const {
        return IsVoltage() ? circuit.AcVoltage(branch_)
                           : output + parallel_ * circuit.AcVoltage(terminals_);
    }

private:
    NodePair terminals_{};
    Node branch_ = kGround;
    Real parallel_ = 0;
    BranchStamp branchStamp_;
    ConductanceStamp parallelStamp_;
};

}  // namespace vorna::VORNA_SOLVER
