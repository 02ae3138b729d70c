/*
 * Joins a source's transfer parameters to the analysis that runs. The constructor picks the table
 * or the expression as the response and, for a transient, builds the convolution from it. Load
 * then answers with the DC gain or with the convolution's line, which later inputs reach through
 * Accept.
 */
#include "engine/devices/basic/transfer/transfer.h"

#include <algorithm>

namespace vorna::VORNA_SOLVER {
namespace {

FrequencyResponse ResponseOf(Circuit& circuit, std::string_view owner,
                             const TransferParams& params) {
    if (params.frequencyTable.numbers.given)
        return params.frequencyTable.Interpolated(owner, circuit.log);
    const auto isS = [](const ExpressionVariable& variable) { return variable.Text() == "s"; };
    if (!std::ranges::all_of(params.laplace->Variables(), isS)) {
        FatalError("%s: Bad Laplace expression", DisplayInstanceName(owner));
    }
    // The expression is copied, so the response does not depend on `params` afterwards.
    return [laplace = *params.laplace](double omega) { return laplace.EvaluateLaplaceAt(omega); };
}

}  // namespace

Transfer::Transfer(Circuit& circuit, std::string_view owner, const TransferParams& params)
    : response_(ResponseOf(circuit, owner, params)) {
    if (circuit.analysis == AnalysisKind::Transient) {
        // An error at DC is not caught here, unlike below, where the gain then stays 0.
        dcGain_ = response_(0).real();
        convolution_.emplace(
            BuildImpulseResponse(circuit, owner, response_, params, params.impulseFile), dcGain_,
            params.cache);
        circuit.maxStep = std::min(circuit.maxStep, convolution_->LongestStep());
        return;
    }
    try {
        dcGain_ = response_(0).real();
    } catch (const EngineError&) {
        circuit.log.LogPrintf("%s: Trouble evaluating Laplacian at DC.\n",
                              DisplayInstanceName(owner));
    }
}

LinearResponse Transfer::Load(const Circuit& circuit) {
    if (!circuit.IsTransient()) return {dcGain_};
    // The line depends on the time and the accepted past only, so the later iterations of a time
    // point reuse it.
    if (circuit.newtonIteration == 0) present_ = convolution_->At(circuit.time);
    return present_;
}

}  // namespace vorna::VORNA_SOLVER
