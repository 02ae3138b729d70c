/*
 * Builds the parameter part of an element line for an LVS netlist, and the mark that goes before
 * the element's name. `AddLvsParameters` makes an `LvsForm` for one call; it refuses some devices
 * by letter, then picks the method for the kind, which appends its fields to the caller's
 * `ParameterText` in the order they are to stand. The shrink is read from the draft once, and the
 * distance and area helpers choose between the plain and the scaled text by whether it is there.
 * `LvsLinePrefix` works apart from this, from the letter and one attribute.
 */
#include "schematic/model/netlist/elements/lvs_forms.h"

#include <fmt/printf.h>

#include "base/text.h"
#include "schematic/model/netlist/netlist_error.h"

namespace vorna {
namespace {

using enum AttributeId;

/// The kinds of device that have no place in a layout.
struct RefusedDevice {
    char letter;
    std::string_view message;
};

// A message is a printf format whose single %s takes the element's name, so a new entry needs
// exactly one.
constexpr RefusedDevice kRefusedDevices[] = {
    {'A', "%s: A- devices are not allowed in LVS netlists."},
    {'I', "%s: Current sources are not allowed in LVS netlists."},
    {'V', "%s: Voltage sources are not allowed in LVS netlists."},
    {'T', "%s: Transmission devices are not allowed in LVS netlists."},
};

/// A text with braces loses them, and its blanks too.
std::string BraceFree(std::string text) {
    // "{2 * w}" becomes "2*w", but "2 * w" comes back with its blanks.
    if (!HasBraces(text)) return text;
    std::erase_if(text, [](char c) { return c == '{' || c == '}' || c == ' '; });
    return text;
}

class LvsForm {
public:
    LvsForm(const Element& element, ParameterText& text)
        : element_(element), text_(text), shrink_(ShrinkOf(element.draft)) {}

    bool Add() {
        // The refusal goes first, as these letters have no case below and would otherwise just
        // return false, like a letter without an LVS form.
        for (const auto& [letter, message] : kRefusedDevices) {
            if (element_.letter == letter) ThrowNetlistError(fmt::sprintf(message, element_.name));
        }
        switch (element_.letter) {
            case 'C': AddCapacitor(); return true;
            case 'D': AddDiode(); return true;
            case 'L': AddInductor(); return true;
            case 'R': AddResistor(); return true;
            case 'J':
            case 'M': AddFieldEffectTransistor(); return true;
            case 'Q': AddBipolarTransistor(); return true;
            default: return false;
        }
    }

private:
    std::string Text(AttributeId id) const { return element_.Text(id); }
    std::string Upper(AttributeId id) const { return ToUpper(Text(id)); }

    /// A distance, which a shrink scales once.
    void AddDistance(const std::string& label, std::string_view value) {
        if (!shrink_) return text_.Add(label + "%s", value);
        // The label becomes part of the format, so it must hold no percent sign. "$W=" and "2u"
        // with a factor of 0.9 give "$W=2u*0.9".
        text_.Add(label + "%s*%s", value, {shrink_->factor});
    }

    /// An area, which a shrink scales twice.
    void AddArea(std::string_view value) {
        if (!shrink_) return text_.Add("%s", value);
        text_.Add("%s*%s*%s", value, {shrink_->factor, shrink_->factor});
    }

    /// A distance that also loses the gate resize.
    void AddGateDistance(const std::string& label, std::string_view value) {
        if (!shrink_) return text_.Add(label + "%s", value);
        const std::string resize = Text(GateResize);
        // A length of 2u, a factor of 0.9 and a resize of 0.1u give "L=(2u*0.9)-0.1u". An empty
        // resize turns into "0", so that the minus sign keeps its right-hand side. Without a
        // shrink the resize isn't applied at all.
        text_.Add(label + "(%s*%s)-%s", value, {shrink_->factor, resize.empty() ? "0" : resize});
    }

