/*
 * Describes the stock selection dialogs as constant tables: the headers, widths, cell texts and
 * orders of their columns. A dialog fetches its table by kind, calls a column's cell function for
 * each row and its compare function to sort. Both are plain function pointers, so what varies,
 * such as the kind, the field or the next order, goes in as a template argument. Cells round
 * numbers for reading, while the orders work on the stored values.
 */
#include "text_and_parts/editor/stock/selection_columns.h"

#include <fmt/printf.h>

#include "base/number_format.h"
#include "base/numeric.h"
#include "base/text.h"
#include "text_and_parts/library/parts/bead_impedance.h"
#include "text_and_parts/library/parts/part_order.h"

namespace vorna {
namespace {

constexpr int kNumberWidth = 7;

// Models: texts compare without regard to case, and every chain ends with the name.

int CompareTexts(std::string_view a, std::string_view b) {
    // Both are lowered as copies, so "ABC1" and "abc1" compare as 0 and a chain goes on to its
    // next criterion.
    const std::string lowerA = ToLower(a);
    const std::string lowerB = ToLower(b);
    const int order = lowerA.compare(lowerB);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int ByName(const StockModel& a, const StockModel& b) {
    return CompareTexts(a.name, b.name);
}

int ByManufacturer(const StockModel& a, const StockModel& b) {
    if (const int order = CompareTexts(a.manufacturer, b.manufacturer)) return order;
    return ByName(a, b);
}

// Compares the names shown in the cell, not the enumeration's values, so the rows come in the
// order the user reads.
template <StockModelKind kind>
int ByPolarity(const StockModel& a, const StockModel& b) {
    if (const int order =
            CompareTexts(PolarityName(kind, a.polarity), PolarityName(kind, b.polarity))) {
        return order;
    }
    return ByManufacturer(a, b);
}

int ByType(const StockModel& a, const StockModel& b) {
    if (const int order = CompareTexts(a.type, b.type)) return order;
    return ByManufacturer(a, b);
}

// Any result but 0 decides at once; a tie falls to next. As next is a template argument, a whole
// chain is still one plain function that fits SelectionColumn::compare.
template <double StockModel::*value, int (*next)(const StockModel&, const StockModel&)>
int ByNumber(const StockModel& a, const StockModel& b) {
    if (const int order = CompareDoubles(a.*value, b.*value)) return order;
    return next(a, b);
}

std::string NameCell(const StockModel& model) {
    return TextCell(model.name);
}
std::string MakerCell(const StockModel& model) {
    return TextCell(model.manufacturer);
}
std::string LineCell(const StockModel& model) {
    return TextCell(model.line);
}

template <StockModelKind kind>
std::string PolarityCell(const StockModel& model) {
    return TextCell(PolarityName(kind, model.polarity));
}

// Built from the last criterion upwards. Sorted by Ic, two models of 0.2 A go by Vceo, 40 V before
// 60 V, then by polarity, manufacturer and name.
constexpr auto kBipolarPolarity = ByPolarity<StockModelKind::Bipolar>;
constexpr auto kBipolarVceo = ByNumber<&StockModel::voltageRating, kBipolarPolarity>;
constexpr auto kBipolarIc = ByNumber<&StockModel::currentRating, kBipolarVceo>;

// Currents are stored in amperes and shown in mA: 0.2 gives 200. The last column has no compare
// function, so a click on its header sorts nothing.
constexpr SelectionColumn<StockModel> kBipolarColumns[] = {
    {"Part No.", 80, NameCell, ByName},
    {"Manufacturer", 140, MakerCell, ByManufacturer},
    {"Polarity", 60, PolarityCell<StockModelKind::Bipolar>, kBipolarPolarity},
    {"Vceo[V]", 70, [](const StockModel& m) { return NumberCell("%.1f", m.voltageRating); },
     kBipolarVceo},
    {"Ic[mA]", 70, [](const StockModel& m) { return NumberCell("%.0f", m.currentRating * 1000); },
     kBipolarIc},
    {"SPICE Model", 1500, LineCell},
};

// Only an exact 0 leaves the cell empty; 0.04 in "%.1f" still shows, as 0.0.
std::string NumberCellOrEmpty(std::string_view format, double value) {
    return value == 0 ? std::string() : NumberCell(format, value);
}

// Diodes tie on type where transistors tie on polarity.
constexpr auto kDiodeVpk = ByNumber<&StockModel::voltageRating, ByType>;
constexpr auto kDiodeIave = ByNumber<&StockModel::currentRating, kDiodeVpk>;

constexpr SelectionColumn<StockModel> kDiodeColumns[] = {
    {"Part No.", 100, NameCell, ByName},
    {"Mfg.", 75, MakerCell, ByManufacturer},
    {"type", 80, [](const StockModel& m) { return TextCell(m.type); }, ByType},
    {"Vbrkdn[V]", 75,
     [](const StockModel& m) { return NumberCellOrEmpty("%.1f", m.voltageRating); }, kDiodeVpk},
    {"Iave[A]", 65, [](const StockModel& m) { return NumberCellOrEmpty("%.1f", m.currentRating); },
     kDiodeIave},
    {"SPICE Model", 1000, LineCell},
};

constexpr SelectionColumn<StockModel> kJfetColumns[] = {
    {"Part No.", 80, NameCell, ByName},
    {"Manufacturer", 140, MakerCell, ByManufacturer},
    {"Polarity", 60, PolarityCell<StockModelKind::Jfet>, ByPolarity<StockModelKind::Jfet>},
    {"SPICE Model", 1500, LineCell},
};

// Ties in gate charge go by on-resistance, then voltage, polarity, manufacturer and name.
constexpr auto kMosfetPolarity = ByPolarity<StockModelKind::Mosfet>;
constexpr auto kMosfetVds = ByNumber<&StockModel::voltageRating, kMosfetPolarity>;
constexpr auto kMosfetRon = ByNumber<&StockModel::onResistance, kMosfetVds>;
constexpr auto kMosfetQg = ByNumber<&StockModel::gateCharge, kMosfetRon>;

// 0.012 ohm shows as 12 and 25e-9 C as 25. Models of 12.1 and 12.4 mohm both show 12, yet sort
// apart.
constexpr SelectionColumn<StockModel> kMosfetColumns[] = {
    {"Part No.", 80, NameCell, ByName},
    {"Manufacturer", 140, MakerCell, ByManufacturer},
    {"Polarity", 60, PolarityCell<StockModelKind::Mosfet>, kMosfetPolarity},
    {"Vds[V]", 60, [](const StockModel& m) { return NumberCell("%.1f", m.voltageRating); },
     kMosfetVds},
    {"Ron[mohm]", 100,
     [](const StockModel& m) { return NumberCell("%.0f", m.onResistance * 1000); }, kMosfetRon},
    {"Gate Chg[nC]", 100,
     [](const StockModel& m) { return NumberCell("%.0f", m.gateCharge * 1e9); }, kMosfetQg},
    {"SPICE Model", 1500, LineCell},
};

// StockModelKind indexes this array, so the rows must stand in that enumeration's order. The pairs
// are column numbers, here name and manufacturer, and must follow when a column is moved.
constexpr SelectionTable<StockModel> kModelTables[] = {
    {"Select Bipolar Transistor", kBipolarColumns, {0, 1}},
    {"Select Diode", kDiodeColumns, {0, 1}},
    {"Select JFET Transistor", kJfetColumns, {0, 1}},
    {"Select MOSFET", kMosfetColumns, {0, 1}},
};

// Parts: the orders of the part libraries.

template <PartKind kind, auto field>
int PartsBy(const PartRecord& a, const PartRecord& b) {
    // The order is made at each comparison from the template arguments, because a function pointer
    // can't carry a kind and a field.
    return PartOrder(kind, PartField(field))(a, b);
}

std::string PartMaker(const PartRecord& part) {
    return TextCell(part.manufacturer);
}
std::string PartNumber(const PartRecord& part) {
    return TextCell(part.partNumber);
}
std::string Rser(const PartRecord& part) {
    return NumberCell("%.3f", part.seriesResistance);
}
std::string Ipk(const PartRecord& part) {
    return NumberCell("%.3f", part.currentRating);
}

constexpr PartKind kCap = PartKind::Capacitor;

// The literal is split because a hex escape takes every hex digit after it: joined, the F of the
// unit would become part of the escape. A value of 4.7e-6 shows as 4.7.
constexpr SelectionColumn<PartRecord> kCapacitorColumns[] = {
    {"C[\xB5"
     "F]",
     50, [](const PartRecord& p) { return NumberCell("%.1f", p.value * 1e6); },
     PartsBy<kCap, &PartRecord::value>},
    {"Mfg.", 80, PartMaker, PartsBy<kCap, &PartRecord::manufacturer>},
    {"type", 80, [](const PartRecord& p) { return TextCell(p.type); },
     PartsBy<kCap, &PartRecord::type>},
    {"Part No.", 90, PartNumber, PartsBy<kCap, &PartRecord::partNumber>},
    {"Voltage[V]", 70, [](const PartRecord& p) { return NumberCell("%.1f", p.voltageRating); },
     PartsBy<kCap, &PartRecord::voltageRating>},
    {"Rser[ohm]", 80, Rser, PartsBy<kCap, &PartRecord::seriesResistance>},
};

constexpr PartKind kInd = PartKind::Inductor;

constexpr SelectionColumn<PartRecord> kInductorColumns[] = {
    {"L[\xB5"
     "H]",
     60, [](const PartRecord& p) { return NumberCell("%.1f", p.value * 1e6); },
     PartsBy<kInd, &PartRecord::value>},
    {"Mfg.", 110, PartMaker, PartsBy<kInd, &PartRecord::manufacturer>},
    {"Part No.", 110, PartNumber, PartsBy<kInd, &PartRecord::partNumber>},
    {"Ipk[A]", 70, Ipk, PartsBy<kInd, &PartRecord::currentRating>},
    {"Rser[ohm]", 65, Rser, PartsBy<kInd, &PartRecord::seriesResistance>},
};

constexpr PartKind kBead = PartKind::FerriteBead;

// Without a peak value the cell says infin. From 10000 on the figure is cut to one digit: 32000
// gives 3e+4 rather than 32000.0.
std::string PeakImpedanceCell(const PartRecord& bead) {
    const std::optional<double> peak = BeadPeakImpedance(BeadCircuit::Of(bead)).impedance;
    if (!peak) return AlignNumberTextWide(kNumberWidth, "infin.");
    if (*peak < 10000) return NumberCell("%.1f", *peak);
    return AlignNumberTextWide(kNumberWidth, ShortExponent(*peak));
}

// Hertz become whole megahertz: 1.5e8 gives 150.
std::string PeakFrequencyCell(const PartRecord& bead) {
    const std::optional<double> frequency = BeadPeakImpedance(BeadCircuit::Of(bead)).frequency;
    if (!frequency) return AlignNumberTextWide(kNumberWidth, "infin.");
    return AlignNumberTextWide(kNumberWidth, fmt::sprintf("%d", RoundToInt(*frequency * 1e-6)));
}

// The last three columns are computed from the bead's circuit and match no field of the record, so
// their orders are functions of their own instead of PartsBy.
constexpr SelectionColumn<PartRecord> kBeadColumns[] = {
    {"L[\xB5"
     "H]",
     60, [](const PartRecord& p) { return NumberCell("%.3f", p.value * 1e6); },
     PartsBy<kBead, &PartRecord::value>},
    {"Mfg.", 110, PartMaker, PartsBy<kBead, &PartRecord::manufacturer>},
    {"Part No.", 110, PartNumber, PartsBy<kBead, &PartRecord::partNumber>},
    {"Rser[ohm]", 65, Rser, PartsBy<kBead, &PartRecord::seriesResistance>},
    {"Ipk[A]", 70, Ipk, PartsBy<kBead, &PartRecord::currentRating>},
    {"Z@100Mhz[ohm]", 70,
     [](const PartRecord& p) {
         return NumberCell("%.1f", BeadImpedanceAt100MHz(BeadCircuit::Of(p)));
     },
     CompareBeadsAt100MHz},
    {"Zmax[ohm]", 70, PeakImpedanceCell, CompareBeadsByPeakImpedance},
    {"Freq[MHz]", 70, PeakFrequencyCell, CompareBeadsByPeakFrequency},
};

constexpr PartKind kRes = PartKind::Resistor;

// 470 gives 470.000 and 4700 gives 4.70K; 1000 itself already takes the K form.
std::string ResistanceCell(const PartRecord& resistor) {
    const double ohms = resistor.value;
    return ohms < 1000 ? NumberCell("%.3f", ohms) : NumberCell("%.2fK", ohms * 0.001);
}

// Tolerance is stored as a fraction: 0.01 shows as 1.00.
constexpr SelectionColumn<PartRecord> kResistorColumns[] = {
    {"R[ohm]", 50, ResistanceCell, PartsBy<kRes, &PartRecord::value>},
    {"Mfg.", 40, PartMaker, PartsBy<kRes, &PartRecord::manufacturer>},
    {"Part No.", 60, PartNumber, PartsBy<kRes, &PartRecord::partNumber>},
    {"Power[W]", 85, [](const PartRecord& p) { return NumberCell("%.3f", p.powerRating); },
     PartsBy<kRes, &PartRecord::powerRating>},
    {"Tolerance[%]", 90, [](const PartRecord& p) { return NumberCell("%.2f", p.tolerance * 100); },
     PartsBy<kRes, &PartRecord::tolerance>},
};

// PartKind is the index here too. A part is told again by part number and manufacturer, but a
// resistor by resistance and power, so these numbers differ with each table's columns.
constexpr SelectionTable<PartRecord> kPartTables[] = {
    {"Select Stock Capacitor", kCapacitorColumns, {3, 1}},
    {"Select Stock Inductor", kInductorColumns, {2, 1}},
    {"Select Stock Ferrite Bead", kBeadColumns, {2, 1}},
    {"Select Standard Resistor", kResistorColumns, {0, 3}},
};

}  // namespace

// The table is constant data that lasts as long as the program, so a dialog may keep its column
// span. The kind is used as an index unchecked.
const SelectionTable<StockModel>& ModelSelectionTable(StockModelKind kind) {
    return kModelTables[static_cast<std::size_t>(kind)];
}

const SelectionTable<PartRecord>& PartSelectionTable(PartKind kind) {
    return kPartTables[static_cast<std::size_t>(kind)];
}

// Even an empty text gives a cell of one blank, so the dialog can tell it from no selection at
// all.
std::string TextCell(std::string_view text) {
    return " " + std::string(text);
}

// The format must hold exactly one conversion, for a double; other text in it, such as a K, is
// aligned together with the digits.
std::string NumberCell(std::string_view format, double value) {
    return AlignNumberTextWide(kNumberWidth, fmt::sprintf(std::string(format), value));
}

std::string ShortExponent(double value) {
    // 32000 prints as 3e+04. With e at 1 the exponent's digits begin at 3, where the 0 is erased,
    // which leaves 3e+4. A figure printed without an exponent, such as 5, comes back as it is.
    std::string text = fmt::sprintf("%.1g", value);
    const std::size_t e = text.rfind('e');
    if (e == std::string::npos) return text;
    // The length test keeps the last digit of the exponent. Two erasures are enough for three
    // digits, 004 becoming 4.
    for (int dropped = 0; dropped < 2 && e + 3 < text.size() && text[e + 2] == '0'; ++dropped) {
        text.erase(e + 2, 1);
    }
    return text;
}

}  // namespace vorna
