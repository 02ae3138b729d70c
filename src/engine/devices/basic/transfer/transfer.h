/// The transfer function that an E, G or B source may apply: its DC gain at an operating point, its
/// complex value in AC, and a convolution with its impulse response in a transient.
#pragma once

#include <optional>
#include <string>

#include "engine/core/device/parameters.h"
#include "engine/devices/basic/transfer/convolution.h"
#include "engine/devices/basic/transfer/impulse_response.h"

namespace vorna::VORNA_SOLVER {

/// The instance parameters of a transfer; an instance record derives from this.
struct TransferParams : SamplingChoices {
    std::optional<BehavioralExpression> laplace;
    FrequencyTable frequencyTable;
    std::string impulseFile;
    int cache = 0;

    bool HasTransfer() const { return laplace || frequencyTable.numbers.given; }
};

template <class Source>
constexpr Param<Source> kTransferParams[] = {
    {"laplace", static_cast<std::optional<BehavioralExpression> Source::*>(&Source::laplace)},
    {"nfft", static_cast<int Source::*>(&Source::nfft)},
    {"window", static_cast<Real Source::*>(&Source::window)},
    {"mtol", static_cast<Real Source::*>(&Source::tolerance)},
    {"impulse", static_cast<std::string Source::*>(&Source::impulseFile)},
    {"cache", static_cast<int Source::*>(&Source::cache)},
};

class Transfer {
public:
    /// For a transient this works out the impulse response, and lowers the maximum step to suit it.
    Transfer(Circuit& circuit, std::string_view owner, const TransferParams& params);

    /// How the output depends on the input in the present load.
    LinearResponse Load(const Circuit& circuit);

    Complex AcGain(const Circuit& circuit) const {
        return Complex(response_(static_cast<double>(circuit.omega)));
    }

    void Accept(const Circuit& circuit, Real input) {
        convolution_->Accept(circuit.time, input, circuit.options);
    }

private:
    FrequencyResponse response_;
    Real dcGain_ = 0;
    std::optional<Convolution> convolution_;
    LinearResponse present_;
};

}  // namespace vorna::VORNA_SOLVER
