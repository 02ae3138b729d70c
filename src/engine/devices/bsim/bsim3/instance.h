/// One BSIM3 element, and what is reported of it.
#pragma once

#include <memory>

#include "engine/devices/bsim/bsim3/channel.h"
#include "engine/devices/bsim/shared/charge_relaxation.h"

namespace vorna::VORNA_SOLVER::bsim {

struct Bsim3Instance : InstanceOf<Bsim3Model>, Bsim3Layout, MosStart {
    Real m;
    Given<int> nqsmod;

    const Bsim3SizeParams* params = nullptr;
    std::unique_ptr<ChargeRelaxation> relaxation;  ///< with nqsmod only

    // Of one device, as of the last load.
    Bsim3Body body;
    Bsim3Channel channel;
    IntrinsicCharges<BiasDual> charges;  ///< as of the last that needed them
    ChargeTransistor transistor;

    /// Into a terminal, of the whole instance.
    Real Current(const Circuit& circuit, int terminal) const {
        return transistor.Current(circuit, terminal) +
               (relaxation ? relaxation->Current(terminal) : 0);
    }
};

void Bsim3Noise(const Circuit& circuit, const Bsim3Instance& fet, NoiseData& noise);

OpTable Bsim3OpTable(const Circuit& circuit, std::span<const Bsim3Instance> instances);

}  // namespace vorna::VORNA_SOLVER::bsim
