/*
 * Turns each .four card into tables of harmonics, one per expression and step. The card's text is
 * parsed anew for each step; then each expression is sampled over its last period, transformed and
 * formatted. All results and failures go into one report. A failure inside one expression's
 * computation leaves the others to run, while one in the card itself ends that card and the next
 * card follows.
 */
#include "waveform/data/measure/fourier.h"

#include <fmt/printf.h>

#include <numbers>

#include "base/expression/parser.h"
#include "base/fft.h"
#include "base/number_parse.h"
#include "waveform/data/expression/card_scanner.h"
#include "waveform/data/measure/step_curve.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

// A power of two, and well over twice `kMostHarmonics`: harmonic k is read from bin k, and bins
// above half the sample count only mirror the lower ones.
constexpr std::size_t kSamplesPerPeriod = 1 << 16;
constexpr int kMostHarmonics = 4096;

// The frequency stays text because it may be an expression whose value differs from step to step.
struct FourierCard {
    std::string frequency;
    int harmonicCount = 9;
    std::vector<std::string> expressions;
};

/// One term of a sum of sines: amplitude * sin(2 pi f t + phase), with the phase in degrees.
struct Harmonic {
    double amplitude = 0;
    double phase = 0;
};

struct FourierSeries {
    double frequency = 0;
    double mean = 0;
    std::vector<Harmonic> harmonics;  ///< The fundamental first.
};

// The second value is the number of harmonics if it reads as a number, and otherwise the first
// expression. ".four 1k 5 V(out)" asks for 5 harmonics, ".four 1k V(out)" for the default 9.
FourierCard ParseFourierCard(std::string_view text) {
    CardScanner scanner(text);
    scanner.DotCommand();
    FourierCard card{.frequency = scanner.Value()};
    std::string next = scanner.Value();
    if (const std::optional<double> count = ParseDouble(next)) {
        card.harmonicCount = RoundToInt(*count);
        next = scanner.Value();
    }
    if (card.harmonicCount < 1 || card.harmonicCount > kMostHarmonics) {
        throw WaveformError(fmt::format("The number of harmonics must be 1 to {}", kMostHarmonics));
    }
    card.expressions.push_back(next);
    while (!scanner.AtEnd()) {
        scanner.Accept(",");
        card.expressions.push_back(scanner.Value());
    }
    return card;
}

// Brings an angle into -180 to 180: 270 becomes -90.
double WrapDegrees(double angle) {
    return std::remainder(angle, 360);
}

FourierSeries AnalyzeLastPeriod(const StepCurve& curve, double frequency, int harmonicCount) {
    const double period = 1 / frequency;
    // The negated comparison also turns away NaN. The small tolerance admits data exactly one
    // period long in spite of rounding; the half spacing added to `start` is larger, so the first
    // sample still lies inside the data.
    if (!(frequency > 0) || period > (curve.LastX() - curve.FirstX()) * (1 + 1e-9)) {
        throw WaveformError(fmt::format("The data holds no whole period of {:g} Hz", frequency));
    }
    // Each sample stands for the stretch around it.
    const double spacing = period / kSamplesPerPeriod;
    const double start = curve.LastX() - period + spacing / 2;
    std::vector<SamplePoint> points;
    for (std::size_t i = 0; i < kSamplesPerPeriod; ++i)
        points.push_back(curve.PointAt(start + i * spacing));
    std::vector<ComplexValue> bins = curve.ValuesAt(points);
    ComplexFft(bins, FftDirection::Forward);

    // Bin 0 is the sum of the samples, so dividing by their number gives the mean.
    FourierSeries series{frequency, bins[0].real() / kSamplesPerPeriod};
    for (int k = 1; k <= harmonicCount; ++k) {
        // The transform gives the phase of a cosine at the first sample.
        const double phase =
            std::arg(bins[k]) * 180 / std::numbers::pi + 90 - 360 * k * frequency * start;
        // A real wave splits each sine evenly between bin k and its mirror, hence the factor 2.
        // The phase is moved from the first sample to time zero, so that sin(2 pi f t) comes out
        // as 0 degrees wherever the last period begins.
        series.harmonics.push_back({2 * std::abs(bins[k]) / kSamplesPerPeriod, WrapDegrees(phase)});
    }
    return series;
}

// Needs at least one harmonic, which `ParseFourierCard` ensures. The distortion is the root of the
// summed squares of the normalized amplitudes from the second on: 0.03 and 0.04 give 5%. It covers
// only the harmonics that the card asked for.
std::string FormatSeries(const FourierSeries& series) {
    std::string text = fmt::format("DC component: {:g}\n\n", series.mean);
    text +=
        "Harmonic     Frequency     Amplitude    Normalized       Phase  Normalized\n"
        "  number          [Hz]                   amplitude       [deg] phase [deg]\n";
    const Harmonic fundamental = series.harmonics.front();
    double distortionSquared = 0;
    for (int number = 1; const Harmonic& harmonic : series.harmonics) {
        const double normalized = harmonic.amplitude / fundamental.amplitude;
        if (number > 1) distortionSquared += Square(normalized);
        text += fmt::format("{:8}{:14.4e}{:14.4e}{:14.4e}{:12.2f}{:12.2f}\n", number,
                            number * series.frequency, harmonic.amplitude, normalized,
                            harmonic.phase, WrapDegrees(harmonic.phase - fundamental.phase));
        ++number;
    }
    return text + fmt::format("Total Harmonic Distortion: {:.6f}%\n\n",
                              100 * std::sqrt(distortionSquared));
}

// Throws for data that no expression could use, so the caller reports the card once instead of
// once per expression.
void RunFourierCard(const MeasureCard& source, const MeasureContext& context,
                    MeasureReport& report) {
    const std::vector<RowRange> steps = context.StepRows();
    if (context.dataset.Header().plotName != kTransientPlot || steps.empty()) {
        throw WaveformError("Harmonics need the data of a transient analysis");
    }
    for (std::size_t step = 0; step < steps.size(); ++step) {
        context.keepInTouch();
        const FourierCard card = ParseFourierCard(source.InStep(step));
        for (const std::string& expression : card.expressions) {
            const ExpressionOptions options = context.OptionsOfStep(step);
            const std::string title =
                fmt::format("Fourier components of {}{}", expression, context.StepLabel(step));
            // The frequency is evaluated inside the block too, so one that can't be computed is
            // noted under each expression.
            try {
                const StepCurve curve(expression, context.dataset, steps[step], options);
                const double frequency = EvaluateConstant(card.frequency, context.dataset, options);
                report.text +=
                    title + '\n' +
                    FormatSeries(AnalyzeLastPeriod(curve, frequency, card.harmonicCount));
            } catch (const WaveformError& error) {
                report.AddFailure(title + " could not be computed", error.what());
            }
        }
    }
}

}  // namespace

MeasureReport RunFourierAnalyses(std::span<const MeasureCard> cards,
                                 const MeasureContext& context) {
    MeasureReport report;
    for (const MeasureCard& card : cards) {
        try {
            RunFourierCard(card, context, report);
        } catch (const SyntaxError& error) {
            report.AddFaultyCard(card.InStep(0), error.what());
        } catch (const WaveformError& error) {
            report.AddFaultyCard(card.InStep(0), error.what());
        }
    }
    return report;
}

}  // namespace vorna
