/*
 * Turns time-domain traces into spectra. Each step of a variable is resampled onto an even grid,
 * smoothed, freed of its mean when a window is in use, weighted and passed through a forward FFT.
 * WriteFftFile checks the request, then hands this chain as a callback to WriteTransformFile,
 * which runs it for each variable and step and writes the rows. The callback captures by
 * reference, which holds because it runs before WriteTransformFile returns.
 */
#include "waveform/data/spectra/fft_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <numbers>
#include <numeric>
#include <ranges>
#include <utility>

#include "base/fft.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

using std::numbers::sqrt2;

void CheckTimeRange(const RawDataset& dataset, const FftOptions& options) {
    if (dataset.IsComplex() || dataset.RowCount() < 2) {
        throw WaveformError("There is no time-domain data to transform.");
    }
    // Sought over all rows, so neither their order nor the number of steps matters.
    const auto [first, last] = std::ranges::minmax(
        std::views::iota(std::size_t{0}, dataset.RowCount()) |
        std::views::transform([&](std::size_t row) { return dataset.AbscissaAt(row); }));
    CheckFftTimeRange(first, last, options.startTime, options.endTime);
}

/// Beyond its ends a step keeps its first and last value.
std::vector<ComplexValue> Resample(const RawDataset& dataset, std::size_t variable, RowRange rows,
                                   const FftOptions& options, std::size_t count) {
    // The initializer-list form returns values in order, so low <= high, as std::clamp needs, even
    // where the abscissa falls.
    const auto [low, high] =
        std::minmax({dataset.AbscissaAt(rows.first), dataset.AbscissaAt(rows.end - 1)});
    const double length = options.endTime - options.startTime;
    std::vector<ComplexValue> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The end time is not sampled: from 0 to 1 ms with 256 samples, the last lies at 255/256
        // ms. The transform treats the range as periodic, so its end is its start again.
        const double time = std::clamp(options.startTime + i * length / count, low, high);
        samples[i] = dataset.Interpolate(variable, dataset.FindRow(rows, time), time);
    }
    return samples;
}

// Weights 1/4, 1/2, 1/4, with both end samples left alone: 0 0 4 0 0 becomes 0 1 2 1 0. `previous`
// keeps the unsmoothed left neighbour, which the loop has already overwritten. Needs at least one
// sample.
void BinomialSmooth(std::span<ComplexValue> samples) {
    ComplexValue previous = samples.front();
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        previous = std::exchange(samples[i], (previous + 2.0 * samples[i] + samples[i + 1]) / 4.0);
    }
}

void RemoveDc(std::span<ComplexValue> samples) {
    const ComplexValue mean =
        std::accumulate(samples.begin(), samples.end(), ComplexValue()) / double(samples.size());
    for (ComplexValue& sample : samples) sample -= mean;
}

}  // namespace

void CheckFftTimeRange(double first, double last, double startTime, double endTime) {
    // A range that has been shown to six digits and read back may overshoot the data a little.
    const double slack = 1e-5 * std::max(std::abs(first), std::abs(last));
    // Stated as what must hold, so a NaN time fails it and throws.
    if (first - slack <= startTime && startTime < endTime && endTime <= last + slack) return;
    throw WaveformError(fmt::format(
        "The time range must end after it starts, and lie within the data from {:g} to {:g}.",
        first, last));
}

std::filesystem::path WriteFftFile(RawDataset& dataset, const TransformRequest& request,
                                   const FftOptions& options) {
    CheckTimeRange(dataset, options);
    const std::size_t count = request.SampleCount();
    const bool windowed = options.window != FftWindow::None;
    const std::vector<double> weights = WindowWeights(options.window, count, options.beta);
    // A sine of amplitude 1 over whole periods sums to count / 2 in its bin, and sqrt2 / count
    // turns that into 0.707, its RMS value.
    const double scale = dataset.Header().plotName == kImpulsePlot ? 1 : sqrt2 / count;

    const auto spectrum = [&](std::size_t variable, RowRange rows) {
        std::vector<ComplexValue> samples = Resample(dataset, variable, rows, options, count);
        for (int pass = 0; pass < options.smoothingPasses; ++pass) BinomialSmooth(samples);
        // A window spreads a constant into the neighbouring bins, so the mean must go before the
        // weights are applied.
        if (windowed) RemoveDc(samples);
        for (std::size_t i = 0; i < count; ++i) samples[i] *= weights[i] * scale;
        ComplexFft(samples, FftDirection::Forward);
        // With the factor sqrt2 / count a constant c arrives here as sqrt2 * c; the division
        // restores c.
        samples[0].real(samples[0].real() / sqrt2);
        return samples;
    };
    // Bins from count / 2 up mirror the lower ones for real samples and are not written. A range
    // of 10 ms spaces the rows 100 Hz apart.
    return WriteTransformFile(dataset, request,
                              {.extension = ".fft",
                               .plotName = kFftPlot,
                               .abscissaName = "frequency",
                               .complex = true,
                               .spacing = 1 / (options.endTime - options.startTime),
                               .indices = {windowed ? 1u : 0u, count / 2},
                               .compute = spectrum});
}

}  // namespace vorna
