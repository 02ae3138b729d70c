/// The values of a placed resistor, capacitor, inductor or ferrite bead, as they were typed.
#pragma once

#include <string>

namespace vorna {

/// Each kind of part leaves the fields empty that it does not have.
struct PartFields {
    std::string value = {};
    std::string manufacturer = {};
    std::string partNumber = {};
    std::string type = {};  ///< A capacitor's technology.
    std::string voltageRating = {};
    std::string currentRating = {};  ///< RMS for a capacitor, peak for an inductor.
    std::string powerRating = {};
    std::string tolerance = {};
    std::string seriesResistance = {};
    std::string seriesInductance = {};
    std::string parallelResistance = {};
    std::string parallelCapacitance = {};
    std::string mtbf = {};
    std::string partsPerPackage = {};

    bool operator==(const PartFields&) const = default;
};

/// What the last run measured on a component, with units. The peaks are those that its dialog
/// shows: a capacitor's current from peak to peak, a diode's voltage in reverse.
struct PartRunResults {
    std::string dissipation;
    std::string rmsCurrent;
    std::string peakCurrent;
    std::string peakVoltage;
};

}  // namespace vorna
