/*
 * Models coupled conductors by waves that cross between two ports, delayed and filtered. In a
 * transient, each branch row states Yc * v - i = arriving waves + offset, where a wave is the far
 * end's i + Yc * v one delay earlier. Load stamps these rows, after PreparePoint has looked up
 * once per time point what had left the far end. Accept stores the solved waves in the history and
 * moves the filters on; the first Accept goes to Start, which sets up both. DC loads use separate
 * resistance and leakage stamps.
 */
#include "engine/devices/basic/lines/coupled_line.h"

#include <algorithm>

#include "engine/core/constants.h"
#include "engine/devices/basic/lines/interpolation.h"

namespace vorna::VORNA_SOLVER {

// Rows must come in increasing time, as At searches them by bisection. Forgotten rows are erased
// only once they make up at least half: with 4 rows, `first_` = 1 erases nothing and `first_` = 2
// erases two. Each erasure thus moves no more rows than it drops.
void LineHistory::Append(Real time, std::span<const Real> row) {
    if (first_ > 0 && 2 * first_ >= times_.size()) {
        times_.erase(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(first_));
        values_.erase(values_.begin(),
                      values_.begin() + static_cast<std::ptrdiff_t>(first_ * width_));
        first_ = 0;
    }
    times_.push_back(time);
    values_.insert(values_.end(), row.begin(), row.end());
}

// Needs at least one row. `first` is the column to start from, unrelated to `first_`, the oldest
// row still kept.
void LineHistory::At(Real time, size_t first, std::span<Real> columns) const {
    const auto begin = times_.begin() + static_cast<std::ptrdiff_t>(first_);
    const auto after =
        static_cast<size_t>(std::upper_bound(begin, times_.end(), time) - times_.begin());
    // Outside the kept times the nearest row is held, without extrapolation. With rows at 1, 2 and
    // 4, time 5 gives the row at 4, while time 3 falls through to half-way between the rows at 2
    // and 4.
    if (after == first_ || after == times_.size()) {
        const std::span<const Real> nearest = Row(after == first_ ? first_ : after - 1);
        std::copy_n(nearest.begin() + static_cast<std::ptrdiff_t>(first), columns.size(),
                    columns.begin());
        return;
    }
    const std::span<const Real> before = Row(after - 1), next = Row(after);
    for (size_t k = 0; k < columns.size(); ++k) {
        columns[k] =
            OnLine(time, {times_[after - 1], before[first + k]}, {times_[after], next[first + k]});
    }
}

// Keeps the last row at or before `time`, which At still needs as the left end of its
// interpolation. With rows at 1, 2 and 4, forgetting before 3 drops only the row at 1. Append
// frees the storage later.
void LineHistory::ForgetBefore(Real time) {
    while (first_ + 1 < times_.size() && times_[first_ + 1] <= time) ++first_;
}

CoupledLine::CoupledLine(Circuit& circuit, const InstanceHead& line,
                         std::vector<Conductor> conductors, const CoupledLineFit& fit)
    : conductors_(std::move(conductors)), history_(2 * conductors_.size()) {
    if (circuit.IsSmallSignalAnalysis()) {
        FatalError("%s: This kind of line has no model for .ac and .noise; use an O or T line.",
                   DisplayInstanceName(line.name));
    }
    const size_t n = Conductors();
    for (const Conductor& conductor : conductors_) {
        circuit.topology.RecordConnection(conductor.ends[0], conductor.ends[1]);
        dcStamps_.emplace_back(circuit, conductor.ends, conductor.branches);
        for (int port : {0, 1}) {
            flows_.push_back(
                circuit.GetMatrixElement(conductor.ends[port], conductor.branches[port]));
            returns_.push_back(
                circuit.GetMatrixElement(conductor.branches[port], conductor.branches[port]));
        }
    }
    admittancesOfRow_.resize(2 * n);
    for (int port : {0, 1}) {
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                const Node row = Branch(port, i);
                // The push order fixes the index row * n + j that LoadUnknownPart uses: for two
                // conductors, port 1, conductor 0 and j = 1 give row 2 and index 5.
                farVoltages_.push_back(
                    circuit.GetMatrixElement(row, conductors_[j].ends[OtherPort(port)]));
                farCurrents_.push_back(circuit.GetMatrixElement(row, Branch(OtherPort(port), j)));
                if (!fit.admittance(i, j)) continue;
                // Holds indices and not pointers, because `admittances_` is still growing and may
                // move its elements.
                admittancesOfRow_[At(port, i)].push_back(admittances_.size());
                admittances_.push_back(
                    {.fit = *fit.admittance(i, j),
                     .port = port,
                     .conductor = i,
                     .input = j,
                     .entry = circuit.GetMatrixElement(row, conductors_[j].ends[port])});
            }
        }
    }
    for (int port : {0, 1}) {
        for (const CoupledLineFit::Mode& mode : fit.modes) {
            const size_t source = departures_.size();
            // One entry for each mode and direction. What arrives at `port` left the other one, so
            // that is the port whose history is read.
            departures_.push_back(
                {.delay = mode.delay, .port = OtherPort(port), .known = std::vector<Real>(n)});
            for (size_t i = 0; i < n; ++i) {
                for (size_t k = 0; k < n; ++k) {
                    if (!mode.arrival(i, k)) continue;
                    waves_.push_back({.fit = *mode.arrival(i, k),
                                      .port = port,
                                      .conductor = i,
                                      .input = k,
                                      .entry = nullptr,
                                      .source = source});
                }
            }
        }
    }
    offsets_.assign(2 * n, 0);
    present_.assign(2 * n, 0);
}

