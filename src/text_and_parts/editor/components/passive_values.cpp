/*
 * Holds the calculations behind the passive dialogs, as functions that work on texts and records
 * and keep no state. Field texts are parsed to numbers for comparing, searching and bead figures,
 * and a stock record is formatted back into field texts. StockValueFields() decides which fields
 * count as the part's own, and ReferenceValuesMatch() compares just those. What WithStockPart()
 * writes must therefore parse back to the same quantities that StockQueries() and the comparison
 * read, tolerance being the case with a change of scale.
 */
#include "text_and_parts/editor/components/passive_values.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "base/number_format.h"
#include "base/number_parse.h"
#include "base/numeric.h"
#include "text_and_parts/editor/stock/selection_columns.h"
#include "text_and_parts/library/parts/bead_impedance.h"

namespace vorna {
namespace {

using F = PartFields;

// Parallel resistance and capacitance are left out: WithStockPart() does not set them for a
// capacitor, so a change to them is no departure from the part.
constexpr FieldText kCapacitorValues[] = {
    &F::value, &F::voltageRating,  &F::currentRating, &F::seriesResistance, &F::seriesInductance,
    &F::mtbf,  &F::partsPerPackage};
constexpr FieldText kInductorValues[] = {&F::value, &F::currentRating, &F::seriesResistance,
                                         &F::parallelResistance, &F::parallelCapacitance};
constexpr FieldText kResistorValues[] = {&F::value, &F::tolerance, &F::powerRating};

constexpr char kNotAvailable[] = "  -- N/A--";
constexpr char kDashes[] = "      --------";
// The angular frequency 2 * pi * 1e8 rad/s, which BeadImpedanceAt() is given in place of the 100
// MHz.
constexpr double kOmega100MHz = 628318530.7179586;

}  // namespace

// Ferrite beads take the default and share the inductor's list. The spans refer to static arrays,
// so callers may keep them.
std::span<const FieldText> StockValueFields(PartKind kind) {
    switch (kind) {
        case PartKind::Capacitor: return kCapacitorValues;
        case PartKind::Resistor: return kResistorValues;
        default: return kInductorValues;
    }
}

// The margin scales with the larger magnitude: near 1000 it is 1e-7, so 1000 and 1000.00000005 are
// equal. It shrinks to 0 for two zeros, which is why the test is <= and not <. Between 0 and 1e-15
// the margin is 1e-25, so those differ.
bool ParsedValuesEqual(std::string_view a, std::string_view b, Notation notation) {
    const double x = ParseValueWithSuffix(a, notation);
    const double y = ParseValueWithSuffix(b, notation);
    return std::abs(x - y) <= std::max(std::abs(x), std::abs(y)) * 1e-10;
}

bool ReferenceValuesMatch(PartKind kind, const PartFields& fields, const PartFields& reference,
                          Notation notation) {
    return std::ranges::all_of(StockValueFields(kind), [&](FieldText field) {
        return ParsedValuesEqual(fields.*field, reference.*field, notation);
    });
}

// "5" parses as 5 and is divided to 0.05. With a percent sign the parsed number is returned
// unscaled, so this relies on ParseValueWithSuffix() having applied the sign already; dividing
// again would give 0.0005.
double ToleranceFraction(std::string_view text, Notation notation) {
    const double value = ParseValueWithSuffix(text, notation);
    return text.find('%') != std::string_view::npos ? value : value / 100;
}

std::vector<PartQuery> StockQueries(PartKind kind, const PartFields& fields, Notation notation) {
    // A bead's typed values do not narrow the search, so one unrestricted query is enough.
    if (kind == PartKind::FerriteBead) return {PartQuery{}};
    const auto number = [&](const std::string& text) {
        return static_cast<float>(ParseValueWithSuffix(text, notation));
    };
    const double nominal = ParseValueWithSuffix(fields.value, notation);
    PartRecord worst;
    // The first range for capacitors and inductors is half to double the value: 10u searches from
    // 5u to 20u, and the second query from 1u to 100u.
    double low = 0.5, high = 2;
    switch (kind) {
        case PartKind::Capacitor:
            worst.voltageRating = number(fields.voltageRating);
            worst.currentRating = number(fields.currentRating);
            worst.seriesResistance = number(fields.seriesResistance);
            worst.seriesInductance = number(fields.seriesInductance);
            worst.mtbf = number(fields.mtbf);
            // The cast drops any fraction, so "2.7" counts as 2 parts.
            worst.partsPerPackage = static_cast<std::int32_t>(number(fields.partsPerPackage));
            break;
        case PartKind::Inductor:
            worst.currentRating = number(fields.currentRating);
            worst.seriesResistance = number(fields.seriesResistance);
            worst.parallelResistance = number(fields.parallelResistance);
            worst.parallelCapacitance = number(fields.parallelCapacitance);
            break;
        default:
            // Beads have returned above, so this case is the resistor. Its first range is tighter:
            // 100 ohm searches from 80 to 120, then from 10 to 1000.
            low = 0.8;
            high = 1.2;
            worst.powerRating = number(fields.powerRating);
            worst.tolerance = static_cast<float>(ToleranceFraction(fields.tolerance, notation));
            break;
    }
    // The typed ratings go with the first query alone; the second widens the range and drops them,
    // and the last drops the value too. Callers stop at the first hit, so the order must run from
    // narrow to wide.
    return {
        {.lowest = nominal * low, .nominal = nominal, .highest = nominal * high, .worst = worst},
        {.lowest = nominal * 0.1, .nominal = nominal, .highest = nominal * 10},
        {}};
}

// The fields come by value and are changed in place, so whatever a case does not set is passed
// through, such as a capacitor's parallel resistance.
PartFields WithStockPart(PartKind kind, PartFields fields, const PartRecord& part,
                         Notation notation) {
    const auto plain = [](double value) { return fmt::sprintf("%g", value); };
    const auto spice = [&](double value) { return FormatSpiceValue(value, notation); };
    switch (kind) {
        case PartKind::Capacitor:
            fields.value = FormatSpiceValueNoMilli(part.value, notation);
            fields.voltageRating = spice(part.voltageRating);
            fields.currentRating = spice(part.currentRating);
            fields.seriesInductance = spice(part.seriesInductance);
            fields.seriesResistance = plain(part.seriesResistance);
            fields.mtbf = plain(part.mtbf);
            fields.partsPerPackage = fmt::sprintf("%d", part.partsPerPackage);
            fields.type = part.type;
            break;
        case PartKind::Resistor:
            fields.value = spice(part.value);
            // The record holds a fraction and the field a percentage without its sign: 0.05
            // becomes "5", which ToleranceFraction() divides back to 0.05.
            fields.tolerance = plain(part.tolerance * 100);
            fields.powerRating = plain(part.powerRating);
            break;
        default:
            fields.value = spice(part.value);
            fields.currentRating = plain(part.currentRating);
            fields.seriesResistance = plain(part.seriesResistance);
            fields.parallelResistance = plain(part.parallelResistance);
            fields.parallelCapacitance = spice(part.parallelCapacitance);
            break;
    }
    fields.manufacturer = part.manufacturer;
    fields.partNumber = part.partNumber;
    return fields;
}

// An empty field gets dashes just as a doubtful one does. The prefixes keep their colon because
// the dialog splits label from value there, and it trims the leading blanks.
IdentityTexts IdentityLabels(const PartFields& fields, bool inDoubt) {
    const auto label = [inDoubt](std::string_view prefix, const std::string& text) {
        return std::string(prefix) + (inDoubt || text.empty() ? kDashes : " " + text);
    };
    return {label("Manufacturer:", fields.manufacturer), label(" Part Number:", fields.partNumber),
            label("           Type:", fields.type)};
}

BeadFigures BeadFiguresOf(const PartFields& fields, Notation notation) {
    const auto number = [&](const std::string& text) {
        return ParseValueWithSuffix(text, notation);
    };
    const BeadCircuit bead = {.inductance = number(fields.value),
                              .seriesResistance = number(fields.seriesResistance),
                              .parallelResistance = number(fields.parallelResistance),
                              .parallelCapacitance = number(fields.parallelCapacitance)};
    const BeadPeak peak = BeadPeakImpedance(bead);
    BeadFigures figures{.impedanceAt100MHz =
                            fmt::sprintf("%.1f", BeadImpedanceAt(bead, kOmega100MHz))};
    // The impedance and the frequency of the peak are optional and tested separately, each with
    // its own fallback text. From 1e4 upward the impedance changes to exponent form, so 9500 shows
    // as "9500.0" but 12500 does not show as "12500.0".
    if (!peak.impedance) {
        figures.peakImpedance = kNotAvailable;
    } else if (*peak.impedance >= 1e4) {
        figures.peakImpedance = ShortExponent(*peak.impedance);
    } else {
        figures.peakImpedance = fmt::sprintf("%.1f", *peak.impedance);
    }
    // Scales to MHz and rounds to a whole number: 1.5e8 shows as "150".
    figures.peakFrequency =
        peak.frequency ? fmt::sprintf("%d", RoundToInt(*peak.frequency * 1e-6)) : kNotAvailable;
    return figures;
}

}  // namespace vorna
