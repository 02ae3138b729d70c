/// The way of a run's rows, over all of its steps: through compression to the waveform file and to
/// the live display.
#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "engine/api/engine_host.h"
#include "engine/api/run_request.h"
#include "engine/api/save_selection.h"
#include "waveform/data/file/raw_writer.h"
#include "waveform/data/file/row_compressor.h"

namespace vorna {

/// What an analysis is going to write.
struct Plot {
    RawHeader header;  ///< with the abscissa, if there is one, as its only variable
    CompressionOptions compression;
    double abscissaSpan = 0;
};

class WaveformOutput {
public:
    WaveformOutput(const RunRequest& request, EngineHost& host, RunLog& log)
        : request_(request), host_(host), log_(log) {}

    /// Starts the rows of one step. The first step chooses among the offers and creates the file.
    /// Later steps fill the same variables, with 0 where their circuit lacks one. Returns the
    /// numbers of the offers that the rows hold, ascending and each once; nothing more need be
    /// kept of the others.
    std::vector<size_t> BeginStep(const Deck& deck, Plot plot, const OfferList& offers);

    /// `valueOf(k)` gives the real or complex value of the k-th of the offers that `BeginStep`
    /// returned.
    template <class ValueOf>
    void AddRow(double abscissa, const ValueOf& valueOf) {
        using Value = decltype(valueOf(size_t{}));
        row_.clear();
        if (hasAbscissa_) Append(Value(abscissa));
        for (const std::optional<size_t>& saved : savedOffers_) {
            Append(saved ? valueOf(*saved) : Value());
        }
        CommitRow();
    }

    /// The next row begins a new curve.
    void EndCurve();
    /// Drops the rows so far; stored time 0 then stands for the simulated time `offset`.
    void DiscardPast(double offset);
    /// Completes the file, if there is one.
    void Close();

    const std::filesystem::path& FilePath() const { return request_.waveformFile; }
    /// Null until the file exists.
    const RawHeader* Header() const { return writer_ ? &writer_->Header() : nullptr; }

private:
    void Append(std::floating_point auto value) { row_.push_back(static_cast<double>(value)); }
    template <class T>
    void Append(std::complex<T> value) {
        Append(value.real());
        Append(value.imag());
    }

    void Open(const Deck& deck, Plot plot, const OfferList& offers);
    void CommitRow();
    void Keep(std::span<const double> row);
    void Publish();

    const RunRequest& request_;
    EngineHost& host_;
    RunLog& log_;
    std::optional<RawWriter> writer_;
    std::optional<RowCompressor> compressor_;
    bool hasAbscissa_ = false;
    /// By variable of the file: which of the offers that `BeginStep` returned fills it.
    std::vector<std::optional<size_t>> savedOffers_;
    std::vector<double> row_;
    bool live_ = false;
    std::vector<double> liveRows_;  ///< not yet handed to the host
    Stopwatch sincePublished_;
};

}  // namespace vorna
