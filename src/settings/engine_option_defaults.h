/// What the control panel sets up for a simulation. A run takes a copy when it starts.
#pragma once

namespace vorna {

/// The build of the engine that runs: `double` or `long double`.
enum class Solver { Normal, Alternate };

enum class IntegrationMethod { Trapezoidal, ModifiedTrapezoidal, Gear };

/// Defaults of the options that a netlist can override with ".options".
struct EngineOptionDefaults {
    double gmin = 1e-12;
    double abstol = 1e-12;
    double reltol = 1e-3;
    double chgtol = 1e-14;
    double trtol = 1;
    double vntol = 1e-6;
    double sstol = 1e-3;
    bool noOpIter = false;
    bool skipGminStepping = false;
    bool bypass = false;
    IntegrationMethod method = IntegrationMethod::ModifiedTrapezoidal;

    double plotRelTol = 0.0025;
    double plotVnTol = 1e-5;
    double plotAbsTol = 1e-9;
    int plotWinSize = 300;

    bool gminAcrossCurrentSources = false;  ///< Option "gmincurrents".
    bool idealInductors = false;            ///< Option "thev_induc": Rser defaults to 0.
    bool dampInductors = true;              ///< Option "dampinductors".

    /// Default of the option "gminsteps".
    int GminSteps() const { return skipGminStepping ? 0 : 10; }
};

/// How waveform files are written. The tolerances are in `EngineOptionDefaults`.
struct CompressionSettings {
    bool asciiFiles = false;
    bool transientOnly = true;
    bool firstOrder = true;
    bool secondOrder = true;
};

/// What goes into the waveform file of a netlist that has no ".save".
struct SaveDefaults {
    bool deviceCurrents = true;
    bool subcircuitNodeVoltages = false;
    bool subcircuitDeviceCurrents = false;
    bool oneCurrentPerDevice = false;
    bool internalDeviceVoltages = false;
};

/// Switches that change how devices and analyses compute.
struct HackSettings {
    bool latestConvergenceHacks = true;
    bool semiconductorCapacitance = true;
    bool showCheckSum = false;
    bool tradeAccuracyForConvergence = true;  ///< When the time step becomes too small.
    double gateCurrent = 0;                   ///< For the waveform readout; 0 is unused.
    double minimumShuntCapacitanceRatio = 1e-6;
    bool noJfetIsrTemperatureScaling = false;
};

}  // namespace vorna
