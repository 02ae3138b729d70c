/*
 * Turns part records into the texts and column widths of a part list. One constant table per kind
 * of part ties a header to a record member, a format, a scale and a width weight; inductors and
 * ferrite beads get theirs from one function. ColumnsOf picks the table, CellText renders one cell
 * of it, and FitColumnWidths shares out the window's width. Column numbers used elsewhere, as in
 * IdentifyingColumns, are positions in these tables, so the order of the rows matters.
 */
#include "text_and_parts/editor/parts/part_columns.h"

#include <fmt/printf.h>

#include <array>

#include "base/text.h"

namespace vorna {
namespace {

constexpr PartField kManufacturer = &PartRecord::manufacturer;
constexpr PartField kPartNumber = &PartRecord::partNumber;

// The scale brings the stored unit to the header's: a value of 4.7e-6 times 1e6 is printed by
// "%7.2f" as 4.70, padded on the left until CellText trims it.
constexpr PartColumn kCapacitorColumns[] = {
    {"C[\265F]", &PartRecord::value, "%7.2f", 1e6, 70},  // \265 is the micro sign.
    {"Mfg.", kManufacturer, nullptr, 1, 100},
    {"Part No.", kPartNumber, nullptr, 1, 100},
    {"type", &PartRecord::type, nullptr, 1, 130},
    {"Voltage", &PartRecord::voltageRating, "%5.1f", 1, 70},
    {"Irms[A]", &PartRecord::currentRating, "%5.3f", 1, 80},
    {"Rser[ohm]", &PartRecord::seriesResistance, "%5.3f", 1, 80},
    {"Lser[nH]", &PartRecord::seriesInductance, "%g", 1e9, 65},
    {"parts/Pkg.", &PartRecord::partsPerPackage, "%d", 1, 80},
    {"MTBF[hr]", &PartRecord::mtbf, "%g", 1, 65},
};

/// Inductors and ferrite beads differ only in the precision of the inductance.
constexpr std::array<PartColumn, 7> InductorColumns(const char* inductanceFormat) {
    return {{{"L[\265H]", &PartRecord::value, inductanceFormat, 1e6, 50},
             {"Mfg.", kManufacturer, nullptr, 1, 70},
             {"Part No.", kPartNumber, nullptr, 1, 90},
             {"Ipk[A]", &PartRecord::currentRating, "%5.2f", 1, 70},
             {"Rser[ohm]", &PartRecord::seriesResistance, "%5.6f", 1, 65},
             {"Rpar[ohm]", &PartRecord::parallelResistance, "%g", 1, 65},
             {"Cpar[pF]", &PartRecord::parallelCapacitance, "%g", 1e12, 65}}};
}

constexpr auto kInductorColumns = InductorColumns("%6.1f");
constexpr auto kFerriteBeadColumns = InductorColumns("%6.3f");

/// Above 999 ohm, the resistance is shown in kilohm.
constexpr const char kResistanceFormat[] = "%6.3f";

constexpr PartColumn kResistorColumns[] = {
    {"R[ohm]", &PartRecord::value, kResistanceFormat, 1, 50},
    {"Mfg.", kManufacturer, nullptr, 1, 40},
    {"Part No.", kPartNumber, nullptr, 1, 60},
    {"Power[W]", &PartRecord::powerRating, "%5.3f", 1, 85},
    {"Tolerance[%]", &PartRecord::tolerance, "%5.2f", 100, 90},
};

std::string FormatNumber(const PartColumn& column, const PartRecord& record) {
    // A count is an integer member and its format is "%d", so it must reach sprintf as an integer;
    // the scale is not applied to it.
    if (std::holds_alternative<PartCount>(column.field)) {
        return fmt::sprintf(column.format, record.*std::get<PartCount>(column.field));
    }
    const double value = NumberOf(record, column.field);
    // A parallel resistance of zero stands for no parallel path at all, so it is shown as
    // infinite.
    if (column.field == PartField(&PartRecord::parallelResistance) && value == 0) return "infin.";
    // The format is compared by address, not by its characters. Ferrite beads also show their
    // value with "%6.3f", but from another string, so they never take the kilohm branch.
    if (column.field == PartField(&PartRecord::value) && column.format == kResistanceFormat &&
        value > 999) {
        // 4700 becomes "4.70K" after trimming, while exactly 999 still goes through the plain
        // format as "999.000".
        return fmt::sprintf("%6.2fK", value * 0.001);  // A resistance of more than 999 ohm.
    }
    return fmt::sprintf(column.format, value * column.scale);
}

}  // namespace

std::span<const PartColumn> ColumnsOf(PartKind kind) {
    switch (kind) {
        case PartKind::Capacitor: return kCapacitorColumns;
        case PartKind::Inductor: return kInductorColumns;
        case PartKind::FerriteBead: return kFerriteBeadColumns;
        case PartKind::Resistor: return kResistorColumns;
    }
    return {};
}

std::string CellText(const PartColumn& column, const PartRecord& record) {
    if (const auto* text = std::get_if<PartText>(&column.field)) return record.**text;
    return std::string(TrimBlanks(FormatNumber(column, record)));
}

bool IsNumberColumn(const PartColumn& column) {
    return !std::holds_alternative<PartText>(column.field);
}

std::vector<int> FitColumnWidths(std::span<const PartColumn> columns, int width) {
    int weights = 0;
    for (const PartColumn& column : columns) weights += column.weight;
    std::vector<int> widths;
    int x = 0;
    for (const PartColumn& column : columns) {
        // Each share is rounded to the nearest pixel, so the sum can pass the window's width. Two
        // columns of equal weight in 101 pixels each get 50.5, rounded to 51; the second is then
        // cut to 50. A column that would start beyond the edge gets 0, not a negative width.
        const int share = static_cast<int>(double(width) * column.weight / weights + 0.5);
        widths.push_back(x + share > width ? std::max(width - x, 0) : share);
        x += share;
    }
    return widths;
}

const char* EntryStatusFormat(PartKind kind) {
    switch (kind) {
        case PartKind::Capacitor: return "Capacitor Entry %d of %d";
        case PartKind::Inductor:
        case PartKind::FerriteBead: return "Inductor Entry %d of %d";
        case PartKind::Resistor: return "Resistor Entry %d of %d";
    }
    return "";
}

// The numbers index the table that ColumnsOf gives for the same kind. Moving a row in one of those
// tables means changing them here too.
std::pair<std::size_t, std::size_t> IdentifyingColumns(PartKind kind) {
    if (kind == PartKind::Resistor) return {0, 3};  // R[ohm] and Power[W]
    return {2, 1};                                  // Part No. and Mfg.
}

}  // namespace vorna
