/*
 * Turns the header texts of a demo circuit into numbers and those numbers into values for its
 * electronic load. ReadDemoHeader gathers the fields line by line through HeaderTextOfLine, and
 * RatingOfHeader extracts voltage and current from the output field. The load functions then find
 * the instance and format the value that an experiment gives it.
 */
#include "schematic/editor/demo/demo_circuit.h"

#include <fmt/printf.h>

#include "base/file.h"
#include "base/number_parse.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"

namespace vorna {

// "TEXT 0 0 Left 2 !#abc" gives "abc". The result points into `line`, so the text behind it must
// outlive it.
std::optional<std::string_view> HeaderTextOfLine(std::string_view line) {
    constexpr std::string_view kKeyword = "TEXT ";
    // The length is tested first, so that `line[4]` exists.
    if (line.size() < kKeyword.size() || !EqualsNoCase(line.substr(0, 4), "TEXT") ||
        line[4] != ' ') {
        return std::nullopt;
    }
    line.remove_prefix(kKeyword.size());
    // Position, justification and size come first.
    for (int field = 0; field < 4; ++field) {
        line = TrimLeadingBlanks(line);
        // A line that ends within the four fields holds no header.
        if (line.empty()) return std::nullopt;
        NextWord(line);
    }
    line = TrimLeadingBlanks(line);
    if (line.starts_with("!#")) return line.substr(2);
    if (line.starts_with('#')) return line.substr(1);
    return std::nullopt;
}

std::optional<DemoHeader> ReadDemoHeader(const std::filesystem::path& path) {
    std::string text;
    try {
        text = ReadFile(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
    DemoHeader header;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::string_view line = NextLine(rest);
        if (const std::optional<std::string_view> found = HeaderTextOfLine(line)) {
            DemoHeader fields;
            ParseHeaderDirective(*found, fields);
            for (auto field : {&DemoHeader::input, &DemoHeader::output, &DemoHeader::device,
                               &DemoHeader::description}) {
                // Only fields that this line sets are replaced: a later line with just an output
                // leaves an earlier input alone.
                if (fields.*field) header.*field = fields.*field;
            }
        }
    }
    return header;
}

DemoRating RatingOfHeader(const DemoHeader& header) {
    DemoRating rating;
    // Without an output field both numbers stay 0.
    if (!header.output) return rating;
    std::string_view output = *header.output;
    // "3.3V@2A" is cut at the last "@" into a current of 2 and a voltage of 3.3.
    if (const std::size_t at = output.rfind('@'); at != kNotFound) {
        rating.loadCurrent = ParseValueWithSuffix(output.substr(at + 1), {});
        output = output.substr(0, at);
    }
    rating.outputVoltage = ParseValueWithSuffix(output, {});
    return rating;
}

SymbolInstance* FindLoadInstance(Sheet& sheet) {
    for (SymbolInstance& instance : sheet.instances) {
        if (HasPrefixNoCase("Iload", InstanceName(instance))) return &instance;
    }
    return nullptr;
}

std::string DcLoadValue(double current) {
    // The limit lies just below 1 because %g rounds to six digits: 0.9999999 gives "1A", where the
    // other branch would give "1000mA".
    return current < 0.999 ? fmt::sprintf("%gmA", current * 1000) : fmt::sprintf("%gA", current);
}

std::string StepLoadValue(double current) {
    // A current of 2 gives "step(0.2 1.8 0.2)".
    return fmt::sprintf("step(%g %g %g)", 0.1 * current, 0.9 * current, 0.1 * current);
}

bool IsStepLoadValue(std::string_view value) {
    return ContainsNoCase(value, "step(");
}

}  // namespace vorna
