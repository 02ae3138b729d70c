/*
 * Collects the parameter values of each run from a log and looks them up or formats them.
 * ReadStepTable passes the matching lines to AddStepLine in the order of the log, and that order
 * numbers the runs from 0. The values of all runs lie end to end in one vector, with as many per
 * run as there are names.
 */
#include "waveform/data/step_table.h"

#include <fmt/printf.h>

#include <algorithm>
#include <fstream>

#include "base/number_format.h"
#include "base/number_parse.h"
#include "base/text.h"

namespace vorna {
namespace {

constexpr std::size_t kMostParameters = 6;

// `name` points into the parsed line, so it must be copied before that text goes away.
struct Assignment {
    std::string_view name;
    double value = 0;
};

/// The name is all up to the "=", the value all from there to the next blank.
Assignment TakeAssignment(std::string_view& line) {
    // From "r=1000 temp=27" this takes r and 1000 and leaves " temp=27", whose leading blank is
    // trimmed in the next call. Without a "=" the name is all that remains, and the std::min below
    // keeps the cut within the line.
    const std::string_view name = line.substr(0, line.find('='));
    line.remove_prefix(std::min(name.size() + 1, line.size()));
    const std::string_view value(line.begin(), std::ranges::find_if(line, IsBlank));
    line.remove_prefix(value.size());
    return {TrimBlanks(name), LeadingDouble(value)};
}

std::vector<std::string> NamesOf(std::string_view line) {
    // Calls past the end of the line give empty names, which are dropped from the back. An empty
    // name further forward keeps its place, so that values still match by position.
    std::vector<std::string> names(kMostParameters);
    for (std::string& name : names) name = TakeAssignment(line).name;
    while (!names.empty() && names.back().empty()) names.pop_back();
    return names;
}

}  // namespace

void StepTable::AddStepLine(std::string_view line) {
    if (names_.empty()) names_ = NamesOf(line);
    // Takes one value per name even from a shorter line, so the vector stays a whole number of
    // runs. While there are no names, nothing is added.
    for (std::size_t i = 0; i < names_.size(); ++i) values_.push_back(TakeAssignment(line).value);
}

std::optional<double> StepTable::FindValue(std::size_t run, std::string_view name) const {
    for (std::size_t i = 0; i < names_.size() && run < RunCount(); ++i) {
        if (EqualsNoCase(names_[i], name)) return Value(run, i);
    }
    return std::nullopt;
}

std::string StepTable::FormatStepRow(std::size_t run, Notation notation) const {
    if (run >= RunCount()) return {};
    std::string text;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const std::string& name = names_[i];
        if (name.empty()) continue;
        if (i != 0) text += ' ';
        text += ToUpper(name[0]) + name.substr(1) + '=';
        text += FormatValueWithSuffix(Value(run, i), " ", notation);
    }
    return text + fmt::sprintf("  (Run: %d/%d)", run + 1, RunCount());
}

StepTable ReadStepTable(const std::filesystem::path& logPath) {
    constexpr std::string_view kPrefix = ".step ";
    StepTable table;
    // If the log does not open, the first getline fails and the table stays empty.
    std::ifstream log(logPath);
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with(kPrefix)) table.AddStepLine(line.substr(kPrefix.size()));
    }
    return table;
}

}  // namespace vorna
