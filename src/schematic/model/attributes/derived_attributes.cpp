/*
 * Turns attribute values that hold references and arithmetic into plain texts.
 * ComputeDerivedAttributes passes inherited values to EvaluateAttributeText, which has
 * ReferenceExpander replace the references and then gives the parenthesised groups to
 * AttributeCalculator. The references go first because they may supply the operands. A group that
 * fails to compute, a cycle or a runaway expansion stays as written. One expander serves one text,
 * and its nested expansions share the list of open attributes and the scan count.
 */
#include "schematic/model/attributes/derived_attributes.h"

#include <fmt/format.h>

#include "base/keywords.h"
#include "base/number_parse.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/attributes/calculator.h"
#include "schematic/model/library/project_environment.h"
#include "schematic/model/model_host.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

// Stops constants that lead back to themselves, which the cycle check on attributes does not see:
// a constant whose text is its own reference is replaced 257 times and then left.
constexpr int kMaxPasses = 257;
constexpr std::size_t kMaxNesting = 32;
constexpr std::size_t kMaxTextLength = 65536;
// Counted over the passes and nested expansions of one expander together. Where attributes name
// the next one twice, the work doubles at each level, and kMaxNesting alone would let it grow
// towards 2 to the power of 32.
constexpr std::size_t kMaxScannedCharacters = 1 << 20;

// A parenthesis after one of these names opens an argument list, not a group to compute. Some are
// calculator functions too and are computed inside an outer group: (sin(0)) becomes 0, while
// sin(0) stays.
constexpr std::string_view kSourceFunctions[] = {"pulse", "sine", "sin",  "pwl",
                                                 "exp",   "tbl",  "table"};

// Holds views into the parsed text, which has to outlive it. The length of `written` tells the
// caller how far to move on: for #[Value]\2+1 the key is Value, the field 2, and `written` the
// first ten characters.
struct Reference {
    bool isConstant = false;
    bool isNumbered = false;
    std::string_view key;  ///< The digits, or the name between the brackets.
    std::optional<int> field;
    std::string_view written;
};

std::string_view TakeDigits(std::string_view& rest) {
    const std::string_view digits = rest.substr(0, rest.find_first_not_of("0123456789"));
    rest.remove_prefix(digits.size());
    return digits;
}

/// The reference with which the text begins, if it does.
std::optional<Reference> ParseReference(std::string_view text) {
    std::string_view rest = text.starts_with("@.#") ? text.substr(2) : text;
    if (!rest.starts_with('$') && !rest.starts_with('#')) return std::nullopt;
    Reference reference{.isConstant = rest.front() == '$'};
    rest.remove_prefix(1);

    reference.key = TakeDigits(rest);
    reference.isNumbered = !reference.key.empty();
    if (!reference.isNumbered) {
        const std::size_t close = rest.starts_with('[') ? FindMatchingBracket(rest, 0) : kNotFound;
        if (close == kNotFound) return std::nullopt;
        reference.key = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
    }
    if (rest.size() > 1 && rest[0] == '\\' && IsDigit(rest[1])) {
        rest.remove_prefix(1);
        reference.field = LeadingInteger(TakeDigits(rest));
    }
    reference.written = text.substr(0, text.size() - rest.size());
    return reference;
}

/// Drops quotes and leading blanks, and closes the parentheses of a text that begins with one.
std::string PrepareForPass(std::string_view text) {
    std::string prepared(TrimLeadingBlanks(ReplaceAll(text, "\"", "")));
    // Parentheses are counted, not matched: "(1+(2" lacks two and becomes "(1+(2))".
    const auto unclosed = std::ranges::count(prepared, '(') - std::ranges::count(prepared, ')');
    if (prepared.starts_with('(') && unclosed > 0) prepared.append(unclosed, ')');
    return prepared;
}

class ReferenceExpander {
public:
    ReferenceExpander(const SymbolInstance& instance, const ModelContext& context)
        : instance_(instance), context_(context) {}

