/*
 * Copies a sheet's directive lines into the draft and drops or keeps them card by card. The three
 * Write functions differ in the test they hand to CardWriter, which applies it to each card and
 * lets "+" lines follow the last answer, so lines must be offered in sheet order. For a top sheet
 * the test is TopLineFilter, which weighs the role against the analyses from CollectRunAnalyses
 * and remembers whether a spare ".op" has gone out. For a block it is membership of a closed
 * definition or IsSubcircuitLocalDirective; for a single card it is the position.
 */
#include "schematic/model/netlist/directive_writer.h"

#include <algorithm>
#include <utility>

#include "base/line_kinds.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/files/escapes.h"
#include "schematic/model/netlist/elements/element_lines.h"

namespace vorna {
namespace {

/// Writes the lines that are wanted, and lets continuation lines share the fate of their card.
class CardWriter {
public:
    explicit CardWriter(NetlistDraft& draft) : draft_(draft) {}

    template <class Predicate>
    void Offer(const DirectiveLine& line, Predicate isWanted) {
        const bool wanted = IsContinuationLine(line.text) ? cardWanted_ : isWanted(line);
        // A comment or blank line between a card and its "+" lines gets its own answer but leaves
        // the card's in place, so the continuation still follows its card.
        if (!IsCommentLine(line.text) && !TrimBlanks(line.text).empty()) cardWanted_ = wanted;
        if (wanted) draft_.WriteLine(line.text);
    }

private:
    NetlistDraft& draft_;
    // Starts true, so a "+" line offered before any card is written.
    bool cardWanted_ = true;
};

/// Decides on the directive lines of the top sheet, which must be offered in order.
class TopLineFilter {
public:
    TopLineFilter(const Sheet& sheet, const TopSheetRole& role, const ProfileSettings& settings)
        : sheet_(sheet), role_(role), settings_(settings), analyses_(CollectRunAnalyses(sheet)) {}

    bool IsWanted(const DirectiveLine& line) {
        if (line.position == role_.header) return false;
        const bool isPlain = !role_.isExtraction && !role_.demo;
        const bool isAnalysis = DirectiveAnalysisKind(line.text) != DirectiveAnalysis::None;
        // The first entry of analyses_ is the one to run, and the list cannot be empty here
        // because this line's sheet has at least one analysis. Given ".op", ".tran 1m", ".op" and
        // ".ac", the run uses ".tran"; a plain sheet also keeps the first ".op", and the other two
        // lines are dropped.
        if (isAnalysis && line.position != analyses_.front().position) {
            return isPlain && IsOpDirective(line.text) && !std::exchange(wroteExtraOp_, true);
        }
        const bool isDisabled = line.text.starts_with("..") || line.text.find_first_of("*;") == 0;
        if (isDisabled && !isPlain) return false;
        // Exterior parts can be left out of a subcircuit, and a coupling that names one would then
        // refer to an inductor the netlist does not have.
        if (role_.isSubcircuit && HasPrefixNoCase("K", line.text)) {
            return !CouplesExteriorInductor(line.text);
        }
        if (HasPrefixNoCase(".ic", line.text)) return WantsInitialConditions();
        // Of the analyses only the chosen one gets this far, and an extraction drops even that.
        return !isAnalysis || !role_.isExtraction;
    }

private:
    bool WantsInitialConditions() const {
        if (role_.isExtraction) return false;
        // A startup demo keeps ".ic" cards only if its outputVoltage is set; other kinds of demo
        // keep them regardless.
        return !role_.demo || role_.demo->outputVoltage ||
               role_.demo->kind != DemoRun::Kind::Startup;
    }

    bool CouplesExteriorInductor(std::string_view line) const {
        // Skips the coupling's own name. For "K1 L1 L2 0.9" the loop then tests L1 and L2 and ends
        // at 0.9, the first word without an L.
        NextWord(line);
        for (auto word = NextWord(line); HasPrefixNoCase("L", word); word = NextWord(line)) {
            const auto isNamedExterior = [&](const SymbolInstance& instance) {
                return EqualsNoCase(InstanceName(instance), word) &&
                       IsExteriorPart(instance, settings_);
            };
            if (std::ranges::any_of(sheet_.instances, isNamedExterior)) return true;
        }
        return false;
    }

    const Sheet& sheet_;
    const TopSheetRole& role_;
    const ProfileSettings& settings_;
    const std::vector<DirectiveLine> analyses_;
    bool wroteExtraOp_ = false;
};

/// Which lines lie in a definition, from its ".subckt" to its ".ends"; one left open is none.
std::vector<bool> MarkDefinitions(const std::vector<DirectiveLine>& lines) {
    std::vector<bool> marks(lines.size());
    std::vector<std::size_t> openings;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int before = static_cast<int>(openings.size());
        const int after = NestingAfter(lines[index].text, before);
        if (after > before) openings.push_back(index);
        if (after < before) {
            std::fill(marks.begin() + openings.back(), marks.begin() + index + 1, true);
            openings.pop_back();
        }
    }
    return marks;
}

}  // namespace

void WriteTopDirectives(NetlistDraft& draft, const Sheet& sheet, const TopSheetRole& role) {
    TopLineFilter filter(sheet, role, draft.Context().settings);
    CardWriter writer(draft);
    for (std::size_t index = 0; index < sheet.texts.size(); ++index) {
        const SchematicText& text = sheet.texts[index];
        if (!text.isDirective) {
            // Goes round the CardWriter, so a comment text between two directive texts does not
            // part a "+" line from its card.
            if (!role.isSubcircuit) draft.WriteLine("* " + EscapeText(text.text));
            continue;
        }
        for (const DirectiveLine& line : LinesOfText(sheet, index)) {
            writer.Offer(line, [&](const DirectiveLine& card) { return filter.IsWanted(card); });
        }
    }
}

void WriteLocalDirectives(NetlistDraft& draft, const Sheet& sheet) {
    const std::vector<DirectiveLine> lines = DirectiveLines(sheet);
    const std::vector<bool> inDefinition = MarkDefinitions(lines);
    CardWriter writer(draft);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        writer.Offer(lines[index], [&](const DirectiveLine& card) {
            // The marks and the loop share one list, so the index fits both. Inside a closed
            // definition even a card that would be dropped outside, such as an analysis, is kept.
            return inDefinition[index] || IsSubcircuitLocalDirective(card.text);
        });
    }
}

void WriteDirectiveCard(NetlistDraft& draft, const Sheet& sheet, DirectivePosition position) {
    std::vector<DirectiveLine> lines = DirectiveLines(sheet);
    // Starts the list at the card itself, because a new CardWriter would accept "+" lines that
    // belong to an earlier one. A position that is not found empties the list, and nothing is
    // written.
    lines.erase(lines.begin(), std::ranges::find(lines, position, &DirectiveLine::position));
    CardWriter writer(draft);
    for (const DirectiveLine& line : lines) {
        writer.Offer(line, [&](const DirectiveLine& card) { return card.position == position; });
    }
}

int NestingAfter(std::string_view line, int nesting) {
    line = TrimLeadingBlanks(line);
    if (HasPrefixNoCase(".subckt", line)) return nesting + 1;
    // A plain ".end" lacks the final s and changes nothing; a stray ".ends" leaves zero at zero.
    return HasPrefixNoCase(".ends", line) && nesting > 0 ? nesting - 1 : nesting;
}

}  // namespace vorna
