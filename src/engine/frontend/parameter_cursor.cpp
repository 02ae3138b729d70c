/*
 * Reads the parameters of a card from left to right. text_ is the part still unread: methods that
 * take something shorten it from the front, while those that merely look work on a copy. Words
 * that aren't plain numbers are parsed as expressions and evaluated in the cursor's scope, and
 * mistakes end the run with a message that quotes the card. Name also remembers the parameter it
 * read, because Expression needs it to choose the variable that the expression may use.
 */
#include "engine/frontend/parameter_cursor.h"

#include <algorithm>
#include <cmath>

#include "base/keywords.h"
#include "base/number_parse.h"
#include "base/numeric.h"
#include "base/text.h"
#include "engine/frontend/cards/pwl_points.h"
#include "engine/frontend/expansion/scope.h"
#include "engine/frontend/expression/compiler.h"
#include "engine/frontend/expression/program_builder.h"
#include "engine/frontend/reader/words.h"
#include "engine/frontend/run_log.h"

namespace vorna {
namespace {

/// Runs a step of parsing or compiling, and lays its errors at the card's door.
template <class Step>
auto BlamingCard(const NetlistCard& card, Step step) {
    // Parser and compiler errors don't name the card, so they are passed to card.Fail, which adds
    // the file and the line. Other exceptions, such as an EngineError that already quotes a card,
    // go through unchanged.
    try {
        return step();
    } catch (const SyntaxError& error) {
        card.Fail(error.what());
    } catch (const ExpressionError& error) {
        card.Fail(error.what());
    }
}

/// The value of a word that is a finite number followed by nothing but unit letters.
std::optional<double> PlainNumber(std::string_view word, Notation notation) {
    // What follows the number decides: "2*x" leaves "*x", which isn't made of unit letters, so
    // there is no result and Number parses the word as an expression.
    const std::optional<double> number = ReadSpiceNumber(word, notation);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return std::ranges::all_of(word, IsIdentStart) ? number : std::nullopt;
}

std::string_view OwnQuantityOf(std::string_view parameter) {
    // The variable that an expression may use for its parameter's own quantity: s for "laplace", x
    // for "q" and "flux".
    if (EqualsNoCase(parameter, "laplace")) return "s";
    return EqualsNoCase(parameter, "q") || EqualsNoCase(parameter, "flux") ? "x" : "";
}

bool IsTolerance(std::string_view word) {
    return HasPrefixNoCase("lot/", word) || HasPrefixNoCase("dev/", word);
}

/// The limits of a size bin, which the front end reads from every model card.
bool IsSizeLimit(std::string_view word) {
    constexpr std::string_view kLimits[] = {"lmin", "lmax", "wmin", "wmax"};
    // The comparison heeds case, so the word must already be in lower case, as Name returns it.
    return std::ranges::find(kLimits, word) != std::end(kLimits);
}

}  // namespace

std::string_view ParameterCursor::Rest() const {
    return SkipSeparators(text_);
}

bool ParameterCursor::AtEnd() const {
    return Rest().empty();
}

bool ParameterCursor::AtNumber() const {
    return !AtEnd() && (IsNumberStart(Rest()[0]) || Rest()[0] == '\'');
}

bool ParameterCursor::AtAssignment() const {
    // Looks past one word on a copy: "w=1u" is an assignment, "w 1u" is not.
    std::string_view rest = text_;
    TakeWord(rest);
    return StartsWithEquals(rest);
}

void ParameterCursor::ExpectEnd() const {
    if (!AtEnd()) Fail(fmt::format("Unexpected \"{}\"", PeekName()));
}

std::string_view ParameterCursor::Take(std::string_view expected) {
    const std::string_view word = TakeWord(text_);
    if (word.empty()) Fail(fmt::format("Missing {}", expected));
    return word;
}

std::string ParameterCursor::Name() {
    lastName_ = Take("name");
    return ToLower(lastName_);
}

std::string ParameterCursor::PeekName() const {
    std::string_view rest = text_;
    return ToLower(TakeWord(rest));
}

bool ParameterCursor::Accept(std::string_view keyword) {
    // text_ moves on only after a match, so a caller can try one keyword after another.
    std::string_view rest = text_;
    if (!EqualsNoCase(TakeWord(rest), keyword)) return false;
    text_ = rest;
    return true;
}

double ParameterCursor::Number() {
    const std::string_view word = Take("value");
    const SyntaxOptions& syntax = scope_->Context().syntax;
    // A plain number needs no parser and no scope; anything else must evaluate to a constant.
    if (const std::optional<double> number = PlainNumber(word, syntax.notation)) return *number;
    return BlamingCard(*card_,
                       [&] { return EvaluateConstant(ParseExpression(word, syntax), *scope_); });
}

int ParameterCursor::Integer() {
    return RoundToInt(Number());
}

std::vector<double> ParameterCursor::Vector() {
    // Stops at the first word that doesn't start like a number: "1 2 tc=3" gives 1 and 2. The
    // result may be empty.
    std::vector<double> numbers;
    while (AtNumber()) numbers.push_back(Number());
    return numbers;
}

std::vector<double> ParameterCursor::PwlPoints() {
    return ReadPwlPoints(*this);
}

std::string ParameterCursor::Text() {
    const std::string_view word = Take("text");
    // A word that starts with a quote and that Unquoted returns unchanged lacks its partner. Take
    // has ruled out an empty word, so word[0] exists.
    if (word[0] == '"' && Unquoted(word) == word) Fail("Missing closing quote");
    return std::string(Unquoted(word));
}

std::string_view ParameterCursor::RawWord() {
    if (AtEnd()) Fail("Missing name or value");
    return TakeNodeWord(text_);
}

std::string_view ParameterCursor::NodeWord() {
    const std::string_view word = TakeNodeWord(text_);
    // A word followed by an equals sign is a parameter name, as in "w=1u" where a node is still
    // due.
    if (word.empty() || word[0] == '{' || StartsWithEquals(text_)) Fail("Missing node or name");
    return word;
}

std::string ParameterCursor::InstanceName() {
    return scope_->InstanceName(RawWord());
}

ParameterCursor::Probe ParameterCursor::ReadProbe() {
    Probe probe{ToLower(Take("voltage or current")), {}};
    text_ = TrimLeadingBlanks(text_);
    // For "V(a,b) m" the text is now "(a,b) m" and close is 4; in the end the cursor stands at "
    // m".
    const std::size_t close = text_.starts_with('(') ? FindMatchingBracket(text_, 0) : kNotFound;
    if (close == kNotFound) Fail("Expected V(node) or I(device)");
    for (std::string_view list = text_.substr(0, close); !SkipSeparators(list).empty();) {
        const std::string_view name = TakeNodeWord(list);
        probe.names.push_back(probe.label == "v" ? scope_->ReferencedNodeName(name)
                                                 : scope_->InstanceName(name));
    }
    // Label "v" takes one or two nodes, another label exactly one instance.
    if (probe.names.empty() || probe.names.size() > (probe.label == "v" ? 2 : 1)) {
        Fail(fmt::format("Wrong number of names in \"{}(...)\"", probe.label));
    }
    text_.remove_prefix(close + 1);
    return probe;
}

BehavioralExpression ParameterCursor::Expression() {
    text_ = SkipEquals(text_);
    return BlamingCard(*card_, [&] {
        std::size_t length = 0;
        // The parser reports how much it used, so parameters behind the expression stay in text_
        // for the next call.
        const SyntaxNode tree = ParseLeadingExpression(text_, length, scope_->Context().syntax);
        text_.remove_prefix(length);
        return CompileExpression(tree, *scope_, OwnQuantityOf(lastName_));
    });
}

void ParameterCursor::IgnoreUnknownModelWord(std::string_view word, RunLog& log) {
    // The word must not be empty. Numbers, percent signs and tolerances are passed over without a
    // message.
    if (IsNumberStart(word[0]) || word[0] == '%' || IsTolerance(word)) return;
    if (IsSizeLimit(word)) {
        // The value goes with its name, or it would be read as the next word.
        if (StartsWithEquals(text_)) TakeWord(text_);
        return;
    }
    // Words from an enciphered file must stay out of the log; Describe leaves out the card's text
    // for the same reason.
    const std::string_view shown = card_->source->enciphered ? "..." : word;
    log.LogErrorPrintf(
        "%s\n", card_->Describe(fmt::sprintf("Unrecognized parameter \"%s\" - ignored", shown)));
    if (StartsWithEquals(text_)) TakeWord(text_);
}

}  // namespace vorna
