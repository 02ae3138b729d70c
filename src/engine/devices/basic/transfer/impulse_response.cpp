/*
 * Samples a frequency response, transforms it into a causal impulse response and reduces that to a
 * few points. BuildImpulseResponse runs the steps in a fixed order: choose the sampling, take the
 * spectrum, transform, smooth, cut the tail, compress, and scale to the DC gain. One Sampling
 * passes through them and ties the frequency step to the time step. The spectrum is kept to the
 * end, as its first bin gives the DC gain and its phases the causality warning.
 */
#include "engine/devices/basic/transfer/impulse_response.h"

#include <algorithm>
#include <numbers>
#include <numeric>

#include "base/fft.h"
#include "base/file.h"
#include "base/number_format.h"
#include "base/path.h"
#include "base/text.h"

namespace vorna::VORNA_SOLVER {
namespace {

using Points = std::vector<Table::Point>;

// `count` is the size of the whole transform; the spectrum and the samples kept from it have half
// as many entries. A window of 1 ms with 16384 points gives steps of 1 kHz and about 61 ns.
struct Sampling {
    std::size_t count;
    double window;
    PassBand band{};
    bool tapered = false;  ///< the response does not roll off, so its spectrum is faded out

    double FrequencyStep() const { return 1 / window; }
    double TimeStep() const { return window / count; }
};

std::size_t FftSizeFor(double wanted) {
    return ChooseFftSize(std::max(RoundToInt(wanted), 0));
}

Sampling ChooseSampling(const Circuit& circuit, const std::string& name,
                        const FrequencyResponse& response, const SamplingChoices& choices) {
    // Searched for even when window and nfft are both given, since the log reports the band. Only
    // with both of them can the sampling do without it.
    const std::optional<PassBand> band = FindLaplaceBandwidth(circuit, response);
    if (!band && !(choices.window > 0 && choices.nfft != 0)) {
        circuit.log.LogPrintf(
            "Frequency response of Laplace device \"%s\" does not roll-off fast enough\n", name);
        // Without a cutoff to size the transform by, the window is the whole transient and the
        // taper forces the spectrum to end.
        return {.count = 16384, .window = static_cast<double>(circuit.finalTime), .tapered = true};
    }
    const double window =
        choices.window > 0 ? static_cast<double>(choices.window) : 8 / band->bandwidth;
    // Twice the cutoff times the window puts the cutoff at the upper end of the sampled half. A
    // bandwidth of 1 MHz and a cutoff of 100 MHz give a window of 8 us and ask for 1600 points.
    const std::size_t wanted =
        FftSizeFor(choices.nfft != 0 ? choices.nfft : 2 * band->cutoff * window);
    const std::size_t least = FftSizeFor(std::max<double>(1 / circuit.options.reltol, 1024));
    const std::size_t count = std::max(wanted, least);
    // Points beyond those wanted are shared between both resolutions: with four times as many, the
    // window doubles and the time step halves.
    return {count, window * std::sqrt(static_cast<double>(count) / wanted),
            band.value_or(PassBand())};
}

std::vector<ComplexValue> SampleSpectrum(const FrequencyResponse& response,
                                         const Sampling& sampling) {
    std::vector<ComplexValue> spectrum(sampling.count / 2);
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        spectrum[k] = response(2 * std::numbers::pi * k * sampling.FrequencyStep());
    }
    return spectrum;
}

double MinGroupDelay(const std::vector<ComplexValue>& spectrum, double frequencyStep) {
    double least = HUGE_VAL;
    // Compares neighbouring bins from 1 and 2 onwards, which leaves out the DC bin. A negative
    // result means that the output would precede the input, and LogSampling warns of it.
    for (std::size_t k = 2; k < spectrum.size(); ++k) {
        least = std::min(
            least, GroupDelay(std::arg(spectrum[k - 1]), std::arg(spectrum[k]), 0, frequencyStep));
    }
    return least;
}

/// A causal response is the cosine transform of the real part of its spectrum.
std::vector<double> CosineTransform(const std::vector<ComplexValue>& spectrum,
                                    const Sampling& sampling) {
    // The upper half stays 0. The factor 4 below makes up for that: 2 for the missing negative
    // frequencies, and 2 because the real part alone yields half of a causal response at positive
    // times.
    std::vector<ComplexValue> bins(sampling.count);
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        // Level over the first half of the spectrum, then straight down towards 0. With 16384
        // points the factor is 1 at bin 4096 and 0.5 at bin 6144.
        const double taper = sampling.tapered ? std::min(1.0, 2 - 4.0 * k / sampling.count) : 1;
        bins[k] = taper * spectrum[k].real();
    }
    ComplexFft(bins, FftDirection::Inverse);
    // The later half of the transform is the mirror image at negative times, so it is not kept.
    std::vector<double> samples(spectrum.size());
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = 4 * bins[k].real() / sampling.TimeStep();
    return samples;
}

