/*
 * Takes the value text of a source apart by keyword and puts it together again in one fixed
 * spelling. The parsers each search the text for their own part, so the order of the parts hardly
 * matters and unknown words drop out silently. NeedsGenericSourceEditor finds such losses by
 * parsing, composing and comparing the words of both texts. A new spelling that composing changes
 * must therefore also be entered in ComposedSpelling, or sources using it count as not editable.
 */
#include "symbol/sources/source_spec.h"

#include <algorithm>
#include <set>

#include "base/keywords.h"

namespace vorna {
namespace {

struct SourceFunction {
    SourceFunctionKind kind;
    std::string_view name;
    std::string_view alias;
    std::size_t parameterCount;
};

/// Of several functions in one text, the first of this table is read.
constexpr SourceFunction kFunctions[] = {
    {SourceFunctionKind::Pulse, "PULSE", "", 8}, {SourceFunctionKind::Sine, "SINE", "SIN", 7},
    {SourceFunctionKind::Exp, "EXP", "", 6},     {SourceFunctionKind::Sffm, "SFFM", "", 5},
    {SourceFunctionKind::Pwl, "PWL", "", 8},     {SourceFunctionKind::Table, "TBL", "TABLE", 8},
};

// The keyword wins over a number without one.
std::string_view ParseDcValue(std::string_view text) {
    if (const auto value = GetKeywordValue("dc", text)) return *value;
    return ReadNumericToken(text).value_or("");
}

void ParseAcSpec(std::string_view text, SourceSpec& spec) {
    if (const std::size_t after = FindKeywordToken(text, "ac"); after != kNotFound) {
        text.remove_prefix(after);
        spec.acAmplitude = ReadSpecToken(text);
        // Reads the phase from a copy, so that the token stays in `text` for the two searches
        // below. From "AC 1 90" come amplitude 1 and phase 90.
        std::string_view phase = text;
        spec.acPhase = ReadNumericToken(phase).value_or("");
    }
    // The named forms override what was read by position. Once "ac" has been found, they are
    // looked for only behind its amplitude.
    if (const auto amplitude = GetKeywordValue("acmag", text)) spec.acAmplitude = *amplitude;
    if (const auto phase = GetKeywordValue("acphase", text)) spec.acPhase = *phase;
}

bool HasLoadKeyword(std::string_view text) {
    return FindKeywordToken(text, "load") != kNotFound;
}

void ReadSourceParams(std::string_view cursor, const SourceFunction& function, SourceSpec& spec) {
    for (std::size_t index = 0; index < function.parameterCount; ++index) {
        // A missing parameter stays empty, which keeps it distinct from a typed 0.
        spec.parameters[index] = ReadNumericToken(cursor).value_or("");
    }
    if (!TakesPoints(function.kind)) return;
    // The fixed slots hold the first four points; the tokens after them are read in pairs. A last
    // time without a partner gets an empty value.
    while (const auto time = ReadNumericToken(cursor)) {
        spec.extraPoints.push_back(
            {std::string(*time), std::string(ReadNumericToken(cursor).value_or(""))});
    }
}

void DetectSourceFunction(std::string_view text, SourceSpec& spec) {
    for (const SourceFunction& function : kFunctions) {
        std::size_t after = FindKeywordToken(text, function.name);
        // "SIN(0 1 1k)" is found here by its alias, and composing later writes it as SINE.
        if (after == kNotFound) after = FindKeywordToken(text, function.alias);
        if (after == kNotFound) continue;
        spec.kind = function.kind;
        return ReadSourceParams(text.substr(after), function, spec);
    }
}

// Puts a blank only between words. An empty word drops its prefix as well, so an empty resistance
// leaves no lone "Rser=".
void AppendWord(std::string& text, std::string_view word, std::string_view prefix = {}) {
    if (word.empty()) return;
    if (!text.empty()) text += ' ';
    text.append(prefix).append(word);
}

std::string ComposeFunction(const SourceSpec& spec) {
    // The kind must not be None: that has no entry in the table, and the result of the search is
    // used unchecked.
    const SourceFunction& function =
        *std::ranges::find(kFunctions, spec.kind, &SourceFunction::kind);
    // Drops empty parameters at the end only. With 0, 1, an empty one and 5 filled in, count ends
    // at 4 and the arguments become "0 1 0 5"; the 0 holds the place of the empty one.
    std::size_t count = function.parameterCount;
    while (count > 0 && spec.parameters[count - 1].empty()) --count;
    const bool hasExtraPoints = TakesPoints(spec.kind) && !spec.extraPoints.empty();
    // After half a point, all later times would be read as values.
    if (hasExtraPoints) count += count % 2;

    std::string arguments;
    for (const std::string& parameter : std::span(spec.parameters).first(count)) {
        AppendWord(arguments, parameter.empty() ? "0" : parameter);
    }
    if (hasExtraPoints) {
        for (const SourcePoint& point : spec.extraPoints) {
            AppendWord(arguments, point.time);
            AppendWord(arguments, point.value);
        }
    }
    return std::string(function.name) + '(' + arguments + ')';
}

/// The spelling that composing gives a token; empty for a keyword that it leaves out.
std::string_view ComposedSpelling(std::string_view token) {
    // These words vanish because composing writes their values bare: "dc 5" and "5" must count as
    // the same content.
    if (EqualsNoCase(token, "dc") || EqualsNoCase(token, "acphase")) return {};
    if (EqualsNoCase(token, "acmag")) return "AC";
    for (const SourceFunction& function : kFunctions) {
        if (EqualsNoCase(token, function.alias)) return function.name;
    }
    return token;
}

/// What a text says, apart from order, case and spelling.
std::multiset<std::string> Content(std::string_view text) {
    // Repeated words must count, as "0 0 1" and "0 1" say different things; a plain set would make
    // them equal.
    std::multiset<std::string> content;
    for (auto token = ReadSpecToken(text); !token.empty(); token = ReadSpecToken(text)) {
        const std::string_view spelling = ComposedSpelling(token);
        if (!spelling.empty()) content.insert(ToLower(spelling));
    }
    if (!text.empty()) content.emplace(text);  // All from an unclosed brace on.
    return content;
}

/// Some symbols give a new source its bare letter in place of a value.
std::string_view WithoutPlaceholder(std::string_view text, bool isVoltage) {
    std::string_view rest = text;
    // NextWord moves `rest` past the word before either result is chosen. The comparison heeds
    // case, so only the capital letter is taken off.
    return NextWord(rest) == (isVoltage ? "V" : "I") ? rest : text;
}

}  // namespace

SourceSpec ParseSourceSpec(std::string_view text, bool isVoltage) {
    // Cut first, so that no keyword is found inside a comment. Without a ';' the whole text stays.
    text = text.substr(0, text.find(';'));
    SourceSpec spec{.isVoltage = isVoltage};
    spec.dcValue = ParseDcValue(text);
    ParseAcSpec(text, spec);
    spec.seriesResistance = GetKeywordValue("Rser", text).value_or("");
    spec.parallelCapacitance = GetKeywordValue("Cpar", text).value_or("");
    DetectSourceFunction(text, spec);
    spec.isLoad = HasLoadKeyword(text);
    return spec;
}

SourceValueSpec ComposeSourceValue(const SourceSpec& spec) {
    SourceValueSpec texts;
    // A function displaces the DC value, which has no other place in the texts.
    texts.value = spec.kind == SourceFunctionKind::None ? spec.dcValue : ComposeFunction(spec);
    // A phase without an amplitude is not written.
    if (!spec.acAmplitude.empty()) {
        AppendWord(texts.value2, spec.acAmplitude, "AC ");
        AppendWord(texts.value2, spec.acPhase);
    }
    // Resistance and capacitance are written for voltage sources only, and "load" for current
    // sources only.
    if (spec.isVoltage) {
        AppendWord(texts.spiceLine, spec.seriesResistance, "Rser=");
        AppendWord(texts.spiceLine, spec.parallelCapacitance, "Cpar=");
    } else if (spec.isLoad && spec.kind != SourceFunctionKind::Table) {
        texts.spiceLine = "load";
    }
    return texts;
}

bool NeedsGenericSourceEditor(std::string_view text, bool isVoltage) {
    const SourceSpec spec = ParseSourceSpec(text, isVoltage);
    if (isVoltage && spec.kind == SourceFunctionKind::Table) return true;
    const SourceValueSpec kept = ComposeSourceValue(spec);
    // Compares with the full text, comment included. "5 SINE(0 1)" composes to "SINE(0 1)"; the
    // lost 5 makes the contents differ and the answer true.
    return Content(WithoutPlaceholder(text, isVoltage)) !=
           Content(kept.value + ' ' + kept.value2 + ' ' + kept.spiceLine);
}

}  // namespace vorna
