/// Conductors over ground, simulated as independent modes that each travel on a fitted line. At
/// each end a mode obeys  Y v - i = P w,  where w = Y v + i left the other end one delay earlier.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <vector>

#include "engine/devices/basic/lines/interpolation.h"
#include "engine/devices/basic/lines/pole_filter.h"
#include "engine/devices/basic/lines/two_port_line.h"

namespace vorna::VORNA_SOLVER {

struct LineMode {
    /// What the mode's voltage and current take from one conductor's voltage and current.
    struct Share {
        PortState ofVoltage;
        PortState ofCurrent;
    };

    LineFit fit;
    std::vector<Share> shares;  ///< one per conductor
    bool leaks = false;         ///< has leakage that the operating point leaves out
};

class ModalLine {
public:
    ModalLine() = default;

    /// There are as many modes as conductors. Refuses the small-signal analyses.
    ModalLine(Circuit& circuit, const InstanceHead& line, std::vector<Conductor> conductors,
              std::vector<LineMode> modes);

    /// No step may be longer than this.
    Real ShortestDelay() const;
    PerPort<Node> Branches(size_t conductor) const { return conductors_[conductor].branches; }

    void Load(Circuit& circuit);
    void Accept(const Circuit& circuit);

private:
    /// One end of one mode. Its equation is in the row of the conductor with the mode's index.
    struct End {
        Node row;
        std::vector<MatrixEntry*> byVoltage, byCurrent;
        PoleFilter admittance;
        PoleFilter propagation;
        std::deque<TimeSample> departures;  ///< those still under way, and one before them
        Real arriving = 0;
        Real offset = 0;
    };

    PortState StateOf(const Circuit& circuit, size_t mode, int port) const;
    void Start(const Circuit& circuit, size_t mode);
    void PreparePoint(const Circuit& circuit, size_t mode, int port);
    void LoadEnd(Circuit& circuit, size_t mode, int port) const;

    std::vector<Conductor> conductors_;
    std::vector<LineMode> modes_;
    std::vector<PerPort<End>> ends_;
    std::vector<ConductorStamp> dcStamps_;
    std::vector<MatrixEntry*> flows_;
};

/// A device whose instances have a member `ModalLine modal`.
template <class Line>
class ModalLineDevice : public Device<Line> {
public:
    void Load(Circuit& circuit) override {
        for (Line& line : this->Instances()) line.modal.Load(circuit);
    }

    void Accept(Circuit& circuit) override {
        for (Line& line : this->Instances()) line.modal.Accept(circuit);
    }

    bool ReturnsCurrentThroughGround() const override { return true; }

protected:
    using Device<Line>::Device;

    void LimitStep(Circuit& circuit, Real shareOfDelay) const {
        for (const Line& line : this->Instances()) {
            circuit.maxStep = std::min(circuit.maxStep, shareOfDelay * line.modal.ShortestDelay());
        }
    }
};

}  // namespace vorna::VORNA_SOLVER
