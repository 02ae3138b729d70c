/*
 * Ranks net names and finds or replaces the nets inside V(...) expressions. PreferNetName builds
 * on the three tests for port, ground and automatic names, whose order makes up the ranking.
 * RenameVoltageReferences relies on FindVoltageReferences returning views into the very text it
 * was given, in the order of the text.
 */
#include "schematic/model/nets/net_names.h"

#include <fmt/format.h>

#include "base/number_parse.h"
#include "base/text.h"
#include "schematic/model/library/project_environment.h"

namespace vorna {
namespace {

bool IsAllDigits(std::string_view name) {
    // An empty name passes too; PreferNetName has dealt with empty names before it asks.
    return std::ranges::all_of(name, IsDigit);
}

}  // namespace

// "0" is ground in every mode. "AGND" counts only under ContainingGnd, "gnd" also under Gnd.
bool IsGroundName(std::string_view name, const ProjectEnvironment& project) {
    switch (project.groundNames) {
        case GroundNames::Gnd: return name == "0" || EqualsNoCase(name, "GND");
        case GroundNames::ContainingGnd: return name == "0" || ContainsNoCase(name, "GND");
        case GroundNames::OnlyZero: break;
    }
    return name == "0";
}

bool IsAutoNetName(std::string_view name) {
    // The number is read and formatted again, so the spelling must survive the round trip: "N007"
    // does, while "N7" would become "N007" and fails.
    return name.size() > 1 && name == fmt::format("N{:03}", LeadingInteger(name.substr(1)));
}

bool IsPortName(const Sheet& sheet, std::string_view name) {
    return std::ranges::any_of(sheet.portBindings,
                               [&](const std::string& port) { return EqualsNoCase(port, name); });
}

bool PreferNetName(const Sheet& sheet, std::string_view current, std::string_view candidate,
                   const ProjectEnvironment& project) {
    // An empty candidate never replaces a name, and an empty current name always yields.
    if (current.empty() || candidate.empty()) return current.empty();
    const bool candidateIsPort = IsPortName(sheet, candidate);
    if (IsPortName(sheet, current) != candidateIsPort) return candidateIsPort;
    if (IsGroundName(candidate, project)) return true;
    if (IsGroundName(current, project)) return false;
    // Between two automatic names the candidate wins, as this test comes first.
    if (IsAutoNetName(current)) return true;
    if (IsAutoNetName(candidate)) return false;
    // With "5" in force, "OUT" is refused; with "OUT" in force, both "5" and "LATER" are accepted.
    return IsAllDigits(candidate) || !IsAllDigits(current);
}

std::vector<std::string_view> FindVoltageReferences(std::string_view text) {
    std::vector<std::string_view> nets;
    for (std::size_t v = FindNoCase(text, "V("); v != kNotFound;
         v = FindNoCase(text, "V(", v + 1)) {
        if (v > 0 && IsIdentStart(text[v - 1])) continue;  // The end of a name such as "inv".
        const std::size_t first = v + 2;
        // Moving v to the closing parenthesis makes the search go on behind it. In "V(a,b)" the
        // part from 2 to 5 is split into a and b; without a closing parenthesis the rest of the
        // text is taken.
        v = std::min(text.find(')', first), text.size());
        for (const std::string_view net : Split(text.substr(first, v - first), ',')) {
            if (!net.empty()) nets.push_back(net);
        }
    }
    return nets;
}

std::string RenameVoltageReferences(std::string_view text, std::span<const NetRename> renames) {
    if (renames.empty()) return std::string(text);
    std::string renamed;
    std::size_t copied = 0;
    for (const std::string_view net : FindVoltageReferences(text)) {
        const auto rename = std::ranges::find_if(
            renames, [&](const NetRename& candidate) { return EqualsNoCase(candidate.from, net); });
        if (rename == renames.end()) continue;
        // The view's address gives its offset in the text. Offsets only grow, so what lies between
        // two renamed nets is copied once.
        const std::size_t start = net.data() - text.data();
        renamed += text.substr(copied, start - copied);
        // With a renamed to GND, "V(a)-V(b)" becomes "V(0)-V(b)".
        renamed += EqualsNoCase(rename->to, "GND") ? "0" : rename->to;
        copied = start + net.size();
    }
    return renamed += text.substr(copied);
}

}  // namespace vorna