// Infinity if the fit has no modes.
Real CoupledLine::ShortestDelay() const {
    Real shortest = kInfinity;
    for (const Departures& departures : departures_)
        shortest = std::min(shortest, departures.delay);
    return shortest;
}

Real CoupledLine::EndVoltage(const Circuit& circuit, const Convolution& admittance) const {
    return circuit.rhsOld[conductors_[admittance.input].ends[admittance.port]];
}

// Computes i + Yc * v at both ends from the last solution. The admittance filters must still be in
// the state of the step that was solved.
void CoupledLine::ReadWaves(const Circuit& circuit) {
    for (int port : {0, 1}) {
        for (size_t k = 0; k < Conductors(); ++k)
            present_[At(port, k)] = circuit.rhsOld[Branch(port, k)];
    }
    for (const Convolution& admittance : admittances_) {
        present_[At(admittance.port, admittance.conductor)] +=
            admittance.filter.Output(EndVoltage(circuit, admittance));
    }
}

void CoupledLine::Load(Circuit& circuit) {
    for (MatrixEntry* flow : flows_) flow->real += 1;
    if (circuit.IsDc()) {
        for (size_t k = 0; k < Conductors(); ++k)
            dcStamps_[k].Add(conductors_[k].resistance, conductors_[k].leakage);
        return;
    }
    // Filter coefficients and delayed waves depend on the time and the step, not on the iterate,
    // so later iterations of the same point reuse them.
    if (IsFirstLoadOfPoint(circuit)) PreparePoint(circuit);
    for (MatrixEntry* back : returns_) back->real -= 1;
    for (const Convolution& admittance : admittances_) {
        admittance.entry->real += admittance.filter.Gain();
        circuit.rhs[Branch(admittance.port, admittance.conductor)] -= admittance.filter.Memory();
    }
    for (const Convolution& wave : waves_) {
        const Departures& departures = departures_[wave.source];
        circuit.rhs[Branch(wave.port, wave.conductor)] +=
            wave.filter.Output(departures.known[wave.input]);
        if (departures.fraction > 0) LoadUnknownPart(circuit, wave, departures.fraction);
    }
    for (int port : {0, 1}) {
        for (size_t k = 0; k < Conductors(); ++k)
            circuit.rhs[Branch(port, k)] += offsets_[At(port, k)];
    }
}

