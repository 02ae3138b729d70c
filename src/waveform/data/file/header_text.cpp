/*
 * Converts between the text header of a waveform file and RawHeader. Reading goes line by line
 * through HeaderParser, which treats lines as `key: value` fields until the list of variables
 * begins, and then as variables until the closing line that names the data format. Writing
 * produces the same layout, so that a formatted header can be parsed again. The closing line alone
 * tells whether the data is text or binary; the flags line doesn't mention it.
 */
#include "waveform/data/file/header_text.h"

#include <fmt/format.h>

#include <charconv>

#include "base/number_parse.h"
#include "base/text.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

constexpr std::string_view kBinaryLine = "Binary:";
constexpr std::string_view kValuesLine = "Values:";
constexpr std::string_view kVariablesLine = "Variables:";

// Spells out `real` and `forward` as well, though ParseFlags skips them as it does any unknown
// word: there, the absence of `complex` and `reverse` says the same. A scale that is neither
// logarithmic nor linear adds no word.
std::string FormatFlags(const RawFlags& flags) {
    std::string text = flags.complex ? "complex" : "real";
    text += flags.reverse ? " reverse" : " forward";
    if (flags.scale == AbscissaScale::Logarithmic) text += " log";
    if (flags.scale == AbscissaScale::Linear) text += " linear";
    if (flags.stepped) text += " stepped";
    if (flags.doublePrecision) text += " double";
    if (flags.fastAccess) text += " fastaccess";
    return text;
}

RawFlags ParseFlags(std::string_view text) {
    RawFlags flags;
    for (const std::string_view word : SplitWords(text)) {
        flags.complex |= EqualsNoCase(word, "complex");
        flags.reverse |= EqualsNoCase(word, "reverse");
        flags.stepped |= EqualsNoCase(word, "stepped");
        flags.doublePrecision |= EqualsNoCase(word, "double");
        flags.fastAccess |= EqualsNoCase(word, "fastaccess");
        if (EqualsNoCase(word, "log")) flags.scale = AbscissaScale::Logarithmic;
        if (EqualsNoCase(word, "linear")) flags.scale = AbscissaScale::Linear;
    }
    return flags;
}

/// 0 for anything that is not a count.
std::size_t ParseCount(std::string_view text) {
    std::size_t count = 0;
    // On failure or overflow from_chars leaves the count at 0. It reads the leading digits and
    // ignores what follows, but does not skip blanks in front, so the value must come trimmed.
    std::from_chars(text.data(), text.data() + text.size(), count);
    return count;
}

std::vector<std::string> ParseWords(std::string_view text) {
    const std::vector<std::string_view> words = SplitWords(text);
    return {words.begin(), words.end()};
}

RawVariable ParseVariable(std::string_view line) {
    // Trimming drops the leading tab, so that `3`, `V(out)` and `voltage` become fields 0, 1 and
    // 2. The number in field 0 is not checked; a variable's position in the list is what counts.
    const std::vector<std::string_view> fields = Split(TrimBlanks(line), '\t');
    if (fields.size() < 3) throw WaveformError("The list of variables is damaged");
    return {std::string(fields[1]), std::string(fields[2])};
}

