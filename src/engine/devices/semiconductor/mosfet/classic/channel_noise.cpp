/*
 * Works out a channel's noise densities from the bias point the transistor already holds, without
 * evaluating the channel equations again. The thermal part turns a conductance into a density at
 * the circuit's temperature. The flicker part is found for 1 Hz and then divided by the frequency,
 * which must therefore not be zero.
 */
#include "engine/devices/semiconductor/mosfet/classic/channel_noise.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// The conductance whose thermal noise, times 2/3, is that of the channel.
Real NoiseConductance(const MosModel& model, const ChannelConditions& conditions,
                      const MeyerTransistor& transistor) {
    const ChannelPoint& channel = transistor.Channel();
    if (model.nlev != 3) return channel.gm;
    if (channel.vdsat <= 0) return 0;
    const MosBias bias = transistor.Bias().Forward();
    const Real a = std::max<Real>(1 - bias.vds / channel.vdsat, 0);
    // At vds = 0, a is 1 and the last factor 3/2, which cancels the caller's 2/3. From vdsat on, a
    // is 0 and the factor 1.
    return model.gdsnoi * conditions.beta * (bias.vgs - conditions.vto) * (1 + a + a * a) / (1 + a);
}

Real FlickerAtOneHertz(const MosModel& model, const ChannelConditions& conditions,
                       const MeyerTransistor& transistor) {
    constexpr Real kAssumedOxideThickness = 1e-7;
    // Without this fallback a model with zero `cox` would divide by zero below.
    const Real cox = model.cox != 0 ? model.cox : kOxidePermittivity / kAssumedOxideThickness;
    const Real scale = model.kf / (cox * conditions.length);
    const Real currentTerm = std::pow(std::abs(transistor.DrainCurrent()), model.af);
    const Real gm = transistor.Channel().gm;
    switch (model.nlev) {
        case 0: return scale * currentTerm / conditions.length;
        case 1: return scale * currentTerm / conditions.width;
        case 2:
        case 3: return scale * gm * gm / conditions.width;
        default:
            FatalError("%s: nlev=%d\nnlev must be either 0, 1, 2 or 3\n", model.name, model.nlev);
    }
}

}  // namespace

ChannelNoise ChannelNoiseOf(const Circuit& circuit, const MosModel& model,
                            const ChannelConditions& conditions, const MeyerTransistor& transistor,
                            Real frequency) {
    // The magnitude keeps the density from turning negative with the conductance.
    const Real conductance = std::abs(NoiseConductance(model, conditions, transistor));
    return {.thermal = 4 * kBoltzmann * circuit.temp * conductance * 2 / 3,
            .flicker = FlickerAtOneHertz(model, conditions, transistor) / frequency};
}

}  // namespace vorna::VORNA_SOLVER