/// Takes out the ripple that the end of the spectrum leaves.
void Smooth(std::vector<double>& samples) {
    for (int pass = 0; pass < 5; ++pass) {
        // Each pass reads from a copy, so that no sample is averaged with a neighbour already
        // changed. The weights 1, 2, 1 cancel a ripple that alternates from sample to sample and
        // leave a straight line as it is; the first sample and the last two are not touched.
        const std::vector<double> old = samples;
        for (std::size_t k = 1; k + 2 < old.size(); ++k)
            samples[k] = (old[k - 1] + 2 * old[k] + old[k + 1]) / 4;
    }
}

double PeakOf(const std::vector<double>& samples) {
    const auto [lowest, highest] = std::ranges::minmax(samples);
    return std::max(-lowest, highest);
}

/// Drops the tail that matters neither by its height nor by its area, and makes the rest end at 0.
void CutTail(std::vector<double>& samples, double tolerance) {
    const double height = tolerance * PeakOf(samples);
    const double area = tolerance * std::abs(std::reduce(samples.begin(), samples.end()));
    // `tail` is the signed sum of the samples dropped so far and the one now at the end, so ripple
    // around 0 can cancel. At least two samples remain, which gives the polyline one piece.
    for (double tail = samples.back(); samples.size() > 2; tail += samples.back()) {
        if (std::abs(tail) >= area || std::abs(samples.back()) >= height) break;
        samples.pop_back();
    }
    const double last = samples.back();
    // The whole response shifts, not just its end, so no step appears there. Convolution relies on
    // the final 0: its step response must be level beyond the last knot.
    for (double& sample : samples) sample -= last;
}

bool IsWithinChordTolerance(std::span<const double> run, double relative, double absolute) {
    const double tolerance =
        std::max(std::abs(run.front()), std::abs(run.back())) * relative + absolute;
    // Needs at least two samples. With exactly two nothing lies between them, and the chord fits.
    const double slope = (run.back() - run.front()) / (run.size() - 1);
    for (std::size_t k = 1; k + 1 < run.size(); ++k) {
        if (std::abs(run[k] - run.front() - slope * k) > tolerance) return false;
    }
    return true;
}

Points CompressImpulseResponse(std::span<const double> samples, double timeStep, double relative,
                               double absolute) {
    constexpr std::size_t kLongestChord = 10000;
    Points points = {{0, samples.front()}};
    for (std::size_t start = 0; start + 1 < samples.size();) {
        const std::size_t reach = std::min(samples.size() - 1 - start, kLongestChord);
        std::size_t length = 1;
        // Tries a chord one interval longer, hence length + 2 samples, and stops at the first that
        // fails. For the samples 0, 1, 2, 0 and a small tolerance the chord grows to index 2, and
        // the points kept are 0, 2 and 3.
        while (length < reach &&
               IsWithinChordTolerance(samples.subspan(start, length + 2), relative, absolute))
            ++length;
        start += length;
        points.push_back({start * timeStep, samples[start]});
    }
    return points;
}

/// Scales away a small difference between the response's area and the DC gain.
void MatchDcGain(Points& points, Real gain) {
    Real area = 0;
    for (std::size_t k = 1; k < points.size(); ++k) {
        area += (points[k].x - points[k - 1].x) * (points[k].y + points[k - 1].y) / 2;
    }
    const Real factor = gain / area;
    // An area of 0.98 for a gain of 1 is scaled by about 1.02; one of 0.8 would need 1.25 and
    // stays. Written as a negation, the test also turns away a factor that is not a number, as
    // from 0/0.
    if (!(std::abs(gain) > 0.1 && factor > 0.9 && factor < 1.1)) return;
    for (Table::Point& point : points) point.y *= factor;
}