class HeaderParser {
public:
    ParsedHeader Parse(std::string_view text) {
        bool inVariables = false;
        for (const std::string_view line : SplitLines(text)) {
            // Tested first, as the closing line would otherwise be taken for a damaged variable.
            // It also has to follow the flags line, because parsing that one replaces all flags,
            // `ascii` included.
            if (IsLastHeaderLine(line)) {
                header_.flags.ascii = line.starts_with(kValuesLine);
            } else if (inVariables) {
                header_.variables.push_back(ParseVariable(line));
            } else if (line.starts_with(kVariablesLine)) {
                inVariables = true;
            } else if (const std::size_t colon = line.find(':'); colon != kNotFound) {
                // Splits at the first colon, so the value may contain more: `Date: 12:30` yields
                // the key `Date:` and the value `12:30`. Lines without a colon are skipped.
                ParseField(line.substr(0, colon + 1), TrimBlanks(line.substr(colon + 1)));
            }
        }
        // A missing count stays 0 and fails here too. A missing number of points raises no error
        // and is returned as 0.
        if (header_.variables.empty() || header_.variables.size() != variableCount_) {
            throw WaveformError(fmt::format("The header counts {} variables but lists {}",
                                            variableCount_, header_.variables.size()));
        }
        // Moves the header out, so a parser serves for one text only.
        return {std::move(header_), pointCount_};
    }

private:
    // Unknown keys are ignored. When a key is repeated the last one wins, except for
    // back-annotations, which add up.
    void ParseField(std::string_view key, std::string_view value) {
        if (key == kTitleKey) header_.title = value;
        if (key == "Date:") header_.date = value;
        if (key == "Plotname:") header_.plotName = value;
        if (key == kFlagsKey) header_.flags = ParseFlags(value);
        if (key == "No. Variables:") variableCount_ = ParseCount(value);
        if (key == kPointCountKey) pointCount_ = ParseCount(value);
        if (key == "Offset:") header_.offset = LeadingDouble(value);
        if (key == "Output:") header_.outputNodes = ParseWords(value);
        if (key == "Baudrate:") header_.baudRate = LeadingDouble(value);
        if (key == "Delay:") header_.eyeDelay = LeadingDouble(value);
        if (key == "Backannotation:") {
            // Has to come first, as it takes the instance off the value: `X1 a b` leaves `a b` for
            // the ports.
            const std::string instance(NextWord(value));
            header_.backannotations.push_back({instance, ParseWords(value)});
        }
    }

    RawHeader header_;
    std::size_t variableCount_ = 0;
    std::size_t pointCount_ = 0;
};

}  // namespace

std::string FormatHeader(const RawHeader& header, std::size_t pointCount) {
    std::string text = fmt::format("{} {}\nDate: {}\nPlotname: {}\n{} {}\nNo. Variables: {}\n",
                                   kTitleKey, header.title, header.date, header.plotName, kFlagsKey,
                                   FormatFlags(header.flags), header.variables.size());
    text += FormatPointCountLine(pointCount);
    // One digit before the point and 16 after it make 17, enough to read back exactly the same
    // double.
    text += fmt::format("Offset: {:25.16e}\n", header.offset);
    if (!header.outputNodes.empty()) text += "Output: " + Join(header.outputNodes, " ") + '\n';
    if (header.baudRate != 0) text += fmt::format("Baudrate: {}\n", header.baudRate);
    if (header.eyeDelay != 0) text += fmt::format("Delay: {}\n", header.eyeDelay);
    text += "Command: Ambrelune Corporation Wendril\n";
    for (const Backannotation& call : header.backannotations) {
        text += fmt::format("Backannotation: {} {}\n", call.instance, Join(call.ports, " "));
    }
    text.append(kVariablesLine) += '\n';
    // Numbers the variables from 0 in the order of the list.
    for (std::size_t index = 0; const RawVariable& variable : header.variables) {
        text += fmt::format("\t{}\t{}\t{}\n", index++, variable.name, variable.quantity);
    }
    text.append(header.flags.ascii ? kValuesLine : kBinaryLine) += '\n';
    return text;
}

std::string FormatPointCountLine(std::size_t pointCount) {
    // Pads the number to 12 places, so the line keeps its length up to 999,999,999,999 points. The
    // parser trims the padding before it reads the count.
    return fmt::format("{} {:12}\n", kPointCountKey, pointCount);
}

// Nothing but blanks may follow the keyword, so a field that merely begins with it doesn't end the
// header.
bool IsLastHeaderLine(std::string_view line) {
    line = TrimTrailingBlanks(line);
    return line == kBinaryLine || line == kValuesLine;
}

ParsedHeader ParseHeader(std::string_view text) {
    return HeaderParser().Parse(text);
}

}  // namespace vorna
