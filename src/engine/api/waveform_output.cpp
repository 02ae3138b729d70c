/*
 * Takes rows from an analysis through the compressor to the waveform file and, when the host
 * accepts live waveforms, to a buffer that it receives in batches. The first step creates the file
 * and fixes its variables; later steps are matched to them by name. CommitRow feeds the
 * compressor, which calls Keep with the rows that it lets through, and Publish flushes the file
 * and empties the buffer. Close has to follow the last row, because the compressor can still be
 * holding some.
 */
#include "engine/api/waveform_output.h"

#include "base/text.h"
#include "engine/frontend/deck.h"

namespace vorna {
namespace {

constexpr double kPublishInterval = 0.1;

}  // namespace

std::vector<size_t> WaveformOutput::BeginStep(const Deck& deck, Plot plot,
                                              const OfferList& offers) {
    if (!writer_) Open(deck, std::move(plot), offers);

    // The saved variables are looked up, not the offers, which may be millions. Each takes the
    // first offer of its name.
    const std::span<const RawVariable> saved = std::span(Header()->variables).subspan(hasAbscissa_);
    std::unordered_map<std::string_view, size_t> savedByName;
    // Of two variables with the same name, the map keeps the first, so only that one claims an
    // offer in the pass below.
    for (size_t i = 0; i < saved.size(); ++i) savedByName.emplace(saved[i].name, i);
    savedOffers_.assign(saved.size(), std::nullopt);
    std::vector<size_t> taken;
    size_t i = 0;
    offers([&](const OfferedVariable& offer) {
        const auto found = savedByName.find(offer.variable.name);
        if (found != savedByName.end() && !savedOffers_[found->second]) {
            savedOffers_[found->second] = taken.size();
            taken.push_back(i);
        }
        ++i;
    });
    for (size_t variable = 0; variable < saved.size(); ++variable) {
        // Gives repeated names the offer of their first occurrence. For a file with a, b, a, entry
        // 2 is still empty here and takes over what entry 0 found. A name without an offer stays
        // empty and is written as 0.
        savedOffers_[variable] = savedOffers_[savedByName.at(saved[variable].name)];
    }
    return taken;
}

void WaveformOutput::Open(const Deck& deck, Plot plot, const OfferList& offers) {
    const CompressionSettings& settings = request_.settings.compression;
    RawHeader& header = plot.header;
    // Has to be read before the chosen variables are appended, while the header holds the abscissa
    // at most.
    hasAbscissa_ = !header.variables.empty();
    header.title = deck.title;
    header.flags.ascii = settings.asciiFiles;
    for (const SubcircuitCall& call : deck.calls) {
        header.backannotations.push_back({call.name, call.ports});
    }
    std::ranges::move(SelectVariables(offers, deck, host_, log_),
                      std::back_inserter(header.variables));

    const bool streams = hasAbscissa_ && !settings.asciiFiles;
    const bool compresses = streams && settings.firstOrder &&
                            (header.plotName == kTransientPlot || !settings.transientOnly);
    if (!compresses) plot.compression.windowSize = 0;
    plot.compression.secondOrder = settings.secondOrder;

    writer_.emplace(request_.waveformFile, std::move(header));
    writer_->Flush();
    // The header has moved into the writer, so it is read back from there.
    compressor_.emplace(*Header(), plot.compression, [this](auto row) { Keep(row); });
    if (!hasAbscissa_) host_.CloseChartWindow();
    live_ =
        streams && host_.BeginLiveWaveforms({request_.waveformFile, *Header(), plot.abscissaSpan});
    sincePublished_.Restart();
}

void WaveformOutput::CommitRow() {
    compressor_->Add(row_);
    if (sincePublished_.Seconds() < kPublishInterval) return;
    if (live_ && liveRows_.empty()) compressor_->Flush();  // a slow run must still be seen to move
    Publish();
}

void WaveformOutput::Keep(std::span<const double> row) {
    writer_->WriteRow(row);
    if (live_) liveRows_.insert(liveRows_.end(), row.begin(), row.end());
}

void WaveformOutput::Publish() {
    writer_->Flush();
    if (!liveRows_.empty()) host_.AppendLiveRows(liveRows_);
    liveRows_.clear();
    sincePublished_.Restart();
}

void WaveformOutput::EndCurve() {
    if (compressor_) compressor_->EndStep();
}

void WaveformOutput::DiscardPast(double offset) {
    // Empties the compressor first; a row that it still held would otherwise reach the file after
    // the discard.
    EndCurve();
    liveRows_.clear();
    writer_->DiscardPast(offset);
    if (live_) host_.DiscardLiveRows(offset);
}

void WaveformOutput::Close() {
    if (!compressor_) return;
    EndCurve();
    // The empty compressor marks the output as closed, so a second call returns early. Publish
    // comes after it to pass on the rows that EndCurve released.
    compressor_.reset();
    Publish();
    writer_->Close();
}

}  // namespace vorna
