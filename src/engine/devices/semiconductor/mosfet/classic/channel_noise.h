/// The thermal and flicker noise of a classic MOSFET's channel, in the variants of "nlev".
#pragma once

#include "engine/devices/semiconductor/mosfet/classic/preparation.h"

namespace vorna::VORNA_SOLVER {

/// Current densities of one device, in A²/Hz.
struct ChannelNoise {
    Real thermal = 0;
    Real flicker = 0;
};

ChannelNoise ChannelNoiseOf(const Circuit& circuit, const MosModel& model,
                            const ChannelConditions& conditions, const MeyerTransistor& transistor,
                            Real frequency);

}  // namespace vorna::VORNA_SOLVER
