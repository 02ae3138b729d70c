/*
 * Expands bus names into their conductors and finds out which nets of a sheet are buses. Expansion
 * takes a list apart member by member and gives up as soon as the total passes the limit.
 * MarkBusWires reads the nets of wires and pins, so these must be assigned first; it leaves
 * busLabels sorted and free of repeats, which the lookups after it depend on.
 */
#include "schematic/model/nets/bus_names.h"

#include <fmt/format.h>

#include <unordered_set>

#include "base/keywords.h"
#include "base/number_parse.h"
#include "base/text.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/model_host.h"

namespace vorna {
namespace {

using NameSet = std::unordered_set<std::string, HashNoCase, EqualNoCase>;

/// Takes the next member off the front of `rest`.
std::string_view NextBusMember(std::string_view& rest) {
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ',') {
        const std::size_t close = BracketGroupEnd(rest, end);
        // A bracket group is stepped over whole, so its commas do not split: "CLK,A[3:0]" gives
        // "CLK", then "A[3:0]". Where no group is found, the step is one character.
        end = (close == kNotFound ? end : close) + 1;
    }
    const std::string_view member = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return member;
}

/// Takes the next number of a range off the front of `rest`. One that is missing is 0.
std::int64_t NextRangeNumber(std::string_view& rest) {
    // Capping the value before the cast keeps it within 64 bits, and leaves room for the sums that
    // AppendConductors does with it.
    constexpr double kBeyondAnyBus = 1e15;
    const std::string_view piece = rest.substr(0, rest.find_first_of(kBusRangeSeparators));
    rest.remove_prefix(std::min(piece.size() + 1, rest.size()));
    // Cutting at the first other character rules out signs, fractions and exponents: "1.5" and
    // "1e9" both read as 1.
    const std::string_view digits = piece.substr(0, piece.find_first_not_of(" \t+0123456789"));
    return static_cast<std::int64_t>(std::min(LeadingDouble(digits), kBeyondAnyBus));
}

/// False when the conductors would make the list too long.
bool AppendConductors(std::string_view member, std::vector<std::string>& names) {
    std::size_t open = 0;
    while (open < member.size() && BracketGroupEnd(member, open) == kNotFound) ++open;
    // Without a bracket group the member stands for itself, even when empty: "A,,B" yields three
    // names, the middle one empty.
    if (open == member.size()) {
        names.emplace_back(member);
        return names.size() <= kMaxBusWidth;
    }
    const std::size_t close = BracketGroupEnd(member, open);
    std::string_view range = member.substr(open + 1, close - open - 1);
    const std::int64_t start = NextRangeNumber(range);
    const std::int64_t stop = NextRangeNumber(range);
    // A missing step reads as 0, which would divide by zero below.
    const std::int64_t step = std::max<std::int64_t>(NextRangeNumber(range), 1);
    // For D[7:0:2] this is 7 / 2 + 1 = 4, giving D[7], D[5], D[3] and D[1]. The count is checked
    // before the loop, so a huge range costs no memory.
    const std::int64_t count = std::abs(stop - start) / step + 1;
    if (names.size() + count > kMaxBusWidth) return false;

    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t number = stop < start ? start - i * step : start + i * step;
        std::string& name = names.emplace_back(
            fmt::format("{}{}{}", member.substr(0, open + 1), number, member.substr(close)));
        // Braces become square brackets, so both spellings end up as the same net name.
        std::ranges::replace(name, '{', '[');
        std::ranges::replace(name, '}', ']');
    }
    return true;
}

/// The names of the nets that are buses, with repeats and empty names among them.
std::vector<std::string_view> FindBusNets(const Sheet& sheet) {
    // The views point into the sheet's own strings, so its wires, pin nets and flags must stay
    // unchanged while the list is in use.
    std::vector<std::string_view> nets;
    std::unordered_set<Point> tapped;
    for (const BusTap& tap : sheet.busTaps) tapped.insert(tap.p1);
    for (const Wire& wire : sheet.wires) {
        if (tapped.contains(wire.p1) || tapped.contains(wire.p2)) nets.push_back(wire.net);
    }
    for (const SymbolInstance& instance : sheet.instances) {
        const char letter = InstanceDeviceLetter(instance);
        // Pins of instances with another device letter do not make a net a bus, whatever the pins
        // are called.
        if (letter != '\0' && letter != 'X') continue;
        for (std::size_t pin = 0; pin < InstancePinCount(instance); ++pin) {
            if (IsBusName(instance.symbol->pins[pin].name)) nets.push_back(instance.PinNet(pin));
        }
    }
    for (const NetFlag& flag : sheet.flags) {
        if (IsBusName(flag.name)) nets.push_back(flag.name);
    }
    return nets;
}

}  // namespace

std::optional<std::vector<std::string>> ExpandBusNames(std::string_view name) {
    std::vector<std::string> names;
    while (!name.empty()) {
        // An empty list gives no names at all, while ExpandBusMember turns an empty member into
        // one empty name.
        if (!AppendConductors(NextBusMember(name), names)) return std::nullopt;
    }
    return names;
}

std::optional<std::vector<std::string>> ExpandBusMember(std::string_view member) {
    std::vector<std::string> names;
    if (!AppendConductors(member, names)) return std::nullopt;
    return names;
}

void MarkBusWires(Sheet& sheet) {
    NameSet buses;
    sheet.busLabels.clear();
    for (const std::string_view net : FindBusNets(sheet)) {
        if (!net.empty() && buses.emplace(net).second) sheet.busLabels.emplace_back(net);
    }
    // IsBusLabel searches with the same comparison; another order here would make it miss labels.
    std::ranges::sort(sheet.busLabels, LessNoCase());
    // The match is by net name, so a tap on one wire marks all wires of that net. Empty names were
    // kept out above, so a wire without a net is not a bus.
    for (Wire& wire : sheet.wires) wire.isBus = buses.contains(wire.net);
}

bool IsBusLabel(const Sheet& sheet, std::string_view name) {
    return std::binary_search(sheet.busLabels.begin(), sheet.busLabels.end(), name, LessNoCase());
}

bool CheckBusLabels(const Sheet& sheet, ModelHost& host) {
    for (const NetFlag& flag : sheet.flags) {
        // A label DATA on a tapped wire is reported, whereas D[0:7] passes. The check ends at the
        // first report, so the user sees one message.
        if (IsBusName(flag.name) || !IsBusLabel(sheet, flag.name)) continue;
        host.ShowError("Netlist error",
                       fmt::format("A net label, {}, needs to be a BUS", flag.name));
        return false;
    }
    return true;
}

}  // namespace vorna
