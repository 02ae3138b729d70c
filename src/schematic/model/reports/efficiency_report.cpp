/*
 * Works out where the power of a simulated run went. AnnotateInstancesFromRun copies the figures
 * of the circuit elements and the length of the measurement into the sheet; BuildEfficiencyReport
 * takes its figures from there, so it must come second. Its loop splits the instances into
 * supplies, loads and the rest while adding them to one PowerBalance. The summary is written from
 * that balance and stands above a sorted table of the remaining components.
 */
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "base/circuit_names.h"
#include "base/encoding.h"
#include "base/natural_order.h"
#include "base/number_format.h"
#include "base/sort.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/netlist/netlist_draft.h"
#include "schematic/model/nets/net_names.h"
#include "schematic/model/reports/reports.h"

namespace vorna {
namespace {

// A letter that is missing here is left out of both the sums and the table. That goes for the zero
// character of an instance without a device letter too, because a string view ends before the
// closing zero of its literal.
constexpr std::string_view kReportedLetters = "RCLDQMJXVIKABEFGHSW";

/// The fixed texts, spaced for one kind of font.
struct ReportTexts {
    // Both sets of texts are filled by the same calls, so their placeholders must agree in number,
    // order and kind.
    const char* header;
    const char* input;
    const char* inputCheck;
    const char* output;
    const char* outputCheck;
};

constexpr ReportTexts kMonospacedTexts = {"Ref.\tIrms\tIpeak\tDissipation\r\n",
                                          "    Input: %s @ %s", "   checksum:%g dEdt:%g",
                                          "   Output: %s @%c%s", "    dt:%g"};
constexpr ReportTexts kProportionalTexts = {
    "Ref.\t      Irms\t    Ipeak\t Dissipation\r\n", "         Input: %s @ %s",
    "       checksum:%g  dEdt:%g", "      Output: %s @%c%s", "         dt:%g"};

// Powers count as positive when absorbed, except inputPower, which is what the supplies deliver.
// Powers add up over several supplies or loads, while each voltage is that of the last annotated
// one met.
struct PowerBalance {
    double storedEnergy = 0;
    double dissipation = 0;
    double inputPower = 0;
    double outputPower = 0;
    double inputVoltage = 0;
    double outputVoltage = 0;
};

bool InstancePinsShorted(const SymbolInstance& instance) {
    // With no nets at all this is true and front is not called. Pins that are all unconnected have
    // equal, empty names and so count as shorted too.
    return std::ranges::all_of(instance.pinNets, [&](const std::string& net) {
        return EqualsNoCase(net, instance.pinNets.front());
    });
}

/// The mean voltage of a source's or load's first pin against its second.
double VoltageAcross(const SymbolInstance& instance) {
    const std::vector<PinStatistics>& pins = instance.runPinData;
    // The first entry is read unchecked, so callers must make sure that there is pin data, as
    // Account does.
    return pins[0].voltage.mean - (pins.size() > 1 ? pins[1].voltage.mean : 0);
}

/// True when the first current source draws from ground.
bool IsOutputNegative(const Sheet& sheet, const ProfileSettings& settings) {
    const auto load = std::ranges::find(sheet.instances, 'I', InstanceDeviceLetter);
    // Only the first current source is looked at, and its second pin must be connected. A sheet
    // whose sole load is the resistor Rload therefore shows no minus sign.
    if (load == sheet.instances.end() || load->PinNet(1).empty()) return false;
    ProjectEnvironment project;
    project.groundNames = ReadDorvaneProjectOptions(settings).groundNames;
    return IsGroundName(load->PinNet(0), project);
}

std::string AlignReportNumber(double value, std::string_view unit, char suffix,
                              const ProfileSettings& settings) {
    constexpr int kWidth = 6;
    const std::string text =
        FormatValueWithSuffix(value, unit, settings.NumberNotation(), suffix, 0);
    return settings.drafting.sansSerifFont ? AlignNumberTextWide(kWidth, text)
                                           : AlignNumberText(kWidth, text);
}

std::string ComponentLine(const SymbolInstance& instance, char letter,
                          const ProfileSettings& settings) {
    std::span<const PinStatistics> pins = instance.runPinData;
    if (letter == 'M' && !pins.empty())
        pins = pins.first(1);  // The drain: gate spikes don't count.
    double rms = 0;
    double peak = 0;
    for (const PinStatistics& pin : pins) {
        rms = std::max(rms, pin.current.rms);
        // Magnitudes are compared, so a pin that swings between -3 A and 2 A has a peak of 3 A.
        // Without pin data both figures stay 0.
        peak = std::max({peak, std::abs(pin.current.lowest), std::abs(pin.current.highest)});
    }
    const char micro = settings.netlist.noGreekMus ? 'u' : kMicroSign;
    // Small resistor losses would nearly vanish in milliwatts: 0.00002 W is 20 in micro-units but
    // only 0.02 in milli-units.
    const char powerSuffix = letter == 'R' && instance.averagePower < 1e-3 ? micro : 'm';
    return fmt::sprintf("%s\t%s\t%s\t%s\r\n", InstanceName(instance),
                        AlignReportNumber(rms, "A", 'm', settings),
                        AlignReportNumber(peak, "A", 'm', settings),
                        AlignReportNumber(instance.averagePower, "W", powerSuffix, settings));
}

/// Adds the component to the balance; true when it is neither the supply nor the load.
bool Account(const SymbolInstance& instance, char letter, PowerBalance& balance) {
    const bool isAnnotated = !instance.runPinData.empty();
    // A load leaves the function before its stored energy is added, so the energy sum covers the
    // supplies and the other components only.
    if (letter == 'I' || (letter == 'R' && EqualsNoCase(InstanceName(instance), "Rload"))) {
        if (isAnnotated) {
            balance.outputVoltage = VoltageAcross(instance);
            balance.outputPower += instance.averagePower;
        }
        return false;
    }
    balance.storedEnergy += instance.storedEnergy;
    if (letter != 'V') {
        balance.dissipation += instance.averagePower;
        return true;
    }
    if (isAnnotated) {
        balance.inputVoltage = VoltageAcross(instance);
        // A supply that delivers 10 W has an average power of -10 W; subtracting it adds 10 W to
        // the input.
        balance.inputPower -= instance.averagePower;
    }
    return false;
}

ReportLines SummaryLines(const Sheet& sheet, const PowerBalance& balance,
                         const ProfileSettings& settings) {
    const ReportTexts& texts =
        settings.drafting.sansSerifFont ? kProportionalTexts : kMonospacedTexts;
    const auto format = [&](double value, std::string_view unit) {
        constexpr int kThreeDigits = -3;
        return FormatValueWithSuffix(value, unit, settings.NumberNotation(), kAutomaticSuffix,
                                     kThreeDigits);
    };
    // The input line shows this sum, not the supplies' own figure, which is used for the checksum
    // alone. With 1 W dissipated and 9 W put out, the input reads 10 W and the efficiency 90.0%.
    // The caller has ruled out a sum of zero.
    const double consumed = balance.dissipation + balance.outputPower;
    std::string input =
        fmt::sprintf(texts.input, format(consumed, "W"), format(balance.inputVoltage, "V"));
    std::string output = fmt::sprintf(texts.output, format(balance.outputPower, "W"),
                                      IsOutputNegative(sheet, settings) ? '-' : ' ',
                                      format(balance.outputVoltage, "V"));
    if (settings.hacks.showCheckSum) {
        // Energy stored over the interval becomes a mean power: 2 mJ in 10 ms is 0.2 W. If the
        // supplies gave 10.2 W and 10 W was consumed, the checksum comes to 0.
        const double storing = balance.storedEnergy / sheet.measurementInterval;
        input += fmt::sprintf(texts.inputCheck, balance.inputPower - storing - consumed, storing);
        output += fmt::sprintf(texts.outputCheck, sheet.measurementInterval);
    }
    return {fmt::sprintf("Efficiency: %.1f%%\r\n", 100 * balance.outputPower / consumed),
            "\r\n",
            input + "\r\n",
            output + "\r\n",
            "\r\n",
            texts.header};
}

}  // namespace

bool AnnotateInstancesFromRun(Sheet& sheet, const PowerTable& table) {
    const PowerTableEntry nothing;
    sheet.measurementInterval = table.interval;
    bool isComplete = table.interval > 0;
    for (SymbolInstance& instance : sheet.instances) {
        if (!IsCircuitElement(instance)) continue;
        const std::string name = SpiceElementName(instance, InstanceDeviceLetter(instance));
        const PowerTableEntry* found = table.FindPowerEntry(ResultFormOfCall(name));
        if (!found && !InstancePinsShorted(instance)) isComplete = false;
        // An element that the table lacks is given empty figures, so nothing from an earlier run
        // remains on it.
        const PowerTableEntry& entry = found ? *found : nothing;
        instance.storedEnergy = entry.storedEnergy;
        instance.averagePower = entry.averagePower;
        instance.runPinData = entry.pins;
        instance.runNotes = entry.notes;
    }
    return isComplete;
}

ReportLines BuildEfficiencyReport(const Sheet& sheet, const ProfileSettings& settings) {
    PowerBalance balance;
    ReportLines components;
    for (const SymbolInstance& instance : sheet.instances) {
        const char letter = InstanceDeviceLetter(instance);
        // The letter must be tested first, because Account changes the balance as well as
        // answering. Supplies and loads are counted there but get no line of their own.
        if (kReportedLetters.find(letter) != kNotFound && Account(instance, letter, balance)) {
            components.push_back(ComponentLine(instance, letter, settings));
        }
    }
    // Both amounts are divisors in the summary, so it must not be reached when either is zero.
    if (sheet.measurementInterval <= 0 || balance.dissipation + balance.outputPower == 0) return {};

    // Only the component lines are sorted. The summary ends with the column heading, so they have
    // to be appended after it.
    SortArray(components, CompareNatural);
    ReportLines lines = SummaryLines(sheet, balance, settings);
    lines.insert(lines.end(), components.begin(), components.end());
    return lines;
}

}  // namespace vorna
