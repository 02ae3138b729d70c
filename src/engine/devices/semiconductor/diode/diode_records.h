/// The diode's model and instance records, and how a netlist fills them.
#pragma once

#include <optional>

#include "engine/core/device/model_temperature.h"
#include "engine/devices/semiconductor/diode/ideal_diode.h"
#include "engine/devices/semiconductor/diode/junction_diode.h"
#include "engine/devices/semiconductor/shared/series_resistance.h"

namespace vorna::VORNA_SOLVER {

struct DiodeModel : ThermalModel, JunctionDiodeParameters, IdealDiodeParameters {
    Real rs, trs1, trs2;
    Real leakage;  ///< the current of a linear leak, at the breakdown voltage
    Real kf, af;
    bool noiseless;

    bool isZener;
    Real peakVoltageRating;
    Real averageCurrentRating;

    std::optional<IdealDiode> ideal;  ///< takes the place of the junction

    /// Once all parameters are read: settles those that depend on others, and checks them.
    void Complete(Circuit& circuit);
};

struct Diode : InstanceOf<DiodeModel> {
    Real area, m;
    Real rpar;
    Given<Real> ic;
    Kelvin temp;
    bool off;
    /// Keeps apart the share of its charge that the transit time stores, which a depletion charge
    /// shares the slot with.
    bool keepsStoredCharge = false;

    SeriesResistance series;
    ConductanceStamp stamp;  ///< from the inner anode to the cathode
    JunctionDiode junction;
    Real parallelConductance;
    Real leakageConductance;

    // What the last load left, for the whole instance.
    Companion companion;  ///< of the junction with its charge, or of the ideal diode
    Real capacitance;
    Real terminalCurrent;
};

ParamTable<Diode> DiodeInstanceParams();
ParamTable<DiodeModel> DiodeModelParams();

}  // namespace vorna::VORNA_SOLVER