    // Repeats until a pass substitutes nothing, since an inserted constant may hold references
    // itself. One pass runs in any case, so quotes and leading blanks go even from a text without
    // references.
    std::string Expand(std::string_view text) {
        std::string expanded(text);
        for (int pass = 0; pass < kMaxPasses && RunPass(expanded) && !overrun_;) ++pass;
        return expanded;
    }

private:
    /// A reference that leads back to itself or nests too deep: the outermost one is left as
    /// written.
    struct Cycle {};
    /// An expansion that grows too long: the rest of the text is left as written.
    struct Overrun {};

    /// True when something was substituted.
    bool RunPass(std::string& text) {
        const std::string input = PrepareForPass(text);
        scanned_ += input.size();
        text.clear();
        bool substituted = false;
        for (std::string_view rest = input; !rest.empty();) {
            const std::optional<Reference> reference = ParseReference(rest);
            if (reference) {
                // With || in place of |= later references would be skipped once one had been
                // substituted.
                substituted |= Substitute(*reference, text);
                if (overrun_) {
                    // Substitute has already written this reference back, so copying resumes
                    // behind it.
                    text += rest.substr(reference->written.size());
                    break;
                }
            } else {
                text += rest.front();
            }
            rest.remove_prefix(reference ? reference->written.size() : 1);
        }
        return substituted;
    }

    bool Substitute(const Reference& reference, std::string& output) {
        // Taken before the try block, because expanding_ is still filled when an exception arrives
        // from a nested expansion.
        const bool outermost = expanding_.empty();
        try {
            if (scanned_ > kMaxScannedCharacters) throw Overrun{};
            const std::string whole =
                reference.isConstant ? ConstantText(reference) : AttributeText(reference);
            const std::string_view replacement =
                reference.field ? AttributeField(whole, *reference.field) : whole;
            if (output.size() + replacement.size() > kMaxTextLength) throw Overrun{};
            output += replacement;
            return !replacement.empty();
        } catch (const Cycle&) {
            if (!outermost) throw;
        } catch (const Overrun&) {
            if (!outermost) throw;
            overrun_ = true;
        }
        // The exception skipped the pop_back in AttributeText, so the open attributes are dropped
        // here. With A = #[B] and B = #[A], the text #[B] opens B, then A, meets B again and comes
        // out as #[B]. Returning false keeps it from causing another pass.
        expanding_.clear();
        output += reference.written;
        return false;
    }

    // References inside the constant are left for the next pass of Expand. An unknown constant
    // becomes empty text without a message.
    std::string ConstantText(const Reference& reference) const {
        const ProjectEnvironment& project = context_.project;
        const std::optional<std::string_view> text =
            reference.isNumbered ? project.GlobalConstantById(NumberOf(reference))
                                 : project.GlobalConstantByName(reference.key);
        return std::string(text.value_or(""));
    }

    std::string AttributeText(const Reference& reference) {
        const std::optional<AttributeId> id = reference.isNumbered
                                                  ? AttributeId{NumberOf(reference)}
                                                  : AttributeIdFromName(reference.key);
        const auto value = id ? InheritedAttributeValue(instance_, *id) : std::nullopt;
        if (!value) {
            // A known name without a value silently gives empty text. An unknown name is reported
            // and gives empty text too; a number without a value is reported and gives 0.
            if (reference.isNumbered || !id) ReportUnknown(reference);
            return reference.isNumbered ? "0" : "";
        }
        // Tested before the push, so an attribute that is already open, or a 33rd level, ends the
        // descent.
        if (expanding_.size() == kMaxNesting || std::ranges::count(expanding_, *id)) throw Cycle{};
        expanding_.push_back(*id);
        std::string expanded = Expand(*value);
        expanding_.pop_back();
        return expanded;
    }

    static int NumberOf(const Reference& reference) {
        return ParseInteger(reference.key).value_or(-1);
    }

    void ReportUnknown(const Reference& reference) const {
        if (context_.settings.netlist.suppressWarnings) return;
        context_.host.ShowMessage(fmt::format("Instance: {}\n\nUnknown attribute: #[{}]",
                                              InstanceName(instance_), reference.key));
    }

    const SymbolInstance& instance_;
    const ModelContext& context_;
    std::vector<AttributeId> expanding_;
    std::size_t scanned_ = 0;
    bool overrun_ = false;
};

