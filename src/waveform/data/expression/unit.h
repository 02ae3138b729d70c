/// The physical unit of a waveform expression, as powers of a few base units.
#pragma once

#include <string>
#include <string_view>

#include "waveform/data/raw_header.h"

namespace vorna {

struct Unit {
    double volt = 0;
    double ampere = 0;
    double second = 0;
    double celsius = 0;
    double degree = 0;
    double decibel = 0;

    bool operator==(const Unit&) const = default;
};

Unit operator*(const Unit& a, const Unit& b);
Unit operator/(const Unit& a, const Unit& b);
Unit RaiseUnit(const Unit& unit, double exponent);

/// "V", "W", "ohm", "V/s", "V/Hz" and a one-half sign ...; empty for a pure number.
std::string FormatUnit(const Unit& unit);

/// The unit that the letters after a number name ("hz" of 1kHz); none for other letters.
Unit UnitOfLiteral(std::string_view letters);

/// "s" for "time", "V" for "voltage" and so on; empty for a quantity without a known unit.
std::string_view UnitOfQuantity(std::string_view quantity);

/// In a noise analysis voltages and currents are densities per root hertz.
Unit UnitOfVariable(const RawVariable& variable, bool noise);

}  // namespace vorna
