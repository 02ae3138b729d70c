/*
 * Converts between a command line and the fields of its analysis page, in both directions. Parsing
 * joins the directive's lines, drops the directive word and hands the rest to the page's parser;
 * composing writes the word and then the page's arguments. Both work on the current page and leave
 * the other pages' fields and commands alone. The parsers accept more spellings than the composers
 * write, so composing after parsing may reword a command.
 */
#include "symbol/analysis/sim_command.h"

#include <fmt/printf.h>

#include "base/keywords.h"
#include "schematic/model/netlist/directives.h"
#include "symbol/analysis/command_tokens.h"

namespace vorna {
namespace {

// Ties a page to its analysis kind and its directive word. `DirectiveWord` uses the page's number
// as the index into the table, so a new page needs its row at the same position.
struct PageDirective {
    AnalysisPage page;
    DirectiveAnalysis analysis;
    std::string_view word;
};

/// In the order of `AnalysisPage`.
constexpr PageDirective kPageDirectives[] = {
    {AnalysisPage::Transient, DirectiveAnalysis::Tran, "tran"},
    {AnalysisPage::Ac, DirectiveAnalysis::Ac, "ac"},
    {AnalysisPage::Dc, DirectiveAnalysis::Dc, "dc"},
    {AnalysisPage::Noise, DirectiveAnalysis::Noise, "noise"},
    {AnalysisPage::Transfer, DirectiveAnalysis::Tf, "tf"},
    {AnalysisPage::OperatingPoint, DirectiveAnalysis::Op, "op"},
};

std::string_view DirectiveWord(AnalysisPage page) {
    return kPageDirectives[static_cast<std::size_t>(page)].word;
}

// One letter is enough, so that a half-typed word such as ".tr" counts. "tran" and "tf" share
// theirs, so this can't tell those two pages apart.
bool HasDirectiveLetter(std::string_view command, AnalysisPage page) {
    return HasPrefixNoCase(DirectiveWord(page).substr(0, 1), DirectiveBody(command));
}

/// In the order in which they are written.
constexpr std::pair<std::string_view, bool TransientFields::*> kTransientOptions[] = {
    {"steady", &TransientFields::steady}, {"startup", &TransientFields::startup},
    {"step", &TransientFields::step},     {"nodiscard", &TransientFields::noDiscard},
    {"uic", &TransientFields::uic},
};

// Both in the order of their sweep's `Type`.
constexpr std::string_view kFrequencySweepWords[] = {"oct", "dec", "lin", "list"};
constexpr std::string_view kDcSweepWords[] = {"lin", "oct", "dec", "list"};

// The index of the matching word becomes the enum value, which is why the table must keep the
// order of `Type`.
std::optional<DcSweepSource::Type> DcSweepType(std::string_view word) {
    for (std::size_t index = 0; index < std::size(kDcSweepWords); ++index) {
        if (EqualsNoCase(word, kDcSweepWords[index])) return DcSweepSource::Type(index);
    }
    return std::nullopt;
}

bool IsSweepKeyword(std::string_view word) {
    return DcSweepType(word).has_value();
}

// Gets the cursor by value, so the caller's stays where it is.
std::string_view PeekToken(std::string_view cursor) {
    return NextCommandToken(cursor);
}

/// Takes the next token only when it starts like a number.
std::string_view NextNumber(std::string_view& cursor) {
    return StartsLikeNumber(PeekToken(cursor)) ? NextCommandToken(cursor) : std::string_view();
}

// Parsing. Each function gets the command after its directive word.

void ParseTransient(std::string_view cursor, TransientFields& fields) {
    for (const auto& [word, option] : kTransientOptions) {
        // Options are searched for in the whole text, wherever they stand, and those not found are
        // cleared.
        fields.*option = FindKeywordToken(cursor, word) != kNotFound;
    }
    if (FindKeywordToken(cursor, "skipbp") != kNotFound) fields.uic = true;
    const std::string_view first = NextNumber(cursor);
    const std::string_view second = NextNumber(cursor);
    // A lone number is the stop time. With two or more, the first is dropped: "0 10m 2m 1u" gives
    // stop 10m, start 2m and maximum timestep 1u. `NextNumber` doesn't move past a word, so in
    // "10m startup" the later times stay empty.
    fields.stopTime = second.empty() ? first : second;
    fields.startTime = NextNumber(cursor);
    fields.maxTimestep = NextNumber(cursor);
}

void ParseFrequencySweep(std::string_view cursor, FrequencySweepFields& sweep) {
    using enum FrequencySweepFields::Type;
    const std::string word = ToLower(NextCommandToken(cursor));
    // "list" must be tested before the first letters, or it would be read as linear. The rest of
    // the line is kept as one text, and points, start and stop keep their former values.
    if (word == "list") {
        sweep.type = List;
        sweep.listValues = TrimLeadingBlanks(cursor);
        return;
    }
    // One letter decides, and any other word, even an empty one, means octaves.
    sweep.type = word.starts_with('d') ? Decade : word.starts_with('l') ? Linear : Octave;
    sweep.points = NextCommandToken(cursor);
    sweep.start = NextCommandToken(cursor);
    sweep.stop = NextCommandToken(cursor);
}

/// The keyword stands before the name, or between the name and the numbers.
DcSweepSource ParseDcSource(std::string_view& cursor) {
    DcSweepSource source;
    if (const auto type = DcSweepType(PeekToken(cursor))) {
        NextCommandToken(cursor);
        source.type = *type;
    }
    // A list has its keyword after the name, so a leading "list" leaves the source without a name,
    // and `ParseDc` stops there.
    if (source.type != DcSweepSource::Type::List) source.name = NextCommandToken(cursor);
    if (source.name.empty()) return source;

    std::string_view afterKeyword = cursor;
    const auto type = DcSweepType(NextCommandToken(afterKeyword));
    // A keyword after the name belongs to this source only if a number follows; in "V1 dec V2 1 10
    // 5" it is left for V2. "list" is taken even without values.
    if (type == DcSweepSource::Type::List || (type && StartsLikeNumber(PeekToken(afterKeyword)))) {
        cursor = afterKeyword;
        source.type = *type;
    }
    if (source.type == DcSweepSource::Type::List) {
        // Stops at the first token that isn't a number, which is where the next source begins.
        for (auto value = NextNumber(cursor); !value.empty(); value = NextNumber(cursor)) {
            source.listValues.append(source.listValues.empty() ? "" : " ").append(value);
        }
    } else {
        source.start = NextNumber(cursor);
        source.stop = NextNumber(cursor);
        source.increment = NextNumber(cursor);
    }
    return source;
}

void ParseDc(std::string_view cursor, std::span<DcSweepSource> sources) {
    for (DcSweepSource& source : sources) {
        source = ParseDcSource(cursor);
        // Emptying the cursor makes the remaining sources parse to defaults, which clears what
        // they held before.
        if (source.name.empty()) cursor = {};
    }
}

void ParseNoise(std::string_view cursor, NoiseFields& fields) {
    // A sweep keyword in the place of the output or input means that it is missing. It is left
    // unread so that `ParseFrequencySweep` still finds its type.
    fields.output = IsSweepKeyword(PeekToken(cursor)) ? "" : NextOutputToken(cursor);
    fields.input = IsSweepKeyword(PeekToken(cursor)) ? "" : NextCommandToken(cursor);
    ParseFrequencySweep(cursor, fields.sweep);
}

void ParseTransfer(std::string_view cursor, TransferFields& fields) {
    fields.output = NextOutputToken(cursor);
    fields.source = NextCommandToken(cursor);
}

// Composing. Each function gives what follows the directive word.

bool IsBlankText(std::string_view text) {
    return TrimBlanks(text).empty();
}

// Also corrects the options in `fields`: steady rules out step, and nodiscard needs one of the
// two.
std::string ComposeTransient(TransientFields& fields) {
    if (fields.steady) fields.step = false;
    if (!fields.steady && !fields.step) fields.noDiscard = false;

    const auto orZero = [](const std::string& time) { return IsBlankText(time) ? "0" : time; };
    std::string text = ' ' + orZero(fields.stopTime);
    const bool hasTimestep = !IsBlankText(fields.maxTimestep);
    // Times are told apart by position, so a later one needs all before it. Stop 10m alone gives "
    // 10m"; with a timestep of 1u and no start it becomes " 0 10m 0 1u".
    if (hasTimestep || !IsBlankText(fields.startTime)) {
        text = " 0" + text + ' ' + orZero(fields.startTime);
    }
    if (hasTimestep) text += ' ' + fields.maxTimestep;
    for (const auto& [word, option] : kTransientOptions) {
        if (fields.*option) text.append(" ").append(word);
    }
    return text;
}

std::string ComposeFrequencySweep(const FrequencySweepFields& sweep) {
    if (sweep.type == FrequencySweepFields::Type::List) return " list " + sweep.listValues;
    return fmt::sprintf(" %s %s %s %s", kFrequencySweepWords[static_cast<int>(sweep.type)],
                        sweep.points, sweep.start, sweep.stop);
}

// Writes the forms that `ParseDcSource` reads back: " V1 0 5 0.1" for linear, " dec V1 1 10 5"
// with the keyword in front, and " V1 list 1 2" with it after the name. A source without a name
// writes nothing, whatever its other fields hold.
std::string ComposeDcSource(const DcSweepSource& source) {
    using enum DcSweepSource::Type;
    if (source.name.empty()) return {};
    if (source.type == List) {
        return ' ' + source.name + (source.listValues.empty() ? " list" : " list ") +
               source.listValues;
    }
    const std::string sweep =
        fmt::sprintf(" %s %s %s %s", source.name, source.start, source.stop, source.increment);
    if (source.type == Linear) return sweep;
    return fmt::sprintf(" %s%s", kDcSweepWords[static_cast<int>(source.type)], sweep);
}

std::string ComposeNoise(const NoiseFields& fields) {
    const FrequencySweepFields& sweep = fields.sweep;
    // The sweep type always has a value, so it alone is no sign that a sweep was entered. With
    // only the output filled in, no sweep keyword is written.
    const bool hasSweep = sweep.type == FrequencySweepFields::Type::List ||
                          (!IsBlankText(fields.output) && !IsBlankText(fields.input)) ||
                          !IsBlankText(sweep.points + sweep.start + sweep.stop);
    return ' ' + fields.output + ' ' + fields.input +
           (hasSweep ? ComposeFrequencySweep(sweep) : "");
}

std::string ComposeTransfer(const TransferFields& fields) {
    std::string output = fields.output;
    // `NextOutputToken` ends at a blank outside parentheses, so "V (out)" would come back as two
    // tokens. The field itself keeps its blanks.
    std::erase_if(output, IsBlank);
    return ' ' + output + ' ' + fields.source;
}

// Not const, because `ComposeTransient` may clear options.
std::string ComposeArguments(SimCommandFields& fields) {
    switch (fields.page) {
        case AnalysisPage::Transient: return ComposeTransient(fields.transient);
        case AnalysisPage::Ac: return ComposeFrequencySweep(fields.ac);
        case AnalysisPage::Dc:
            // Unnamed sources leave no gap: if only the first and third have names, parsing the
            // line again puts them in the first and second.
            return ComposeDcSource(fields.dc[0]) + ComposeDcSource(fields.dc[1]) +
                   ComposeDcSource(fields.dc[2]);
        case AnalysisPage::Noise: return ComposeNoise(fields.noise);
        case AnalysisPage::Transfer: return ComposeTransfer(fields.transfer);
        case AnalysisPage::OperatingPoint: break;
    }
    return {};
}

}  // namespace

std::optional<AnalysisPage> PageForFirstLetters(std::string_view command) {
    // Goes before the loop, where the "t" of the transient page would claim ".tf" too. A bare ".t"
    // gives the transient page.
    if (HasPrefixNoCase("tf", DirectiveBody(command))) return AnalysisPage::Transfer;
    for (const PageDirective& directive : kPageDirectives) {
        if (HasDirectiveLetter(command, directive.page)) return directive.page;
    }
    return std::nullopt;
}

std::optional<AnalysisPage> PageOfAnalysis(std::string_view command) {
    const DirectiveAnalysis analysis = DirectiveAnalysisKind(JoinDirectiveLines(command));
    for (const PageDirective& directive : kPageDirectives) {
        // `DirectiveAnalysis::None` has no row, so text that is no analysis gives no page.
        if (directive.analysis == analysis) return directive.page;
    }
    return std::nullopt;
}

void ParseSimCommand(SimCommandFields& fields) {
    const std::string line = JoinDirectiveLines(fields.Command());
    std::string_view cursor = line;
    // Text without the directive word is read as arguments from its start.
    if (HasDirectiveLetter(line, fields.page)) NextCommandToken(cursor);
    switch (fields.page) {
        case AnalysisPage::Transient: return ParseTransient(cursor, fields.transient);
        case AnalysisPage::Ac: return ParseFrequencySweep(cursor, fields.ac);
        case AnalysisPage::Dc: return ParseDc(cursor, fields.dc);
        case AnalysisPage::Noise: return ParseNoise(cursor, fields.noise);
        case AnalysisPage::Transfer: return ParseTransfer(cursor, fields.transfer);
        case AnalysisPage::OperatingPoint: return;
    }
}

void ComposeSimCommand(SimCommandFields& fields) {
    fields.Command() = '.' + std::string(DirectiveWord(fields.page)) + ComposeArguments(fields);
}

// On the transient page "10m" becomes ".tran 10m" and fills the stop time. A command that already
// has its letter is only trimmed, and its fields aren't parsed here.
void CompleteSimCommand(SimCommandFields& fields) {
    std::string& command = fields.Command();
    command = std::string(TrimBlanks(command));
    if (HasDirectiveLetter(command, fields.page)) return;
    // This page takes no arguments, so any other text is replaced by the plain directive.
    if (fields.page == AnalysisPage::OperatingPoint) return ComposeSimCommand(fields);
    command = fmt::sprintf(".%s %s", DirectiveWord(fields.page), command);
    ParseSimCommand(fields);
}

}  // namespace vorna
