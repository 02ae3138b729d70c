#include "engine/core/transient/transient_recorder.h"

#include "engine/core/analysis/plots.h"

namespace vorna::VORNA_SOLVER {

TransientRecorder::TransientRecorder(AnalysisJob& job, const TransientCard& card)
    : job_(job), list_(ListSignals(job.circuit, job.settings.save)), origin_(card.start) {
    Plot plot = MakePlot(job, kTransientPlot, RawVariable{"time", "time"});
    plot.header.offset = card.start;
    plot.abscissaSpan = card.stop - card.start;
    job.output.BeginStep(job.circuit.deck, std::move(plot), list_.offers);
    job.circuit.control.efficiencyMarksEnabled = !job.circuit.stepped;
}

void TransientRecorder::Record(Real time) {
    const Circuit& circuit = job_.circuit;
    if (accounting_) accounting_->Sample();
    if (!circuit.stepped) ServeRequest(time);
    if (time < origin_ - circuit.minBreak) return;
    job_.output.AddRow(std::max<Real>(time - origin_, 0),
                       [&](size_t i) { return list_.signals[i].Value(circuit); });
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
            origin_ = std::max(origin_, time);
            job_.output.DiscardPast(origin_);
            job_.host.ShowSplash("Waveform Past cleared to conserve memory\nSimulation time reset");
    }
    // A request that has arrived meanwhile stays for the next point.
    word.compare_exchange_strong(request,
                                 accounting_ ? WaveformRequest::Accounting : WaveformRequest::None);
}

void TransientRecorder::EndAccounting() {
    if (accounting_) job_.powerTable = accounting_->Report();
    accounting_.reset();
}

void TransientRecorder::Finish() {
    job_.circuit.control.efficiencyMarksEnabled = false;
    EndAccounting();
    job_.output.EndCurve();
}

}  // namespace vorna::VORNA_SOLVER
