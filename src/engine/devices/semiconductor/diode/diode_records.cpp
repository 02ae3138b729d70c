/*
 * Binds netlist names to diode fields through two tables, then settles the model in Complete once
 * the parameters are read. Complete first clamps Eg and Fc, then takes one of two ways: a model
 * that gives an ideal-diode parameter gets its straight-line characteristic and returns early,
 * while the others have their breakdown current and capacitance adjusted and are then checked as
 * junctions.
 */
#include "engine/devices/semiconductor/diode/diode_records.h"

#include "base/text.h"

namespace vorna::VORNA_SOLVER {
namespace {

// Ignores case. A kind outside the four named here leaves the flag as it was and reports nothing.
void ReadKind(DiodeModel& model, ParamValue& value) {
    const std::string kind = ToLower(value.Cursor().Text());
    if (kind == "zener") model.isZener = true;
    if (kind == "silicon" || kind == "schottky" || kind == "led") model.isZener = false;
}

constexpr Param<DiodeModel> kModelParams[] = {
    {"d", Ignored::Flag},
    {"is", &DiodeModel::is, 1e-14},
    {"n", &DiodeModel::n, 1},
    {"isr", &DiodeModel::isr},
    {"nr", &DiodeModel::nr, 2},
    {"ikf", &DiodeModel::ikf},
    {"tikf", &DiodeModel::tikf},
    {"eg", &DiodeModel::eg, 1.11},
    {"xti", &DiodeModel::xti, 3},
    {"rs", &DiodeModel::rs},
    {"trs1", &DiodeModel::trs1},
    {"trs2", &DiodeModel::trs2},
    {"leakage", &DiodeModel::leakage},

    {"cjo cj0", &DiodeModel::cjo},
    {"vj", &DiodeModel::vj, 1},
    {"m mj", &DiodeModel::mj, 0.5},
    {"fc", &DiodeModel::fc, 0.5},
    {"tt", &DiodeModel::tt},

    {"bv", &DiodeModel::bv},
    {"tbv1", &DiodeModel::tbv1},
    {"tbv2", &DiodeModel::tbv2},
    {"ibv", &DiodeModel::ibv, 1e-10},
    {"nbv", &DiodeModel::nbv, 1},
    {"ibvl", &DiodeModel::ibvl},
    {"nbvl", &DiodeModel::nbvl, 1},

    {"ron", &DiodeModel::ron},
    {"roff", &DiodeModel::roff},
    {"rrev", &DiodeModel::rrev},
    {"vfwd", &DiodeModel::vfwd},
    {"vrev", &DiodeModel::vrev},
    {"ilimit", &DiodeModel::ilimit},
    {"revilimit", &DiodeModel::revilimit},
    {"epsilon", &DiodeModel::epsilon},
    {"revepsilon", &DiodeModel::revepsilon},

    {"kf", &DiodeModel::kf},
    {"af", &DiodeModel::af, 1},
    {"noiseless", &DiodeModel::noiseless},

    {"type", ReadKind},
    {"vpk", &DiodeModel::peakVoltageRating},
    {"iave", &DiodeModel::averageCurrentRating},
    {"ipk irms diss", Ignored::Number},
    {"mfg", Ignored::Text},
};

constexpr Param<Diode> kInstanceParams[] = {
    {"area", &Diode::area, 1}, {"m mfact mfactor", &Diode::m, 1},
    {"rpar", &Diode::rpar},    {"ic", &Diode::ic},
    {"temp", &Diode::temp},    {"off", &Diode::off},
};

}  // namespace

void DiodeModel::Complete(Circuit& circuit) {
    constexpr Real kSmallestEg = 0.1, kLargestFc = 0.95;
    if (eg < kSmallestEg) {
        circuit.log.LogPrintf("%s: activation energy, Eg=%g, too small, limited to 0.1\n", name,
                              eg);
        eg = kSmallestEg;
    }
    if (fc > kLargestFc) {
        circuit.log.LogErrorPrintf("%s: coefficient Fc too large, limited to 0.95\n", name);
        fc = kLargestFc;
    }
    if (AskForIdealDiode()) {
        // Copies what it needs out of the parameters, with gmin standing in for the off
        // conductance when Roff is zero. The series resistance is then dropped, and the early
        // return means N and Vj go unchecked, since no junction will use them.
        ideal.emplace(*this, circuit.options.gmin);
        rs = 0;
        return;
    }
    ibv = std::abs(ibv);
    // The linear leak already carries part of the current at breakdown, so the exponential gets
    // the rest: Ibv = 1e-3 with a leakage of 1e-4 leaves 9e-4. The sign must be gone from Ibv
    // before this comparison.
    if (bv.given && leakage < ibv) ibv -= leakage;
    if (!circuit.options.hacks.semiconductorCapacitance) cjo = 0;
    RequireParameter(n > 0, *this, "n", "positive");
    // Vj divides the voltage in the depletion and recombination terms, so it may be zero only if
    // neither is present. This relies on Cjo having been cleared above when the capacitance is
    // switched off.
    RequireParameter(vj > 0 || (cjo == 0 && isr <= 0), *this, "vj", "positive");
}

ParamTable<Diode> DiodeInstanceParams() {
    return kInstanceParams;
}

ParamTable<DiodeModel> DiodeModelParams() {
    return {kModelParams, kModelTemperatureParams<DiodeModel>};
}

}  // namespace vorna::VORNA_SOLVER
