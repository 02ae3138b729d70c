/*
 * Simulates a set of conductors through modes whose waves leave one end and arrive at the other a
 * delay later. At DC, Load stamps plain resistance and leakage; otherwise it writes one equation
 * per mode and end, readying the filters on the first load of a time point and reusing them on
 * later ones. Accept then takes the solution, records the departing waves and moves the filters
 * on. The first Accept finds no departures and starts both ends from the solution at hand.
 */
#include "engine/devices/basic/lines/modal_line.h"

#include <algorithm>

namespace vorna::VORNA_SOLVER {
namespace {

// Reads a recorded wave at a given time, straight between samples. Times before the first sample
// or after the last take that sample's value, so the deque must not be empty.
Real WaveAt(const std::deque<TimeSample>& departures, Real time) {
    const auto after = std::ranges::upper_bound(departures, time, {}, &TimeSample::time);
    if (after == departures.begin()) return departures.front().value;
    if (after == departures.end()) return departures.back().value;
    return OnLine(time, after[-1], *after);
}

}  // namespace

ModalLine::ModalLine(Circuit& circuit, const InstanceHead& line, std::vector<Conductor> conductors,
                     std::vector<LineMode> modes)
    : conductors_(std::move(conductors)), modes_(std::move(modes)) {
    if (circuit.IsSmallSignalAnalysis()) {
        FatalError("%s: This kind of line has no model for .ac and .noise; use an O or T line.",
                   DisplayInstanceName(line.name));
    }
    // Mode k writes its equations into the branch rows of conductor k, which is why there must be
    // as many modes as conductors.
    for (const Conductor& conductor : conductors_) {
        circuit.topology.RecordConnection(conductor.ends[0], conductor.ends[1]);
        dcStamps_.emplace_back(circuit, conductor.ends, conductor.branches);
        PerPort<End>& ends = ends_.emplace_back();
        for (int port : {0, 1}) {
            flows_.push_back(
                circuit.GetMatrixElement(conductor.ends[port], conductor.branches[port]));
            End& end = ends[port];
            end.row = conductor.branches[port];
            // A mode's voltage and current can draw on all conductors, so its row needs two
            // entries for each of them at this port.
            for (const Conductor& other : conductors_) {
                end.byVoltage.push_back(circuit.GetMatrixElement(end.row, other.ends[port]));
                end.byCurrent.push_back(circuit.GetMatrixElement(end.row, other.branches[port]));
            }
        }
    }
}

Real ModalLine::ShortestDelay() const {
    Real shortest = kInfinity;
    for (const LineMode& mode : modes_) shortest = std::min(shortest, mode.fit.delay);
    return shortest;
}

// Projects the latest solution at one port onto a mode, by summing what each conductor's voltage
// and current contribute.
PortState ModalLine::StateOf(const Circuit& circuit, size_t mode, int port) const {
    PortState state;
    for (size_t k = 0; k < conductors_.size(); ++k) {
        const LineMode::Share& share = modes_[mode].shares[k];
        const Real v = circuit.rhsOld[conductors_[k].ends[port]];
        const Real i = circuit.rhsOld[conductors_[k].branches[port]];
        state.voltage += share.ofVoltage.voltage * v + share.ofCurrent.voltage * i;
        state.current += share.ofVoltage.current * v + share.ofCurrent.current * i;
    }
    return state;
}

void ModalLine::Load(Circuit& circuit) {
    // The branch currents enter their nodes' equations the same way at DC and in a transient, so
    // this comes before the split.
    for (MatrixEntry* flow : flows_) flow->real += 1;
    for (size_t k = 0; k < conductors_.size(); ++k) {
        if (circuit.IsDc()) {
            dcStamps_[k].Add(conductors_[k].resistance, conductors_[k].leakage);
            continue;
        }
        for (int port : {0, 1}) {
            // The filters' step and the arriving wave depend on accepted history and the time, not
            // on the present iterate, so one preparation serves all iterations of a point.
            if (IsFirstLoadOfPoint(circuit)) PreparePoint(circuit, k, port);
            LoadEnd(circuit, k, port);
        }
    }
}

void ModalLine::PreparePoint(const Circuit& circuit, size_t mode, int port) {
    End& end = ends_[mode][port];
    end.admittance.Prepare(circuit.delta);
    end.propagation.Prepare(circuit.delta);
    end.arriving =
        WaveAt(ends_[mode][OtherPort(port)].departures, circuit.time - modes_[mode].fit.delay);
}

// Writes Y v - i = P w with Y v split into gain times v, which goes into the matrix, and memory,
// which moves to the right side with its sign changed. For a gain of 0.02 and a mode equal to its
// conductor, the row gets 0.02 for the voltage and -1 for the current.
void ModalLine::LoadEnd(Circuit& circuit, size_t mode, int port) const {
    const End& end = ends_[mode][port];
    const auto coefficient = [&](PortState share) {
        return end.admittance.Gain() * share.voltage - share.current;
    };
    for (size_t k = 0; k < conductors_.size(); ++k) {
        end.byVoltage[k]->real += coefficient(modes_[mode].shares[k].ofVoltage);
        end.byCurrent[k]->real += coefficient(modes_[mode].shares[k].ofCurrent);
    }
    circuit.rhs[end.row] +=
        end.propagation.Output(end.arriving) - end.admittance.Memory() + end.offset;
}

/// The line has been at its operating point for ever. Where the DC model has a little resistance
/// that the fit lacks, an offset keeps that point at rest.
void ModalLine::Start(const Circuit& circuit, size_t mode) {
    const LineFit& fit = modes_[mode].fit;
    PerPort<End>& ends = ends_[mode];
    const PerPort<PortState> states = {StateOf(circuit, mode, 0), StateOf(circuit, mode, 1)};
    for (int port : {0, 1}) {
        const auto [v, i] = states[port];
        ends[port].admittance = {fit.admittance, v};
        ends[port].departures = {{0, ends[port].admittance.Output(v) + i}};
    }
    // A second loop is needed because each end's propagation filter starts from the wave that left
    // the other end, and the first loop sets both.
    for (int port : {0, 1}) {
        const auto [v, i] = states[port];
        End& end = ends[port];
        const Real arriving = ends[OtherPort(port)].departures.front().value;
        end.propagation = {fit.propagation, arriving};
        // The offset is what the equation misses at the starting point. If Y v is 0.02, i is 0.01
        // and the arriving wave gives 0.0095, it is 0.0005, and LoadEnd adds it at each later
        // load.
        if (!circuit.uic && !modes_[mode].leaks) {
            end.offset = end.admittance.Output(v) - i - end.propagation.Output(arriving);
        }
    }
}

void ModalLine::Accept(const Circuit& circuit) {
    for (size_t mode = 0; mode < modes_.size(); ++mode) {
        if (ends_[mode][0].departures.empty()) {
            Start(circuit, mode);
            continue;
        }
        const Real arrived = circuit.time - modes_[mode].fit.delay;
        for (int port : {0, 1}) {
            End& end = ends_[mode][port];
            const auto [v, i] = StateOf(circuit, mode, port);
            // The loop below keeps one sample at or before the arrival time, so that WaveAt has a
            // point on either side. With samples at 1, 1.5, 2.5 and 3 and an arrival time of 2,
            // only the first goes. The sample just added is no earlier than the arrival time,
            // which ends the loop.
            end.departures.push_back({circuit.time, end.admittance.Output(v) + i});
            while (end.departures[1].time < arrived) end.departures.pop_front();
            end.admittance.Accept(v);
            end.propagation.Accept(end.arriving);
        }
    }
}

}  // namespace vorna::VORNA_SOLVER
