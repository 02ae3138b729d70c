/// One purchasable capacitor, inductor, ferrite bead or resistor.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vorna {

enum class PartKind { Capacitor, Inductor, FerriteBead, Resistor };

/// Every kind uses the fields that its PartDescription lists and leaves the others empty. Numbers
/// are in SI units and in the precision of the library file; 0 means "not known" or "none".
struct PartRecord {
    std::string manufacturer;
    std::string partNumber;
    std::string type;  ///< A capacitor's technology.
    float value = 0;   ///< Capacitance, inductance or resistance.
    float voltageRating = 0;
    float currentRating = 0;  ///< RMS for a capacitor, peak for an inductor.
    float powerRating = 0;
    float tolerance = 0;  ///< A fraction: 0.01 is 1 %.
    float seriesResistance = 0;
    float seriesInductance = 0;
    float parallelResistance = 0;
    float parallelCapacitance = 0;
    float mtbf = 0;  ///< Mean time between failures, in hours.
    std::int32_t partsPerPackage = 0;

    bool operator==(const PartRecord&) const = default;
};

using PartText = std::string PartRecord::*;
using PartReal = float PartRecord::*;
using PartCount = std::int32_t PartRecord::*;

/// Names one field of a record: `&PartRecord::tolerance`.
using PartField = std::variant<PartText, PartReal, PartCount>;

/// The value of a field that is not a text.
double NumberOf(const PartRecord& record, const PartField& field);

}  // namespace vorna
