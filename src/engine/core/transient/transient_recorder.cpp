/*
 * Turns each solved point of a transient run into a row of output, after the power accounting, the
 * steady-state detector and the frequency response have looked at the circuit. With a detector the
 * run settles, is accounted over a set number of cycles, then either gets its next load and
 * settles again or is done. The origin of the written time axis moves forward when the past is
 * discarded. The curve opened at construction is closed at the end, also when the run was halted.
 */
#include "engine/core/transient/transient_recorder.h"

#include "base/path.h"
#include "engine/core/analysis/plots.h"

namespace vorna::VORNA_SOLVER {

TransientRecorder::TransientRecorder(AnalysisJob& job, const TransientCard& card,
                                     std::optional<SteadyStateConditions> conditions,
                                     std::optional<FrequencyResponse> response)
    : job_(job), origin_(card.start), response_(std::move(response)), keepsPast_(card.noDiscard) {
    Circuit& circuit = job.circuit;
    if (conditions) {
        detector_.emplace(std::move(*conditions), circuit.options.sstol);
        // With nothing to judge, the detector is dropped and the accounting covers the run from
        // its first point instead.
        if (!detector_->HasConditions()) {
            circuit.log.LogPrintf(
                "No steady state condition in this circuit: it is simulated to the stop time.\n");
            detector_.reset();
            accounting_.emplace(circuit);
        }
    }
    Plot plot = MakePlot(job, kTransientPlot, RawVariable{"time", "time"});
    // Rows carry time relative to the start: from 2 ms to 5 ms the span is 3 ms, and a point at
    // 2.5 ms is written at 0.5 ms.
    plot.header.offset = card.start;
    plot.abscissaSpan = card.stop - card.start;
    const std::vector<size_t> saved =
        job.output.BeginStep(circuit.deck, std::move(plot), ListOffers(circuit, job.settings.save));
    signals_ = ListSignals(circuit, job.settings.save, saved);
    circuit.control.throwStepRequest = false;
    circuit.control.efficiencyMarksEnabled = !circuit.stepped && !card.steady && !card.stepLoad;
}

void TransientRecorder::Record(Real time) {
    Write(time, [&](size_t k) { return signals_[k].Value(job_.circuit); });
}

std::vector<Real> TransientRecorder::Row() const {
    std::vector<Real> row;
    row.reserve(signals_.size());
    for (const Signal& signal : signals_) row.push_back(signal.Value(job_.circuit));
    return row;
}

// The row needs a value for each signal, in their order. Only the written values come from it: the
// observers still read the circuit.
void TransientRecorder::RecordStart(std::span<const Real> row) {
    Write(0, [&](size_t k) { return row[k]; });
}

template <class ValueOf>
void TransientRecorder::Write(Real time, const ValueOf& valueOf) {
    const Circuit& circuit = job_.circuit;
    // Sampled first, so that a point which ends the accounting below still counts in it.
    if (accounting_) accounting_->Sample();
    if (!circuit.stepped) ServeRequest(time);
    if (detector_ && phase_ != Phase::Done) WatchSteadyState(time);
    if (response_) {
        response_->Observe(circuit, time);
        job_.circuit.nextFraSampleTime = response_->NextSampleTime();
    }
    // A point that rounding puts just before the origin is kept, and the clamp writes it at 0. A
    // request or steady state that has just moved the origin here also leaves this point as the
    // first row.
    if (time < origin_ - circuit.minBreak) return;
    job_.output.AddRow(std::max<Real>(time - origin_, 0), valueOf);
}

void TransientRecorder::ServeRequest(Real time) {
    std::atomic<WaveformRequest>& word = job_.circuit.control.waveformRequest;
    WaveformRequest request = word;
    switch (request) {
        case WaveformRequest::None:
        case WaveformRequest::Accounting: return;
        case WaveformRequest::StartAccounting: accounting_.emplace(job_.circuit); break;
        case WaveformRequest::EndAccounting: EndAccounting(); break;
        case WaveformRequest::ClearPast:
            // The origin never moves back: with a start at 5 ms, a request at 2 ms leaves it
            // there.
            origin_ = std::max(origin_, time);
            job_.output.DiscardPast(origin_);
            job_.host.ShowSplash("Waveform Past cleared to conserve memory\nSimulation time reset");
    }
    // A request that has arrived meanwhile stays for the next point.
    word.compare_exchange_strong(request,
                                 accounting_ ? WaveformRequest::Accounting : WaveformRequest::None);
}

void TransientRecorder::WatchSteadyState(Real time) {
    Circuit& circuit = job_.circuit;
    // The sources of a start-up run are still rising: nothing settles before they are up.
    const bool accumulating = !circuit.startup || time >= kStartupRampTime;
    const SteadyStateDetector::Observation seen = detector_->Observe(circuit, accumulating);
    // The user may take the steady state as reached, so as to see the next load step at once.
    // Once it is reached the request has nothing left to do: kept, it would cut short the
    // settling after the next step.
    const bool thrown = circuit.control.throwStepRequest.exchange(false);
    if (phase_ == Phase::Accounting) {
        CountAccountedCycle(time, seen);
        return;
    }
    const SteadyStateDetector::Verdict verdict = detector_->Judge();
    if (verdict != SteadyStateDetector::Verdict::Unsettled || thrown) {
        ReachSteadyState(time, verdict);
    }
}

void TransientRecorder::ReachSteadyState(Real time, SteadyStateDetector::Verdict verdict) {
    Circuit& circuit = job_.circuit;
    circuit.log.LogPrintf("Steady state reached at %gs.\n", static_cast<double>(time));
    // A stepped run shares its file with the other steps, whose rows must stay.
    if (!keepsPast_ && !discarded_ && !circuit.stepped) {
        origin_ = std::max(origin_, time);
        job_.output.DiscardPast(origin_);
        discarded_ = true;
    }
    // An unsettled verdict gets here only by the user's request; without error amplifiers, bursts
    // are then what is counted.
    countsBursts_ =
        verdict == SteadyStateDetector::Verdict::BurstsRepeat ||
        (verdict == SteadyStateDetector::Verdict::Unsettled && !detector_->HasErrorAmps());
    accountedCycles_ = 0;
    // Replaces an accounting already running, without its report. This point was sampled before,
    // so the new one begins with the next.
    accounting_.emplace(circuit);
    phase_ = Phase::Accounting;
}

void TransientRecorder::CountAccountedCycle(Real time,
                                            const SteadyStateDetector::Observation& seen) {
    if (!(countsBursts_ ? seen.burstStarted : seen.cycleEnded)) return;
    if (++accountedCycles_ < kAccountedCycles) return;
    EndAccounting();
    const Circuit::LoadSteps& steps = job_.circuit.loadSteps;
    // With three loads and the index at 0, steps are thrown to 1 and 2, and the third accounting
    // ends the watch.
    if (job_.circuit.stepLoad && steps.index + 1 < steps.count) {
        ThrowLoadStep(time);
    } else {
        phase_ = Phase::Done;
    }
}

void TransientRecorder::ThrowLoadStep(Real time) {
    Circuit& circuit = job_.circuit;
    ++circuit.loadSteps.index;
    circuit.loadSteps.startTime = time;
    // The load changes from here: the next step starts short, as after any corner.
    circuit.atBreakpoint = true;
    detector_->Restart();
    phase_ = Phase::Settling;
}

void TransientRecorder::EndAccounting() {
    // Without a running accounting the last table stays, so finishing after the final load does
    // not wipe it.
    if (accounting_) job_.powerTable = accounting_->Report();
    accounting_.reset();
}

void TransientRecorder::Finish() {
    job_.circuit.control.efficiencyMarksEnabled = false;
    EndAccounting();
    job_.output.EndCurve();
    if (response_) WriteFrequencyResponse();
}

void TransientRecorder::WriteFrequencyResponse() {
    const Circuit& circuit = job_.circuit;
    if (!response_->Complete()) {
        // A halt explains the missing samples by itself, so only a run that ended otherwise logs
        // an error.
        if (!circuit.control.haltRequest) {
            circuit.log.LogErrorPrintf(
                "The run ended before the frequency response was sampled to its end.\n");
        }
        return;
    }
    const std::filesystem::path file = WithExtension(job_.output.FilePath(), ".fra");
    response_->Write(file, circuit.deck.title, job_.settings.compression.asciiFiles);
    job_.host.ShowFrequencyResponse(file, {"gain"});
}

}  // namespace vorna::VORNA_SOLVER
