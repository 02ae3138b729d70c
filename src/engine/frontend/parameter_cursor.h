/// Reads the words and values of a card, evaluating {expressions} in the scope where the card
/// stands. Blanks, "=", "," and parentheses separate. Every failure is a FatalError that quotes the
/// card.
///
///     while (!cursor.AtEnd()) {
///         const std::string name = cursor.Name();
///         ... look the name up, then call the reader for its type; a flag reads nothing ...
///     }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/expression/behavioral_expression.h"
#include "engine/frontend/netlist_card.h"

namespace vorna {

class RunLog;
class Scope;

class ParameterCursor {
public:
    /// The text, the card and the scope must outlive the cursor.
    ParameterCursor(std::string_view text, const NetlistCard& card, const Scope& scope)
        : text_(text), card_(&card), scope_(&scope) {}

    bool AtEnd() const;

    /// True when the next word begins like a number or is an expression in braces or quotes.
    bool AtNumber() const;

    /// The next word in lower case.
    std::string Name();
    /// The same without moving on; empty at the end.
    std::string PeekName() const;
    /// Moves past the next word if it is the lower-case `keyword`.
    bool Accept(std::string_view keyword);

    double Number();
    /// A number, rounded to the nearest integer.
    int Integer();
    /// All the numbers that follow; perhaps none.
    std::vector<double> Vector();
    /// Time, value, time, value ... with relative times, files, repeats and scale factors resolved.
    std::vector<double> PwlPoints();

    /// A bare word or a text in double quotes, with its case kept.
    std::string Text();
    /// The deck's name for the element that the next word names.
    std::string InstanceName();

    /// The longest expression that starts here, with parameters and user functions resolved.
    BehavioralExpression Expression();

    /// A label with names in parentheses, such as V(a,b), resolved to the deck's names.
    struct Probe {
        std::string label;
        std::vector<std::string> names;
    };
    Probe ReadProbe();

    /// Deals with a word of a model card that is no parameter of the model: stray numbers and
    /// tolerances pass in silence, and so do the limits of size bins with their values; anything
    /// else is logged and its value skipped.
    void IgnoreUnknownModelWord(std::string_view word, RunLog& log);

    /// The next word as it stands, with any index such as "(3)" at its end.
    std::string_view RawWord();
    /// The same, but fails where no node's name can be meant.
    std::string_view NodeWord();
    /// True when "=" follows the next word.
    bool AtAssignment() const;
    /// Fails unless the card has been read to its end.
    void ExpectEnd() const;

    /// What has not been read yet, with and without the separators in front.
    std::string_view Unread() const { return text_; }
    std::string_view Rest() const;

    const NetlistCard& Card() const { return *card_; }
    const Scope& CardScope() const { return *scope_; }
    [[noreturn]] void Fail(std::string_view message) const { card_->Fail(message); }

private:
    std::string_view Take(std::string_view expected);

    std::string_view text_;
    const NetlistCard* card_;
    const Scope* scope_;
    std::string_view lastName_;  ///< Decides whether "x" or "s" is reserved in an expression.
};

}  // namespace vorna