std::string TimeText(double seconds) {
    return FormatValueWithSuffix(seconds, "s", {.greekMu = false});
}

void LogSampling(RunLog& log, const std::string& name, const Sampling& sampling, double leastDelay,
                 const Points& points) {
    // The last point marks the start of its sample, so one more step makes this the number of
    // samples times the step. The ratio logged below is therefore samples per point kept.
    const double duration = static_cast<double>(points.back().x) + sampling.TimeStep();
    log.LogPrintf("Laplace source: %s\n", name);
    if (leastDelay < 0) {
        log.LogPrintf(
            "  WARNING: This Laplace expression needs an additional delay of %s to not violate "
            "causality.\n",
            TimeText(-leastDelay));
    }
    log.LogPrintf("  Freq Domain: peak @ %gHz BW=%gHz cutoff @ %gHz\n", sampling.band.peak,
                  sampling.band.bandwidth, sampling.band.cutoff);
    log.LogPrintf("               resolution: %gHz nfft=%d\n", sampling.FrequencyStep(),
                  sampling.count);
    log.LogPrintf("  Time Domain: window=%gs resolution: %gs\n", duration, sampling.TimeStep());
    log.LogPrintf("               Second Compression Ratio=%g\n",
                  duration / sampling.TimeStep() / points.size());
}

bool IsImpulseFile(const fs::path& path) {
    const std::string start = ReadFile(path, 1024);
    std::string_view rest = start;
    // This must match the header that SaveImpulseFile writes, an empty line and then the quoted
    // title; otherwise a second run could not replace its own file.
    return NextLine(rest).empty() && NextLine(rest).find(" Impulse nfft=") != kNotFound;
}

/// Any library may ask for this file, so it can neither lie elsewhere nor replace another kind.
void SaveImpulseFile(Circuit& circuit, const std::string& name, const std::string& fileName,
                     const Sampling& sampling, const Points& points) {
    const fs::path path = circuit.directory / PathFromText(fileName);
    std::string text =
        fmt::sprintf("\n\"%s Impulse nfft=%d window=%s\"\n", name, sampling.count,
                     TimeText(static_cast<double>(points.back().x) + sampling.TimeStep()));
    for (const Table::Point& point : points) text += fmt::sprintf("%g\t%g\n", point.x, point.y);
    try {
        if (!IsInside(path, circuit.directory)) {
            throw FileError(FileError::Action::Create, path,
                            "It lies outside the netlist's directory");
        }
        if (FileExists(path) && !IsImpulseFile(path)) {
            throw FileError(FileError::Action::Replace, path, "It holds no impulse response");
        }
        SaveFile(path, text);
    } catch (const FileError& error) {
        // A failed save is only logged, and the simulation goes on with the points in memory.
        circuit.log.LogErrorPrintf("%s: %s\n", name, error.what());
    }
}

}  // namespace

Points BuildImpulseResponse(Circuit& circuit, std::string_view owner,
                            const FrequencyResponse& response, const SamplingChoices& choices,
                            const std::string& fileName) {
    const std::string name = DisplayInstanceName(owner);
    circuit.showStatus(
        fmt::sprintf("%s: Calculating the impulse response from the Laplacian...", name));
    const Sampling sampling = ChooseSampling(circuit, name, response, choices);
    const std::vector<ComplexValue> spectrum = SampleSpectrum(response, sampling);
    std::vector<double> samples = CosineTransform(spectrum, sampling);
    Smooth(samples);

    const double reltol = static_cast<double>(circuit.options.reltol);
    const double tolerance =
        reltol * (choices.tolerance > 0 ? static_cast<double>(choices.tolerance) : 1);
    // Taken before CutTail shifts the samples. With a reltol of 0.001 and no tolerance given, it
    // is about 3.2e-5 of the peak.
    const double floor = PeakOf(samples) * tolerance * std::sqrt(reltol);
    CutTail(samples, tolerance);
    Points points = CompressImpulseResponse(samples, sampling.TimeStep(), tolerance, floor);
    MatchDcGain(points, spectrum.front().real());

    LogSampling(circuit.log, name, sampling, MinGroupDelay(spectrum, sampling.FrequencyStep()),
                points);
    if (!fileName.empty()) SaveImpulseFile(circuit, name, fileName, sampling, points);
    return points;
}

}  // namespace vorna::VORNA_SOLVER