/// True when the parenthesis at `open` begins the arguments of PULSE or its kin.
bool IsSourceFunctionCall(std::string_view text, std::size_t open) {
    // Allows blanks between the name and the parenthesis, as in PULSE (0 5).
    const std::string_view before = TrimTrailingBlanks(text.substr(0, open));
    std::size_t start = before.size();
    while (start > 0 && IsIdentStart(before[start - 1])) --start;
    return std::ranges::any_of(kSourceFunctions, [&](std::string_view name) {
        return EqualsNoCase(name, before.substr(start));
    });
}

/// The value of a parenthesised group, or the group itself when it has none.
std::string CalculateGroup(std::string_view group, const ModelContext& context) {
    const Calculation calculation = AttributeCalculator::Evaluate(group);
    if (!calculation.error.empty()) return std::string(group);
    if (!context.InDorvaneMode()) return fmt::format("{:.15g}", calculation.value);

    std::string text = fmt::format("{:.3f}", calculation.value);
    // The decimal point stops the trimming: 100.000 gives 100, 2.500 gives 2.5, and 0.0004,
    // printed as 0.000, gives 0.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text;
}

}  // namespace

std::string ExpandAttributeReferences(std::string_view text, const SymbolInstance& instance,
                                      const ModelContext& context) {
    return ReferenceExpander(instance, context).Expand(text);
}

std::string EvaluateAttributeText(std::string_view text, const SymbolInstance& instance,
                                  const ModelContext& context) {
    // Substitution is textual, so operators in an inserted value mix with those around it: with
    // Width = 1+1, (#[Width]*2) becomes (1+1*2) and gives 3.
    const std::string expanded = ExpandAttributeReferences(text, instance, context);
    std::string result;
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        // The parenthesis of a source function is copied, but its arguments are still scanned for
        // groups: PULSE(0 (2+3) 1n) becomes PULSE(0 5 1n).
        const bool opensGroup = expanded[i] == '(' && !IsSourceFunctionCall(expanded, i);
        const std::size_t close = opensGroup ? FindMatchingBracket(expanded, i) : kNotFound;
        if (close == kNotFound) {
            result += expanded[i];
        } else {
            result += CalculateGroup(expanded.substr(i, close + 1 - i), context);
            i = close;
        }
    }
    // Done last, so square brackets can carry parentheses past the calculator: [1+2] comes out as
    // (1+2).
    std::ranges::replace(result, '[', '(');
    std::ranges::replace(result, ']', ')');
    return result;
}

void ComputeDerivedAttributes(SymbolInstance& instance, const ModelContext& context) {
    // Comes before the mode check, so that derived texts do not outlive a change out of the
    // project modes.
    ClearDerivedTexts(instance);
    if (!context.InProjectMode()) return;
    for (const AttributeInfo& info : AttributeTable()) {
        if (!info.evaluated) continue;
        const std::string_view value = InheritedAttributeValue(instance, info.id).value_or("");
        if (value.empty()) continue;
        SetInstanceDerivedText(instance, info.id, EvaluateAttributeText(value, instance, context));
    }
}

std::string ParenToBraceExpression(std::string_view text) {
    // "(a)*({b})" also begins and ends with parentheses, but its first one closes early, so it is
    // not one group.
    const bool isOneGroup =
        text.starts_with('(') && FindMatchingBracket(text, 0) == text.size() - 1;
    if (!isOneGroup || text.find('{') == kNotFound) return std::string(text);
    return fmt::format("{{{}}}", text.substr(1, text.size() - 2));
}

// Neighbouring separators are not merged: in "a, b" field 2 is empty and field 3 is b. A k below 1
// gives the first field, a k past the last an empty view.
std::string_view AttributeField(std::string_view text, int k) {
    constexpr std::string_view kSeparators = " ,/:;=";
    for (; k > 1; --k) {
        const std::size_t separator = text.find_first_of(kSeparators);
        if (separator == kNotFound) return {};
        text.remove_prefix(separator + 1);
    }
    return text.substr(0, text.find_first_of(kSeparators));
}

}  // namespace vorna
