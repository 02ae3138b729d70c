/// From the cards of a classic MOSFET to the values that its equations use.
#pragma once

#include "engine/devices/semiconductor/mosfet/classic/records.h"
#include "engine/devices/semiconductor/mosfet/parts/meyer_transistor.h"

namespace vorna::VORNA_SOLVER {

/// One device at its temperature, in n-channel form: all that a channel needs beside its model.
struct ChannelConditions {
    Real length = 0;  ///< effective
    Real width = 0;   ///< effective
    Real drawnWidth = 0;
    Real oxideCapacitance = 0;
    Real nvt = 0;
    Real mobilityFactor = 0;  ///< from the nominal temperature to the actual one
    Real beta = 0;
    Real phi = 0;
    Real vbi = 0;  ///< the threshold less its body effect
    Real vto = 0;
    Real junctionPotential = 0;
    bool badMos3 = false;
};

/// Checks a model and derives from its process what the card leaves open.
void CompleteModel(const Circuit& circuit, const LevelTraits& traits, MosModel& model);

/// Fills in the dimensions that an instance leaves open, and checks that a channel remains.
void CompleteLayout(const Circuit& circuit, const MosModel& model, std::string_view instance,
                    MosLayout& layout);

MosResistances SeriesResistances(const Circuit& circuit, const MosModel& model,
                                 const MosLayout& layout);

struct MosAtTemperature {
    ChannelConditions channel;
    MosElements elements;
};

MosAtTemperature AtTemperature(const Circuit& circuit, const LevelTraits& traits,
                               const MosModel& model, const MosInstanceCard& card);

}  // namespace vorna::VORNA_SOLVER
