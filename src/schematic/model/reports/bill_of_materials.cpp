/*
 * Turns each instance of a sheet into at most one line of reference, maker, part number and
 * description, then orders the lines and puts a heading on top. The device letter decides the
 * form: semiconductors and integrated circuits are listed by their value, while passives get a
 * description built from their value and ratings. An instance that is neither yields no line, so
 * sources, for example, drop out.
 */
#include <fmt/format.h>

#include "base/keywords.h"
#include "base/natural_order.h"
#include "base/number_format.h"
#include "base/number_parse.h"
#include "base/sort.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/reports/reports.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

// For these letters the value of the instance serves as the part number, and the text here is the
// whole description.
constexpr std::pair<char, std::string_view> kPartsNamedByValue[] = {
    {'D', "diode"},
    {'J', "JFET"},
    {'M', "MOSFET"},
    {'Q', "bipolar transistor"},
    {'X', "integrated circuit"},
    {'Z', "GasFET"},
};

/// The catalogue data of one component.
struct Catalogue {
    std::string value;
    std::string line;
    Notation notation;

    std::string Quoted(std::string_view name) const {
        // An absent attribute and an empty one both give two dashes, so the column is never left
        // empty.
        const std::string_view text = GetQuotedAttribute(line, name).value_or("");
        return std::string(text.empty() ? "--" : text);
    }

    std::string Value(std::string_view unit) const {
        return FormatValueWithSuffix(ParseValueWithSuffix(value, notation), unit, notation);
    }

    /// ", 25V", or nothing when the rating is absent or zero.
    std::string NumericRating(std::string_view name, std::string_view unit) const {
        const double rating =
            ParseValueWithSuffix(GetAttributeWord(line, name).value_or(""), notation);
        return rating == 0 ? "" : ", " + FormatValueWithSuffix(rating, unit, notation);
    }

    /// The rating as typed, with the unit added unless it is there.
    std::string TypedRating(std::string_view name, std::string_view unit) const {
        const std::string_view rating = GetAttributeToken(line, name);
        if (rating.empty()) return {};
        // A tolerance typed as 5 becomes ", 5%", while 5% stays as it is. Case is ignored, so a
        // power of 0.25w gets no second W.
        return fmt::format(", {}{}", rating, ContainsNoCase(rating, unit) ? "" : unit);
    }
};

/// Empty for a component that is no capacitor, inductor or resistor.
std::string DescribePassive(char letter, const Catalogue& part) {
    switch (letter) {
        case 'C': return "capacitor, " + part.Value("F") + part.NumericRating("V", "V");
        case 'L': return "inductor, " + part.Value("H") + part.NumericRating("Ipk", "A pk");
        case 'R':
            return "resistor, " + part.Value("") + part.TypedRating("tol", "%") +
                   part.TypedRating("pwr", "W");
        default: return {};
    }
}

std::optional<std::string> BillLine(const SymbolInstance& instance,
                                    const ProfileSettings& settings) {
    const char letter = InstanceDeviceLetter(instance);
    const Catalogue part{InstanceValue(instance, settings), InstanceSpiceLine(instance, settings),
                         settings.NumberNotation()};
    const auto line = [&](std::string_view number, std::string_view description) {
        return fmt::format("{}\t{}\t{}\t{}\r\n", InstanceName(instance),
                           letter == 'X' ? "Ambrelune" : part.Quoted("mfg"), number, description);
    };
    for (const auto& [partLetter, description] : kPartsNamedByValue) {
        if (partLetter == letter) return line(part.value, description);
    }
    const std::string description = DescribePassive(letter, part);
    if (description.empty()) return std::nullopt;
    // Passives take their part number from the pn attribute, since their value already stands in
    // the description.
    return line(part.Quoted("pn"), description);
}

}  // namespace

ReportLines BuildBillOfMaterials(const Sheet& sheet, const ProfileSettings& settings) {
    constexpr std::size_t kFewestSorted = 3;
    ReportLines lines;
    for (const SymbolInstance& instance : sheet.instances) {
        if (auto line = BillLine(instance, settings)) lines.push_back(std::move(*line));
    }
    // Natural order puts R2 before R10. One or two lines stay in sheet order.
    if (lines.size() >= kFewestSorted) SortArray(lines, CompareNatural);
    // The heading goes in after the sorting, which would otherwise treat it as a part. A list
    // without parts stays empty and gets no heading.
    if (!lines.empty()) lines.insert(lines.begin(), "Ref.\tMfg.\tPart No.\tDescription\r\n");
    return lines;
}

}  // namespace vorna
