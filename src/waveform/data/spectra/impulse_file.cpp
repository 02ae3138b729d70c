/*
 * Turns frequency-domain traces into impulse responses. The trace is sampled at count / 2
 * frequencies from 0 up, the upper half of the bins stays zero, and an inverse FFT and a gain give
 * the time samples. WriteTransformFile runs this for each variable and step and writes only the
 * real parts, as the transform is not marked complex.
 */
#include "waveform/data/spectra/impulse_file.h"

#include <numbers>

#include "base/fft.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

using std::numbers::sqrt2;

/// On straight lines from a step's first row to its last but one; 0 elsewhere.
ComplexValue ResponseAt(const RawDataset& dataset, std::size_t variable, RowRange rows,
                        double frequency) {
    // A step of three rows still keeps two, enough for a line; shorter ones are not cut. `rows` is
    // a copy, so the caller's range stays whole.
    if (rows.size() > 2) --rows.end;
    const auto [low, high] =
        std::minmax({dataset.AbscissaAt(rows.first), dataset.AbscissaAt(rows.end - 1)});
    if (frequency < low || frequency > high) return 0;
    return dataset.InterpolateComplex(variable, dataset.FindRow(rows, frequency), frequency);
}

}  // namespace

std::filesystem::path WriteImpulseFile(RawDataset& dataset, const TransformRequest& request,
                                       double highestFrequency) {
    // The negated comparison also turns away NaN.
    if (!dataset.IsComplex() || dataset.RowCount() < 2 || !(highestFrequency > 0)) {
        throw WaveformError("There is no frequency-domain data to transform.");
    }
    const std::size_t count = request.SampleCount();
    // For 1 MHz and 256 samples the bins are 7812.5 Hz apart and the rows 0.5 us.
    const double frequencyStep = 2 * highestFrequency / count;
    const double timeStep = 1 / (count * frequencyStep);
    // Bins of a .fft file carry sqrt2 / count; times count * sqrt2, for the same count, that
    // leaves 2, which makes up for the empty upper half.
    const double gain = dataset.Header().plotName == kFftPlot ? count * sqrt2 : 2 / timeStep;

    const auto response = [&](std::size_t variable, RowRange rows) {
        std::vector<ComplexValue> values(count);
        for (std::size_t k = 0; k < count / 2; ++k) {
            values[k] = ResponseAt(dataset, variable, rows, k * frequencyStep);
        }
        values[0] = values[0].real() / sqrt2;
        ComplexFft(values, FftDirection::Inverse);
        for (ComplexValue& value : values) value *= gain;
        return values;
    };
    return WriteTransformFile(dataset, request,
                              {.extension = ".imp",
                               .plotName = kImpulsePlot,
                               .abscissaName = "time",
                               .spacing = timeStep,
                               .indices = {0, count},
                               .compute = response});
}

}  // namespace vorna
