/// The option values of one run: the control panel's defaults, overridden by `.options` cards.
#pragma once

#include "engine/core/constants.h"
#include "settings/engine_option_defaults.h"

namespace vorna::VORNA_SOLVER {

struct TaskOptions {
    Real reltol = 0;
    Real abstol = 0;  ///< A
    Real vntol = 0;   ///< V
    Real chgtol = 0;  ///< C
    Real trtol = 0;   ///< by how much a truncation error may exceed its tolerance
    Real sstol = 0;
    Real gmin = 0;
    Real gmax = 0;  ///< the largest conductance of a junction
    Real gshunt = 0;
    Real cshunt = 0;
    Real cshuntIntern = 0;  ///< takes the place of `cshunt` at the inner nodes of devices

    IntegrationMethod method = IntegrationMethod::ModifiedTrapezoidal;
    int opIterations = 100;
    int sweepIterations = 50;
    int transientIterations = 10;
    int gminSteps = 10;       ///< 0 skips Gmin stepping
    int sourceSteps = 25;     ///< 0 skips source stepping
    Real maxStep = 0;         ///< 0 leaves it to the `.tran` card
    Real minBreak = 0;        ///< 0 derives it from the stop time
    Real stepSlewRate = 1e6;  ///< A/s

    Real temp = kReferenceTemperature;  ///< K
    Real tnom = kReferenceTemperature;  ///< K
    Real defaultL = 100e-6;
    Real defaultW = 100e-6;
    Real defaultAd = 0;
    Real defaultAs = 0;

    bool noOpIter = false;
    bool debugOp = false;  ///< log each step of the search for the operating point
    bool bypass = false;
    bool topologyCheck = true;
    bool gminCurrents = false;
    bool thevInduc = false;
    bool dampInductors = true;
    bool flagLoads = false;
    bool tryToCompact = false;
    bool badMos3 = false;

    Real plotReltol = 0;
    Real plotVntol = 0;
    Real plotAbstol = 0;
    int plotWinSize = 0;
    int numDigits = 6;  ///< above 6, waveforms are stored as doubles
    int measureDigits = 6;
    Real baudRate = 0;
    Real eyeDelay = 0;

    HackSettings hacks;
    bool extraSpecialFunctions = false;  ///< three more kinds of the special-function device
};

}  // namespace vorna::VORNA_SOLVER
