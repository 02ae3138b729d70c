/// The ohmic resistance between a terminal and the intrinsic device.
#pragma once

#include <string_view>

#include "engine/core/device/noise.h"
#include "engine/core/device/stamps.h"

namespace vorna::VORNA_SOLVER {

/// One that is absent has no node of its own, and neither stamps nor carries anything.
class SeriesResistance {
public:
    /// Returns the inner node: a new one named instance#suffix if `present`, else `outer` itself.
    Node Setup(Circuit& circuit, const InstanceHead& instance, Node outer, std::string_view suffix,
               bool present) {
        nodes_ = {outer, present ? circuit.MakeVoltageNode(instance.name, suffix) : outer};
        if (present) stamp_ = {circuit, outer, Inner()};
        return Inner();
    }

    /// Of the whole instance, area and multiplier included. An absent resistance ignores it.
    void SetConductance(Real conductance) { conductance_ = Present() ? conductance : 0; }

    bool Present() const { return nodes_.positive != nodes_.negative; }
    Node Inner() const { return nodes_.negative; }
    Real Conductance() const { return conductance_; }

    /// For the ordinary and the AC load alike.
    void Load() const {
        if (Present()) stamp_.Add(conductance_);
    }

    /// From the terminal inwards.
    Real Current(const Circuit& circuit) const { return conductance_ * circuit.Voltage(nodes_); }
    Complex AcCurrent(const Circuit& circuit) const {
        return conductance_ * circuit.AcVoltage(nodes_);
    }

    Real Noise(const Circuit& circuit) const {
        return ThermalNoise(circuit, nodes_.positive, nodes_.negative, conductance_);
    }

private:
    NodePair nodes_;
    Real conductance_ = 0;
    ConductanceStamp stamp_;
};

}  // namespace vorna::VORNA_SOLVER
