/// The frequency-response analysis of `.tran ... fra`: V(frain) and V(fraout) are sampled at 2^14
/// even times over the saved interval, and the ratio of their spectra, the transfer from the one
/// node to the other, becomes the trace "gain" of a file beside the waveform file.
#pragma once

#include <filesystem>
#include <vector>

#include "base/numeric.h"
#include "engine/core/circuit/circuit.h"

namespace vorna::VORNA_SOLVER {

class FrequencyResponse {
public:
    static constexpr size_t kSampleCount = size_t{1} << 14;

    /// The circuit must have both nodes.
    FrequencyResponse(const Circuit& circuit, Real start, Real stop);

    /// The time of the next sample, on which a time step should end; infinite when all are taken.
    Real NextSampleTime() const;
    bool Complete() const { return in_.size() == kSampleCount; }

    /// At each accepted point, the first included, which stands for `time`: takes the samples up
    /// to it, on the straight line from the point before.
    void Observe(const Circuit& circuit, Real time);

    /// Writes the gain into `fraFile`, a waveform file of its own.
    void Write(const std::filesystem::path& fraFile, const std::string& title, bool ascii) const;

    /// The spectrum of the output over that of the input, at k / (kSampleCount * spacing) for k
    /// from 1 up to half the sample count.
    std::vector<ComplexValue> Gain() const;
    double FrequencyStep() const;

private:
    Real SampleTime(size_t k) const { return start_ + static_cast<Real>(k) * spacing_; }

    Node inNode_;
    Node outNode_;
    Real start_;
    Real spacing_;
    bool seen_ = false;
    Real lastTime_ = 0;
    Real lastIn_ = 0;
    Real lastOut_ = 0;
    std::vector<double> in_, out_;
};

}  // namespace vorna::VORNA_SOLVER
