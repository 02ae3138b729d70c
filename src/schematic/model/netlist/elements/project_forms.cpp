/*
 * Writes element parameters in the form of the project modes, and names the extra nets that a call
 * passes around its pins. `ProjectForm` picks a method by letter; an element that has no case and
 * is no project subcircuit is left untouched and answered with false. With a shrink, sizes become
 * expressions in braces that the simulator works out; without one, `FormatValueInUnit` attaches
 * the unit. The net lists are separate from this and depend on the mode and the letter.
 */
#include "schematic/model/netlist/elements/project_forms.h"

#include <fmt/printf.h>

#include "base/keywords.h"
#include "base/text.h"
#include "schematic/model/attributes/derived_attributes.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/netlist/elements/condition.h"

namespace vorna {
namespace {

using enum AttributeId;

// The first pin of that name wins, whatever its case; without one the result is empty, as for a
// pin that has no net.
std::string_view PinNetByName(const Element& element, std::string_view name) {
    for (std::size_t pin = 0; pin < element.symbol.pins.size(); ++pin) {
        if (EqualsNoCase(element.symbol.pins[pin].name, name)) return element.instance.PinNet(pin);
    }
    return {};
}

/// The net of a gate attribute; one that holds its own name stands for the supply.
std::string GateNet(const Element& element, AttributeId gate, std::string_view gateName,
                    AttributeId supply, std::string_view supplyPin) {
    const std::string net = element.Text(gate);
    // A GATE_BP attribute that holds "gate_bp" is a default nobody changed: the Pwr attribute is
    // tried next, then the net on the pin "PWR". Any other text, even an empty one, is returned as
    // it is.
    if (!EqualsNoCase(net, gateName)) return net;
    const std::string supplyNet = element.Text(supply);
    return supplyNet.empty() ? std::string(PinNetByName(element, supplyPin)) : supplyNet;
}

/// A value in braces as one factor of a product.
std::string AsFactor(std::string_view value) {
    // The outer pair is dropped only if the first bracket closes at the very end, so "{a}+{b}"
    // keeps its braces. The value must not be empty; the caller passes one that starts with a
    // brace.
    if (FindMatchingBracket(value, 0) == value.size() - 1) {
        value = value.substr(1, value.size() - 2);
    }
    // "{w}" becomes "w", but "{a+b}" becomes "(a+b)", as a bare sum would be split by the
    // multiplication that follows.
    const bool isCompound = value.find_first_of("+-*/ %^&()[]{}<>=") != kNotFound;
    return fmt::sprintf(isCompound ? "(%s)" : "%s", value);
}

bool EndsInScale(std::string_view value) {
    return HasSuffixNoCase("mil", value) || (!value.empty() && IsScaleLetter(value.back()));
}

class ProjectForm {
public:
    ProjectForm(const Element& element, ParameterText& text)
        : element_(element),
          text_(text),
          settings_(element.draft.Context().settings),
          shrink_(ShrinkOf(element.draft)) {}

    bool Add() {
        switch (element_.letter) {
            case 'C': AddScaledByArea(Value, "{%s*(%s*%s)}"); return true;
            case 'D': AddScaledByArea(Multi, "{%s*%s*%s}"); return true;
            case 'Q': AddScaledByArea(Multi, "{%s*(%s*%s)}"); return true;
            case 'L':
            case 'R': AddPassive(); return true;
            case 'I':
            case 'V': text_.AddAttributes({Value, SpiceLine, SpiceLine2}); return true;
            case 'T': AddTransmissionLine(); return true;
            case 'J': AddJfet(); return true;
            case 'M': AddMosfet(); return true;
            case kBlockLetter: AddCall(""); return true;
            default: break;
        }
        // Reached by letters without a case above. False must come before anything is added, so
        // that the ordinary form can still start on a clean text.
        if (!element_.IsProjectSubcircuit()) return false;
        AddCall(Text(SimLevel));
        return true;
    }

private:
    std::string Text(AttributeId id) const { return element_.Text(id); }

    /// The text when it is active, else nothing.
    std::string Active(AttributeId id) const {
        const std::string text = Text(id);
        return IsAttributeActive(text, settings_.NumberNotation()) ? text : "";
    }

    void AddNamedValue(const std::string& name, std::string_view value, std::string_view unit) {
        if (!IsNonCommentText(value)) return;
        text_.Add(name + "=%s", FormatValueInUnit(value, unit, settings_.modes.project));
    }

    void AddScaledByArea(AttributeId id, std::string_view shrunkFormat) {
        text_.AddAttributes({SpiceModel});
        if (shrink_) {
            // The format needs three %s: the attribute, then the factor for each of the two
            // dimensions. A capacitor of "2p" with 0.9 gives "{2p*(0.9*0.9)}".
            text_.Add(shrunkFormat, Text(id), {shrink_->factor, shrink_->factor});
        } else {
            text_.AddAttributes({id});
        }
        text_.AddAttributes({SpiceLine});
    }

    void AddPassive() {
        text_.AddAttributes({SpiceModel, Value});
        text_.Add("m=%s", Text(Multi));
        text_.AddAttributes({SpiceLine, SpiceLine2});
    }

    void AddTransmissionLine() {
        text_.Add("z0=%s", Text(Impedance));
        text_.Add("td=%s", Text(Value));
        text_.AddAttributes({SpiceLine, SpiceLine2});
    }

