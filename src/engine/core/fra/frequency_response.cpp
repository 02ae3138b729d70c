/*
 * Samples the input and output voltages at even spacing during a transient, then divides their
 * spectra to get the gain. `Observe` takes the solved time points in rising order and fills `in_`
 * and `out_` in step, and `Gain` needs both full.
 */
#include "engine/core/fra/frequency_response.h"

#include "base/fft.h"
#include "waveform/data/file/raw_writer.h"

namespace vorna::VORNA_SOLVER {
namespace {

Node RequireNode(const Circuit& circuit, std::string_view name) {
    const std::optional<Node> node = circuit.nodes.Find(name);
    if (!node) FatalError("The frequency response analysis needs a node named \"%s\".", name);
    return *node;
}

std::vector<ComplexValue> Spectrum(std::span<const double> samples) {
    std::vector<ComplexValue> spectrum(samples.begin(), samples.end());
    ComplexFft(spectrum, FftDirection::Forward);
    return spectrum;
}

}  // namespace

FrequencyResponse::FrequencyResponse(const Circuit& circuit, Real start, Real stop)
    : inNode_(RequireNode(circuit, "frain")),
      outNode_(RequireNode(circuit, "fraout")),
      start_(start),
      spacing_((stop - start) / static_cast<Real>(kSampleCount)) {
    // The negated test also catches NaN.
    if (!(spacing_ > 0)) FatalError("The frequency response analysis needs a stop time.");
    in_.reserve(kSampleCount);
    out_.reserve(kSampleCount);
}

// Infinity once all samples are taken, so that no further time is asked for.
Real FrequencyResponse::NextSampleTime() const {
    return Complete() ? kInfinity : SampleTime(in_.size());
}

void FrequencyResponse::Observe(const Circuit& circuit, Real time) {
    const Real in = circuit.Voltage(inNode_);
    const Real out = circuit.Voltage(outNode_);
    // A sample within a hair of this point is this point.
    const Real hair = 1e-9 * spacing_;
    // One time step may pass several samples, each interpolated between the last point and this
    // one. From 0 V at 1 us to 4 V at 3 us, a sample at 1.5 us has a share of 0.25 and gets 1 V.
    while (!Complete() && SampleTime(in_.size()) <= time + hair) {
        const Real at = SampleTime(in_.size());
        const Real span = time - lastTime_;
        // The first point has no predecessor, and a tiny span would make the division meaningless;
        // both take the present value.
        const Real share =
            seen_ && span > hair ? std::clamp<Real>((at - lastTime_) / span, 0, 1) : 1;
        in_.push_back(static_cast<double>(lastIn_ + share * (in - lastIn_)));
        out_.push_back(static_cast<double>(lastOut_ + share * (out - lastOut_)));
    }
    // Updated only after the loop, which still needs the previous point.
    seen_ = true;
    lastTime_ = time;
    lastIn_ = in;
    lastOut_ = out;
}

// The inverse of the sampled window: 1 ms gives steps of 1 kHz.
double FrequencyResponse::FrequencyStep() const {
    return static_cast<double>(1 / (static_cast<Real>(kSampleCount) * spacing_));
}

std::vector<ComplexValue> FrequencyResponse::Gain() const {
    const std::vector<ComplexValue> input = Spectrum(in_);
    const std::vector<ComplexValue> output = Spectrum(out_);
    std::vector<ComplexValue> gain;
    // Starts past the constant term and ends at half the sampling rate, so `gain[0]` belongs to
    // bin 1.
    for (size_t k = 1; k <= kSampleCount / 2; ++k) {
        // A bin without input gives zero instead of a division by zero.
        gain.push_back(input[k] == ComplexValue() ? ComplexValue() : output[k] / input[k]);
    }
    return gain;
}

void FrequencyResponse::Write(const std::filesystem::path& fraFile, const std::string& title,
                              bool ascii) const {
    const std::vector<ComplexValue> gain = Gain();
    const double step = FrequencyStep();

    RawHeader header{.title = title, .plotName = std::string(kAcPlot)};
    header.flags.complex = true;
    header.flags.scale = AbscissaScale::Linear;
    header.flags.ascii = ascii;
    header.variables = {{"frequency", "frequency"}, {"gain", "gain"}};
    RawWriter writer(fraFile, std::move(header));
    for (size_t k = 0; k < gain.size(); ++k) {
        // Complex rows hold pairs, so the frequency has an imaginary part of 0.
        const double row[] = {static_cast<double>(k + 1) * step, 0, gain[k].real(), gain[k].imag()};
        writer.WriteRow(row);
    }
    writer.Close();
}

}  // namespace vorna::VORNA_SOLVER