    void AddAdjustedValue() {
        const std::string value = BraceFree(Upper(Value));
        const std::string delta = Upper(LvsValueDelta);
        if (!IsNonCommentText(delta)) return text_.Add("%s", value);
        // The delta is a percentage: "10k" with "5" gives "10K*(1+(5)/100)". Its own parentheses
        // keep a delta like "A-B" whole under the division.
        text_.Add("%s*(1+(%s)/100)", value, {delta});
    }

    void AddCapacitor() {
        AddArea(shrink_ ? Upper(Value) : Text(Value));
        text_.Add("$[%s]", Text(LvsType));
    }

    void AddDiode() {
        text_.Add("%s", Upper(LvsType));
        AddArea(Upper(DArea));
        AddDistance("", Upper(DPerim));
        text_.Add("$SUB=%s", Upper(DefSubstrate));
    }

    void AddInductor() {
        AddAdjustedValue();
        text_.Add("$[%s]", Text(LvsType));
    }

    void AddResistor() {
        AddAdjustedValue();
        // The extra field follows the value, so it is left out when the value is a comment and
        // there is nothing for it to follow.
        if (IsNonCommentText(Text(Value)) && HasPrefixNoCase("Y", Text(LvsShort))) {
            text_.Add("%s", "0.01");
        }
        text_.Add("$[%s]", Text(LvsType));
        text_.Add("$SUB=%s", Text(DefSubstrate));
        AddDistance("$W=", BraceFree(Text(Width)));
        AddDistance("$L=", Text(Length));
    }

    void AddFieldEffectTransistor() {
        text_.AddAttributes({LvsType});
        // The gate resize comes off the length alone here, while a bipolar transistor loses it
        // from both length and width.
        AddGateDistance("L=", BraceFree(Text(Length)));
        AddDistance("W=", BraceFree(Text(Width)));
        text_.Add("M=%s", Upper(Multi));
        const std::string lightlyDoped = Text(LvsLdd);
        // Case matters here: a capital "Y" puts the LVS type in the brackets, a small one puts the
        // attribute's own text there, so "yes" gives "$LDD[yes]". Any other start adds nothing.
        if (lightlyDoped.starts_with('Y')) text_.Add("$LDD[%s]", Text(LvsType));
        if (lightlyDoped.starts_with('y')) text_.Add("$LDD[%s]", lightlyDoped);
        text_.AddAttributes({SpiceLine3});
    }

    void AddBipolarTransistor() {
        text_.Add("%s", Upper(LvsType));
        if (element_.draft.projectOptions.bipolarsByWidthAndLength) {
            AddGateDistance("L=", BraceFree(Upper(Length)));
            AddGateDistance("W=", BraceFree(Upper(Width)));
        } else {
            AddEmitterArea(Upper(Area));
        }
        text_.Add("M=%s", Upper(Multi));
        text_.AddAttributes({SpiceLine3});
    }

    void AddEmitterArea(const std::string& area) {
        if (!shrink_) return text_.Add("$EA=%s", BraceFree(area));
        // Parentheses take the place of the braces that `BraceFree` removes, so a sum is still
        // multiplied as a whole: "{A+B}" with 0.9 gives "$EA=(A+B)*(0.9*0.9)", and "2" gives
        // "$EA=2*(0.9*0.9)".
        text_.Add(HasBraces(area) ? "$EA=(%s)*(%s*%s)" : "$EA=%s*(%s*%s)", BraceFree(area),
                  {shrink_->factor, shrink_->factor});
    }

    const Element& element_;
    ParameterText& text_;
    const std::optional<Shrink> shrink_;
};

}  // namespace

std::string LvsLinePrefix(const Element& element) {
    const std::string remove = element.Text(LvsRemove);
    if (remove.empty() || element.letter == 'A' || element.letter == 'X') return {};
    std::string prefix = HasPrefixNoCase("Y", remove) ? "*" : "";
    // The comparison with 0 asks whether the first character is N, n or 0. For a capacitor "Yes"
    // thus gives "*X", "1" gives "X" and "No" gives nothing.
    if (element.letter == 'C' && remove.find_first_of("Nn0") != 0) prefix += 'X';
    return prefix;
}

bool AddLvsParameters(const Element& element, ParameterText& text) {
    return LvsForm(element, text).Add();
}

}  // namespace vorna