    void AddChannel(std::string_view length, std::string_view width) {
        if (shrink_) {
            // Sizes and resize count in microns, hence the common "*1u" at the end. A length of 2,
            // a factor of 0.9 and a resize of 0.1 give "L={((2*0.9)-0.1)*1u}"; the width is scaled
            // but loses no resize.
            text_.Add("L={((%s*%s)-%s)*1u}", length, {shrink_->factor, shrink_->resize});
            text_.Add("W={(%s*%s)*1u}", width, {shrink_->factor});
        } else {
            AddNamedValue("L", length, "u");
            AddNamedValue("W", width, "u");
        }
    }

    void AddJunctionArea(const std::string& name, std::string_view value) {
        if (!shrink_) return AddNamedValue(name, value, "p");
        // A plain "4" with 0.9 gives "AS={(4*0.9*0.9)*1p}". A value in braces gets no "1p", so it
        // has to bring its own scale.
        text_.Add(name + (HasBraces(value) ? "={%s*%s*%s}" : "={(%s*%s*%s)*1p}"), value,
                  {shrink_->factor, shrink_->factor});
    }

    void AddJunctionPerimeter(const std::string& name, std::string_view value) {
        if (!shrink_) return AddNamedValue(name, value, "u");
        // The resize is added here, where the channel length loses it: "8" with 0.9 and 0.1 gives
        // "PS={((8*0.9)+0.1)*1u}". With a value in braces the unit goes to the resize alone.
        text_.Add(name + (HasBraces(value) ? "={(%s*%s)+(%s*1u)}" : "={((%s*%s)+%s)*1u}"), value,
                  {shrink_->factor, shrink_->resize});
    }

    void AddJfet() {
        text_.AddAttributes({SpiceModel});
        // The shrunk formats don't test their values, so inactive sizes are emptied first. Without
        // a shrink, `AddNamedValue` passes over comments itself.
        if (shrink_) {
            AddChannel(Active(Length), Active(Width));
        } else {
            AddChannel(Text(Length), Text(Width));
        }
        text_.AddAttributes({SpiceLine});
    }

    void AddMosfet() {
        text_.AddAttributes({SpiceModel});
        AddChannel(Active(Length), Active(Width));
        AddJunctionArea("AS", Active(AreaS));
        AddJunctionArea("AD", Active(AreaD));
        AddJunctionPerimeter("PS", Active(PeriS));
        AddJunctionPerimeter("PD", Active(PeriD));
        // These count squares and parallel devices, not lengths, so no shrink applies.
        text_.Add("NRS=%s", ParenToBraceExpression(Active(Nrs)));
        text_.Add("NRD=%s", ParenToBraceExpression(Active(Nrd)));
        text_.Add("M=%s", ParenToBraceExpression(Active(Multi)));
        text_.AddAttributes({SpiceLine});
    }

    void AddCall(std::string_view level) {
        const std::string model = Text(SpiceModel);
        // The level follows the name without a blank: "opamp" and "2" give "opamp2". Without a
        // usable model the symbol's name takes its place.
        text_.Add("%s%s", IsNonCommentText(model) ? model : FoldedSymbolName(element_.symbol),
                  {level});
        text_.AddAttributes({SpiceLine});
    }

    const Element& element_;
    ParameterText& text_;
    const ProfileSettings& settings_;
    const std::optional<Shrink> shrink_;
};

}  // namespace

std::vector<std::string> NetsBeforePins(const Element& element) {
    if (element.letter != kBlockLetter || !element.draft.Context().InDorvaneMode()) return {};
    // The order is that of the nodes on the line. An empty entry is skipped by
    // `NodeLists::AddNamedNets`, and those after it then move up.
    return {element.Text(Pwr), element.Text(Rtn), GateNet(element, GateBp, "GATE_BP", Pwr, "PWR"),
            GateNet(element, GateBn, "GATE_BN", Rtn, "RTN")};
}

std::vector<std::string> NetsAfterPins(const Element& element) {
    if (!element.draft.Context().InDorvaneMode() || !element.IsProjectSubcircuit()) return {};
    return {element.Text(XDefTub), element.Text(XDefSub)};
}

bool AddProjectParameters(const Element& element, ParameterText& text) {
    return ProjectForm(element, text).Add();
}

std::string FormatValueInUnit(std::string_view value, std::string_view unit, ProjectMode mode) {
    const bool inDorvane = mode == ProjectMode::Dorvane;
    // The parenthesis is tested first, since such a value needs braces around it to count as an
    // expression: "(a+b)" gives "{((a+b))*1u}".
    if (value.starts_with('(')) return fmt::sprintf("{(%s)*1%s}", value, unit);
    if (!value.starts_with('{')) {
        // "2" becomes "2u", while outside Dorvane mode "5mil" keeps the scale it has.
        return fmt::sprintf("%s%s", value, !inDorvane && EndsInScale(value) ? "" : unit);
    }
    // Such a value already converts to base units, and a second factor would scale it twice:
    // "{W*1E-6}" is returned unchanged.
    if (inDorvane && (ContainsNoCase(value, "1E-6") || ContainsNoCase(value, "1E-12"))) {
        return std::string(value);
    }
    // In Dorvane mode "{a+b}" in microns becomes "{(a+b)*1E-6}"; the "p" of an area is written as
    // a letter in either case.
    return fmt::sprintf("{%s*1%s}", AsFactor(value), inDorvane && unit == "u" ? "E-6" : unit);
}

}  // namespace vorna