/// The wave now leaving the far end, i + Yc * v there, of which `fraction` arrives in this step.
void CoupledLine::LoadUnknownPart(Circuit& circuit, const Convolution& wave, Real fraction) const {
    // This part depends on unknowns of the present solve, so its current and voltage terms move to
    // the left side with a minus sign. The memory of the far admittance is already known and stays
    // on the right.
    const size_t n = Conductors();
    const size_t row = At(wave.port, wave.conductor);
    const size_t source = At(departures_[wave.source].port, wave.input);
    const Real gain = fraction * wave.filter.Gain();
    farCurrents_[row * n + wave.input]->real -= gain;
    for (const size_t index : admittancesOfRow_[source]) {
        const Convolution& admittance = admittances_[index];
        farVoltages_[row * n + admittance.input]->real -= gain * admittance.filter.Gain();
        circuit.rhs[Branch(wave.port, wave.conductor)] += gain * admittance.filter.Memory();
    }
}

void CoupledLine::PreparePoint(const Circuit& circuit) {
    if (history_.Empty()) return;
    for (Convolution& admittance : admittances_) admittance.filter.Prepare(circuit.delta);
    for (Convolution& wave : waves_) wave.filter.Prepare(circuit.delta);
    const Real previous = history_.NewestTime();
    for (Departures& departures : departures_) {
        const Real left = circuit.time - departures.delay;
        const size_t first = At(departures.port, 0);
        // The delay is shorter than the step, so the wave left after the newest accepted point.
        // With that point at 10, the time at 14 and a delay of 1, it left at 13: three quarters
        // come from the unknown present wave and one quarter from the newest row.
        if (left > previous) {
            // Straight from the newest accepted waves to the unknown present ones.
            departures.fraction = (left - previous) / (circuit.time - previous);
            const std::span<const Real> newest = history_.Newest();
            for (size_t k = 0; k < Conductors(); ++k)
                departures.known[k] = (1 - departures.fraction) * newest[first + k];
        } else {
            departures.fraction = 0;
            history_.At(left, first, departures.known);
        }
    }
}

/// The line has been at its operating point for ever. Where the DC model and the fits disagree a
/// little (the DC model leaves out what couples the conductors), an offset keeps that point at
/// rest.
void CoupledLine::Start(const Circuit& circuit) {
    // The order matters: ReadWaves needs the admittance filters, and the wave filters start from
    // the departures that ReadWaves makes available.
    for (Convolution& admittance : admittances_)
        admittance.filter = {admittance.fit, EndVoltage(circuit, admittance)};
    ReadWaves(circuit);
    history_.Append(circuit.time, present_);
    for (Departures& departures : departures_) {
        for (size_t k = 0; k < Conductors(); ++k)
            departures.known[k] = present_[At(departures.port, k)];
    }
    for (Convolution& wave : waves_)
        wave.filter = {wave.fit, departures_[wave.source].known[wave.input]};
    // Without a solved operating point there is nothing to hold at rest, so the offsets stay zero.
    if (circuit.uic) return;
    for (int port : {0, 1}) {
        for (size_t k = 0; k < Conductors(); ++k)
            offsets_[At(port, k)] = present_[At(port, k)] - 2 * circuit.rhsOld[Branch(port, k)];
    }
    for (const Convolution& wave : waves_) {
        offsets_[At(wave.port, wave.conductor)] -=
            wave.filter.Output(departures_[wave.source].known[wave.input]);
    }
}

void CoupledLine::Accept(const Circuit& circuit) {
    if (history_.Empty()) return Start(circuit);
    // Read and appended before any filter moves on, so the stored waves belong to the step just
    // solved.
    ReadWaves(circuit);
    history_.Append(circuit.time, present_);
    Real longest = 0;
    for (Departures& departures : departures_) {
        // The present wave is now in the history, so the full departing value replaces the known
        // share that Load worked with, and the wave filters accept that.
        history_.At(circuit.time - departures.delay, At(departures.port, 0), departures.known);
        departures.fraction = 0;
        longest = std::max(longest, departures.delay);
    }
    for (Convolution& admittance : admittances_)
        admittance.filter.Accept(EndVoltage(circuit, admittance));
    for (Convolution& wave : waves_) wave.filter.Accept(departures_[wave.source].known[wave.input]);
    // Later points look back from a later time, so nothing older than the longest delay is needed
    // again.
    history_.ForgetBefore(circuit.time - longest);
}

}  // namespace vorna::VORNA_SOLVER
