/*
 * Calculates with units as exponents of base units, and turns them into text and back. One table
 * of member pointers lets products, powers and texts loop over the same fields. A second table of
 * named units is searched by exponents in FormatUnit and by symbol in UnitOfLiteral. Signs outside
 * ASCII are single bytes, so the texts are not UTF-8.
 */
#include "waveform/data/expression/unit.h"

#include <fmt/format.h>

#include <cmath>

#include "base/text.h"

namespace vorna {
namespace {

struct BaseUnit {
    std::string_view symbol;
    double Unit::*power;
};

// Each field of Unit needs an entry here, or products and powers would silently reset it to 0. The
// order is also that of the factors in a text. The octal escape is needed before "C", which a
// hexadecimal escape would swallow as another digit.
constexpr BaseUnit kBaseUnits[] = {
    {"V", &Unit::volt},        {"A", &Unit::ampere},    {"s", &Unit::second},
    {"\260C", &Unit::celsius}, {"\260", &Unit::degree}, {"dB", &Unit::decibel},
};

struct NamedUnit {
    std::string_view symbol;
    Unit unit;
};

// The first match wins in both directions, so symbols must differ in more than case. A hertz is
// second to the power -1, hence dividing by its root adds 0.5 to the power of second.
constexpr NamedUnit kNamedUnits[] = {
    {"V", {.volt = 1}},
    {"A", {.ampere = 1}},
    {"s", {.second = 1}},
    {"Hz", {.second = -1}},
    {"W", {.volt = 1, .ampere = 1}},
    {"J", {.volt = 1, .ampere = 1, .second = 1}},
    {"ohm", {.volt = 1, .ampere = -1}},
    {"1/ohm", {.volt = -1, .ampere = 1}},
    {"C", {.ampere = 1, .second = 1}},
    {"F", {.volt = -1, .ampere = 1, .second = 1}},
    {"H", {.volt = 1, .ampere = -1, .second = 1}},
    {"W/s", {.volt = 1, .ampere = 1, .second = -1}},
    {"V/Hz\xBD", {.volt = 1, .second = 0.5}},
    {"A/Hz\xBD", {.ampere = 1, .second = 0.5}},
    {"V\xB2/Hz", {.volt = 2, .second = 1}},
    {"A\xB2/Hz", {.ampere = 2, .second = 1}},
    {"\260C", {.celsius = 1}},
    {"dB", {.decibel = 1}},
};

constexpr std::pair<std::string_view, std::string_view> kQuantityUnits[] = {
    {"time", "s"},       {"voltage", "V"},         {"current", "A"},
    {"frequency", "Hz"}, {"temperature", "\260C"},
};

std::string PowerText(double power) {
    if (power == 1) return "";
    if (power == 0.5) return "\xBD";
    if (power == 2) return "\xB2";
    if (power == 3) return "\xB3";
    return fmt::format("^{:g}", power);
}

/// The base units with a positive power, or with `sign` -1 those with a negative one.
std::string FactorsText(const Unit& unit, int sign) {
    std::string text;
    for (const BaseUnit& base : kBaseUnits) {
        const double power = sign * (unit.*base.power);
        // Skips powers of 0 and those that belong on the other side of the fraction.
        if (!(power > 0)) continue;
        // Each factor below the line gets its own slash: volt 1, ampere -1 and second -1 read
        // "V/A/s".
        if (!text.empty()) text += sign > 0 ? '\xB7' : '/';
        text.append(base.symbol).append(PowerText(power));
    }
    return text;
}

}  // namespace

Unit operator*(const Unit& a, const Unit& b) {
    Unit product;
    for (const BaseUnit& base : kBaseUnits) product.*base.power = a.*base.power + b.*base.power;
    return product;
}

Unit operator/(const Unit& a, const Unit& b) {
    return a * RaiseUnit(b, -1);
}

Unit RaiseUnit(const Unit& unit, double exponent) {
    // An infinite exponent times a power of 0 would give NaN, which equals nothing, not even
    // itself.
    if (!std::isfinite(exponent)) return {};
    Unit raised;
    for (const BaseUnit& base : kBaseUnits) raised.*base.power = unit.*base.power * exponent;
    return raised;
}

std::string FormatUnit(const Unit& unit) {
    for (const NamedUnit& named : kNamedUnits) {
        // Compares exactly, which suits halves and whole numbers: the root of volt 2, second 1 is
        // volt 1, second 0.5, and is found by name.
        if (named.unit == unit) return std::string(named.symbol);
    }
    const std::string above = FactorsText(unit, 1);
    const std::string below = FactorsText(unit, -1);
    // A pure number has neither part and ends here with an empty text.
    if (below.empty()) return above;
    return (above.empty() ? "1" : above) + "/" + below;
}

Unit UnitOfLiteral(std::string_view letters) {
    for (const NamedUnit& named : kNamedUnits) {
        if (EqualsNoCase(named.symbol, letters)) return named.unit;
    }
    return {};
}

std::string_view UnitOfQuantity(std::string_view quantity) {
    for (const auto& [name, unit] : kQuantityUnits) {
        if (EqualsNoCase(name, quantity)) return unit;
    }
    return {};
}

Unit UnitOfVariable(const RawVariable& variable, bool noise) {
    const double perRootHertz = noise ? 0.5 : 0;
    switch (variable.Kind()) {
        case QuantityKind::Voltage: return {.volt = 1, .second = perRootHertz};
        case QuantityKind::Current: return {.ampere = 1, .second = perRootHertz};
        case QuantityKind::Other: break;
    }
    // A quantity missing from the table yields empty letters, which match no symbol, and so no
    // unit.
    return UnitOfLiteral(UnitOfQuantity(variable.quantity));
}

}  // namespace vorna
