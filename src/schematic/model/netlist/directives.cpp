/*
 * Splits directive texts into lines, classifies the lines and edits them in place. LinesOfText and
 * DirectiveLines give each line as a position and a view; the collectors filter that list through
 * a classifier, and the two editing functions take a position back to change the sheet. The views
 * point into the sheet's own strings, so they must not be used once ReplaceDirectiveAt has changed
 * that text. Positions survive CommentOutDirectiveAt, which keeps the length.
 */
#include "schematic/model/netlist/directives.h"

#include <algorithm>

#include "base/line_kinds.h"
#include "base/text.h"

namespace vorna {
namespace {

// Serves both as a set of characters to search for and, in ReplaceDirectiveAt, as the literal line
// end to insert.
constexpr std::string_view kLineEnds = "\r\n";

constexpr std::pair<std::string_view, DirectiveAnalysis> kAnalysisWords[] = {
    {"ac", DirectiveAnalysis::Ac},       {"dc", DirectiveAnalysis::Dc},
    {"noise", DirectiveAnalysis::Noise}, {"op", DirectiveAnalysis::Op},
    {"tran", DirectiveAnalysis::Tran},   {"tf", DirectiveAnalysis::Tf},
};

// Matched as prefixes, so ".par" also covers ".param" and ".inc" covers ".include".
constexpr std::string_view kLocalDotCards[] = {".func", ".par", ".glo",   ".ic",
                                               ".inc",  ".lib", ".model", ".node"};

/// The analysis named after a comma, or after one of `leaders` and an optional dot.
DirectiveAnalysis AnalysisAfter(std::string_view leaders, std::string_view line) {
    line = TrimLeadingBlanks(line);
    if (line.empty()) return DirectiveAnalysis::None;
    const char leader = line.front();
    line.remove_prefix(1);
    // A comma must be followed directly by the word, while the other leaders allow one dot more:
    // "..ac" loses both dots and leaves "ac".
    if (leader != ',') {
        if (leaders.find(leader) == kNotFound) return DirectiveAnalysis::None;
        if (line.starts_with('.')) line.remove_prefix(1);
    }
    const std::string_view word = NextWordToSemicolon(line);
    for (const auto& [name, analysis] : kAnalysisWords) {
        if (EqualsNoCase(word, name)) return analysis;
    }
    return DirectiveAnalysis::None;
}

std::string_view LineAt(std::string_view text, std::size_t offset) {
    // Without a further line end the count becomes huge and substr cuts it to the rest of the
    // text. The offset must not exceed the text's length, or substr throws.
    return text.substr(offset, text.find_first_of(kLineEnds, offset) - offset);
}

std::vector<DirectiveLine> AnalysisLines(const Sheet& sheet,
                                         DirectiveAnalysis (*classify)(std::string_view)) {
    std::vector<DirectiveLine> lines = DirectiveLines(sheet);
    std::erase_if(lines, [&](const DirectiveLine& line) {
        return classify(line.text) == DirectiveAnalysis::None;
    });
    return lines;
}

std::string* DirectiveTextAt(Sheet& sheet, DirectivePosition position) {
    if (position.text >= sheet.texts.size()) return nullptr;
    SchematicText& text = sheet.texts[position.text];
    // An offset equal to the length passes, so callers that write a character there must test for
    // it themselves.
    return text.isDirective && position.offset <= text.text.size() ? &text.text : nullptr;
}

}  // namespace

DirectiveAnalysis DirectiveAnalysisKind(std::string_view line) {
    return AnalysisAfter(".", line);
}

DirectiveAnalysis CommentedAnalysisKind(std::string_view line) {
    return AnalysisAfter("*.;", line);
}

bool IsOpDirective(std::string_view line) {
    return DirectiveAnalysisKind(line) == DirectiveAnalysis::Op;
}

bool IsSubcircuitLocalDirective(std::string_view line) {
    if (line.empty()) return false;
    line = TrimLeadingBlanks(line);
    // Lines without a dot count as elements unless they start with a comma, an asterisk or a
    // semicolon. A line of blanks alone also ends up here and counts as local.
    if (!line.starts_with('.')) return line.find_first_of(",*;") != 0;
    return std::ranges::any_of(kLocalDotCards,
                               [&](std::string_view card) { return HasPrefixNoCase(card, line); });
}

std::size_t SkipToNextLine(std::string_view text, std::size_t offset) {
    const std::size_t end = text.find_first_of(kLineEnds, offset);
    // A run of line ends is skipped as one: in "ab\r\n\r\ncd", offset 0 leads to 6. If no line end
    // follows, both searches give the largest value and min turns it into the length.
    return std::min(text.find_first_not_of(kLineEnds, end), text.size());
}

std::vector<DirectiveLine> LinesOfText(const Sheet& sheet, std::size_t text) {
    std::vector<DirectiveLine> lines;
    const std::string_view whole = sheet.texts[text].text;
    for (std::size_t offset = 0; offset < whole.size(); offset = SkipToNextLine(whole, offset)) {
        const std::string_view line = LineAt(whole, offset);
        // Only a text that begins with a line end gives an empty line here, since SkipToNextLine
        // passes over the later ones.
        if (!line.empty()) lines.push_back({{text, offset}, line});
    }
    return lines;
}

std::vector<DirectiveLine> DirectiveLines(const Sheet& sheet) {
    std::vector<DirectiveLine> lines;
    for (std::size_t text = 0; text < sheet.texts.size(); ++text) {
        if (!sheet.texts[text].isDirective) continue;
        std::ranges::copy(LinesOfText(sheet, text), std::back_inserter(lines));
    }
    return lines;
}

std::vector<DirectiveLine> CollectAnalysisDirectives(const Sheet& sheet) {
    return AnalysisLines(sheet, CommentedAnalysisKind);
}

std::vector<DirectiveLine> CollectRunAnalyses(const Sheet& sheet) {
    std::vector<DirectiveLine> lines = AnalysisLines(sheet, DirectiveAnalysisKind);
    const auto isOp = [](const DirectiveLine& line) { return IsOpDirective(line.text); };
    // all_of is true for an empty list, so the emptiness test must come first to keep front()
    // valid.
    if (!lines.empty() && std::ranges::all_of(lines, isOp)) return {lines.front()};
    std::erase_if(lines, isOp);
    return lines;
}

void ReplaceDirectiveAt(Sheet& sheet, DirectivePosition position, std::string_view line) {
    std::string* text = DirectiveTextAt(sheet, position);
    if (!text) return;
    // Copied before the text is overwritten. Blank lines after the replaced one are lost, and "+"
    // lines that followed it now continue the new line.
    const std::string rest = text->substr(SkipToNextLine(*text, position.offset));
    *text = text->substr(0, position.offset).append(line);
    if (!rest.empty()) text->append(kLineEnds).append(rest);
}

void CommentOutDirectiveAt(Sheet& sheet, DirectivePosition position) {
    std::string* text = DirectiveTextAt(sheet, position);
    // At the very end of the text there is no character to overwrite.
    if (!text || position.offset == text->size()) return;
    std::size_t offset = position.offset;
    // Turns ".tran 1m\r\n+ 2m" into ";tran 1m\r\n; 2m". CommentedAnalysisKind still recognises the
    // first line, and the length is unchanged, so other collected positions can be used
    // afterwards.
    do {
        (*text)[offset] = ';';
        offset = SkipToNextLine(*text, offset);
    } while (IsContinuationLine(LineAt(*text, offset)));
}

}  // namespace vorna
