#include "engine/frontend/cards/directive_reader.h"

#include <algorithm>

#include "base/keywords.h"
#include "base/text.h"
#include "engine/frontend/cards/analysis_reader.h"
#include "engine/frontend/cards/step_reader.h"
#include "engine/frontend/cards/sweeps.h"
#include "engine/frontend/expansion/scope.h"
#include "engine/frontend/expression/compiler.h"
#include "engine/frontend/expression/program_builder.h"
#include "engine/frontend/names.h"
#include "engine/frontend/reader/logical_lines.h"
#include "engine/frontend/run_log.h"

namespace vorna {
namespace {

using enum DotCard;

DeckOption ReadOption(ParameterCursor& cursor) {
    const bool hasValue = cursor.AtAssignment();
    DeckOption option{cursor.Name(), {}, {}, &cursor.Card()};
    const bool takesWord = option.name == "method";
    if (!takesWord && !cursor.AtNumber() && !hasValue) return option;
    if (cursor.AtNumber() || (!takesWord && cursor.CardScope().Parameter(cursor.PeekName()))) {
        option.number = cursor.Number();
    } else {
        option.word = ToLower(cursor.Text());
    }
    return option;
}

void ReadInitialValues(ParameterCursor& cursor, bool allowCurrents,
                       std::vector<InitialValue>& values) {
    while (!cursor.AtEnd()) {
        const auto [label, names] = cursor.ReadProbe();
        const bool isCurrent = allowCurrents && label == "i";
        if ((label != "v" && !isCurrent) || (names.size() > 1 && names[1] != kGroundNode)) {
            cursor.Fail(allowCurrents ? "Expected V(node)=value or I(inductor)=value"
                                      : "Expected V(node)=value");
        }
        values.push_back({isCurrent, names[0], cursor.Number(), &cursor.Card()});
    }
}

bool AtProbePattern(ParameterCursor cursor) {
    const std::string label = cursor.Name();
    return TrimLeadingBlanks(cursor.Unread()).starts_with('(') &&
           (IsProbeLabel(label) || label.find_first_of("*?") != kNotFound);
}

void ReadSaves(ParameterCursor& cursor, Deck& deck) {
    while (!cursor.AtEnd()) {
        if (cursor.Accept("dialogbox")) {
            deck.askWhatToSave = true;
        } else if (AtProbePattern(cursor)) {
            const auto [label, names] = cursor.ReadProbe();
            for (const std::string& name : names) {
                if (name != kGroundNode) deck.saves.push_back(label + "(" + name + ")");
            }
        } else if (cursor.Accept("*")) {
            deck.saves.emplace_back("*");
        } else {
            const std::string node = cursor.CardScope().ReferencedNodeName(cursor.NodeWord());
            deck.saves.push_back("v(" + node + ")");
        }
    }
}

void SetAnalysis(Deck& deck, AnalysisCard analysis, const ParameterCursor& cursor) {
    cursor.ExpectEnd();
    if (deck.analysis && !std::holds_alternative<OpCard>(*deck.analysis)) {
        cursor.Fail("More than one analysis is specified");
    }
    deck.analysis = std::move(analysis);
}

std::string MeasurementText(std::string_view keyword, const ParameterCursor& cursor) {
    return fmt::format("{} {}", keyword, SubstituteParameters(cursor.Unread(), cursor.CardScope()));
}

void ReadTopLevelDirective(DotCard kind, ParameterCursor& cursor, Deck& deck) {
    switch (kind) {
        case kOp:
            deck.logOperatingPoint = true;
            if (!deck.analysis) deck.analysis = OpCard{};
            return;
        case kDc: return SetAnalysis(deck, ReadDcCard(cursor), cursor);
        case kAc: return SetAnalysis(deck, AcCard{ReadFrequencySweep(cursor)}, cursor);
        case kNoise: return SetAnalysis(deck, ReadNoiseCard(cursor), cursor);
        case kTf: return SetAnalysis(deck, ReadTransferFunctionCard(cursor), cursor);
        case kTran: return SetAnalysis(deck, ReadTransientCard(cursor), cursor);
        case kNet: deck.network = ReadNetworkCard(cursor); return cursor.ExpectEnd();
        case kSave: return ReadSaves(cursor, deck);
        case kMeas: return deck.measurements.push_back(MeasurementText(".meas", cursor));
        case kFour: return deck.fourierCards.push_back(MeasurementText(".four", cursor));
        case kBackanno: deck.backannotate = true; return;
        default: return;  // Options and steps have been read already.
    }
}

std::optional<double> ValueOfGroup(std::string_view group, const Scope& scope) {
    try {
        return EvaluateConstant(ParseExpression(group, scope.Context().syntax), scope);
    } catch (const SyntaxError&) {
    } catch (const ExpressionError&) {
    }
    return std::nullopt;
}

}  // namespace

std::vector<DeckOption> ReadOptions(const Scope& topLevel) {
    std::vector<DeckOption> options;
    for (const NetlistCard* card : topLevel.Body().directives) {
        const DotCard kind = ClassifyCard(*card);
        ParameterCursor cursor(CardArguments(*card), *card, topLevel);
        if (kind == kTemp && HasSingleValue(cursor)) {
            options.push_back({"temp", cursor.Number(), {}, card});
        }
        while (kind == kOptions && !cursor.AtEnd()) options.push_back(ReadOption(cursor));
    }
    return options;
}

void ReadDirectives(const Scope& scope, Deck& deck, RunLog& log) {
    const bool inSubcircuit = scope.Caller() != nullptr;
    for (const NetlistCard* card : scope.Body().directives) {
        const DotCard kind = ClassifyCard(*card);
        ParameterCursor cursor(CardArguments(*card), *card, scope);
        if (kind == kIc) {
            ReadInitialValues(cursor, true, deck.initialConditions);
        } else if (kind == kNodeset) {
            ReadInitialValues(cursor, false, deck.nodesets);
        } else if (kind == kUnknown) {
            log.LogErrorPrintf("%s\n", card->Describe("Unknown dot card - ignored"));
        } else if (!inSubcircuit) {
            ReadTopLevelDirective(kind, cursor, deck);
        } else if (kind != kMark && kind != kBackanno) {
            log.LogErrorPrintf("%s\n", card->Describe("Ignored inside a subcircuit"));
        }
    }
}

std::string SubstituteParameters(std::string_view text, const Scope& scope) {
    std::string result;
    for (std::size_t open; (open = text.find_first_of("{'")) != kNotFound;) {
        const std::size_t close =
            text[open] == '{' ? FindMatchingBracket(text, open) : text.find('\'', open + 1);
        if (close == kNotFound) break;
        const std::string_view group = text.substr(open, close + 1 - open);
        result += text.substr(0, open);
        text.remove_prefix(close + 1);
        const std::optional<double> value = ValueOfGroup(group, scope);
        if (!value) {
            result += group;
        } else if (*value < 0 && TrimLeadingBlanks(text).starts_with("**")) {
            result += fmt::format("({})", *value);
        } else {
            result += fmt::format("{}", *value);
        }
    }
    return result += text;
}

}  // namespace vorna
