/*
 * Turns a pointer position into a status line hint with a pointer shape, and into the expressions
 * that a click or release plots. HoverFeedback finds the object under the point and hands it to
 * ComponentFeedback or NetFeedback by type; the other feedback functions serve the modes of
 * choosing a reference, holding a probe and saving nodes. Names on the sheet are local, and
 * context.scope gives the hierarchical form under which voltages are looked up. HeldProbeFeedback
 * words what HeldProbeTargets plots, so the two have to change together. Nothing here alters the
 * context; each call works from it afresh.
 */
#include "schematic/editor/probing/probe_hints.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cmath>

#include "base/number_format.h"
#include "base/overloaded.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/nets/bus_names.h"
#include "waveform/data/expression/wave_expression.h"
#include "waveform/data/raw_dataset.h"

namespace vorna {
namespace {

/// How near the reference marker a press must be to move it.
constexpr int kMarkerReach = 8;
/// A bus label stands for its members with these indices.
constexpr int kBusLabelMembers = 32;

constexpr std::string_view kEditSuffix = "  Right click to edit.";

// None means that no direction could be worked out, and the caller's general shape stands in for
// an arrow.
std::string_view ArrowCursor(CurrentArrow arrow, std::string_view otherwise) {
    switch (arrow) {
        case CurrentArrow::Left: return "current-left";
        case CurrentArrow::Right: return "current-right";
        case CurrentArrow::Up: return "current-up";
        case CurrentArrow::Down: return "current-down";
        case CurrentArrow::None: break;
    }
    return otherwise;
}

std::optional<std::size_t> FindNamed(const RawDataset& dataset, std::string_view name) {
    // A dataset without rows counts as not having the variable, so callers that find one may read
    // row 0.
    return dataset.RowCount() > 0 ? dataset.FindVariable(name) : std::nullopt;
}

/// "  DC operating point: V(out) = 7.5V", or nothing.
std::string OperatingPointNote(const ProbeResults& results, std::string_view variable,
                               std::string_view unit) {
    const RawDataset* op = results.operatingPoint;
    if (!op) return {};
    const std::optional<std::size_t> found = FindNamed(*op, variable);
    // A variable can be found while its values are not loaded, and then there is no value to show.
    if (!found || !op->IsLoaded(*found)) return {};
    // The name is printed as the dataset spells it, which need not match the spelling asked for.
    return fmt::format("  DC operating point: {} = {}", op->Variables()[*found].name,
                       FormatValueWithSuffix(op->ValueAt(*found, 0), unit, results.notation));
}

std::string OperatingPointDissipation(const ProbeResults& results, const std::string& expression) {
    if (!results.operatingPoint || expression.empty()) return {};
    // The expression comes from the sheet and is not checked against the operating point first.
    // Whatever building or evaluating it throws turns into an empty note, so that a hover still
    // yields its hint.
    try {
        const RealWaveExpression power(expression, *results.operatingPoint,
                                       {.notation = results.notation});
        const double watts = power.At(0);
        // Infinity and NaN are dropped, since they would say nothing about power.
        if (!std::isfinite(watts)) return {};
        return "   Dissipation=" + FormatValueWithSuffix(watts, "W", results.notation);
    } catch (const std::exception&) {
        return {};
    }
}

/// The members of a bus label, as the results name them.
std::vector<std::string> BusLabelMembers(const ProbeContext& context, std::string_view net) {
    std::vector<std::string> members;
    // A missing index does not end the search. If the results hold d[0] and d[2] but not d[1],
    // both held members are returned, in index order.
    for (int index = 0; index < kBusLabelMembers; ++index) {
        const std::string member = context.scope.Net(fmt::format("{}[{}]", net, index));
        if (context.results.HoldsVoltage(member)) members.push_back(member);
    }
    return members;
}

bool IsBusLabelNet(const ProbeContext& context, std::string_view net) {
    // Names that are bus names themselves are left out here because BusNameMembers expands them by
    // their own text.
    return IsBusLabel(context.hits.GetSheet(), net) && !IsBusName(net);
}

/// The members of a bus name, as the results name them, whose voltages they hold.
std::vector<std::string> BusNameMembers(const ProbeContext& context, std::string_view net,
                                        bool wholeList) {
    std::vector<std::string> members;
    const auto expanded = wholeList ? ExpandBusNames(net) : ExpandBusMember(net);
    // A name that does not expand counts as having no members. value_or returns the vector by
    // value, and the loop keeps that temporary alive until it ends.
    for (const std::string& member : expanded.value_or(std::vector<std::string>())) {
        const std::string name = context.scope.Net(member);
        if (context.results.HoldsVoltage(name)) members.push_back(name);
    }
    return members;
}

// Picks the first case that applies: noise contribution, dissipation with `alt`, plottable
// current, and finally the edit hint. The operating point note is then added to whichever hint was
// chosen. A `pinOrder` of 0 means the body, for which the current of the whole component is
// probed.
ProbeFeedback ComponentFeedback(const ProbeContext& context, const SymbolInstance& instance,
                                int pinOrder, bool alt) {
    const ProbeResults& results = context.results;
    const std::string name = context.scope.Instance(InstanceName(instance));
    const ProbeCurrent current = ProbeCurrentName(instance, name, pinOrder);
    const bool editable = IsEditableInstance(instance, context.settings);
    const std::string_view editSuffix = editable ? kEditSuffix : "";
    const CompilesTest compiles = [&results](const std::string& expression) {
        return results.Compiles(expression);
    };

    ProbeFeedback feedback;
    // Declared out here because the condition below assigns it and its branch prints it. The tests
    // before the assignment keep the expression from being built unless `alt` is set and there are
    // rows to plot.
    std::optional<std::string> dissipation;
    // In noise results a component's contribution is looked up as a voltage under the component's
    // own name, so this case comes before those that look for currents.
    if (results.IsNoise() && results.HoldsVoltage(name)) {
        feedback = {fmt::format("Left-click to plot V({}), the total output referred spectral "
                                "noise density from {}.{}",
                                name, name, editSuffix),
                    "voltage-probe"};
    } else if (alt && results.HasData() &&
               (dissipation = DissipationExpression(instance, context.scope, compiles)) &&
               !dissipation->empty() && results.Compiles(*dissipation)) {
        feedback = {fmt::format("Left-click to plot {} dissipation: {}", name, *dissipation),
                    "dissipation-probe"};
    } else if (results.HasData() && results.Holds(current.name)) {
        // The name already carries the pin where there is one: pin order 2 of a Q device called Q1
        // gives "Ib(Q1)", its body "I(Q1)".
        feedback.hint = fmt::format("Left-click to plot {}.{}", current.name, editSuffix);
        // A terminal current is drawn by the side of the body its pin is on, a whole-device
        // current by the line from pin 1 to pin 2.
        feedback.cursor =
            current.isTerminal
                ? ArrowCursor(PinCurrentArrow(context.hits.GetSheet(), instance, pinOrder),
                              "pin-current")
                : ArrowCursor(TwoPinCurrentArrow(instance), "current-probe");
    } else {
        feedback.cursor = "hand";
        if (editable) {
            feedback.hint = fmt::format("Right click to edit {}.", name);
        } else {
            feedback.hint = "This Component can not be edited.";
            const SymbolDef* symbol = instance.symbol;
            const std::string_view description =
                symbol ? SymbolAttributeText(*symbol, AttributeId::Description) : "";
            const std::string_view value =
                symbol ? SymbolAttributeText(*symbol, AttributeId::Value) : "";
            if (HasPrefixNoCase("QJ", value) && !description.empty()) feedback.hint = description;
        }
    }

    const char letter = InstanceDeviceLetter(instance);
    // C and A devices get neither a current nor a dissipation from the operating point.
    if (letter == 'C' || letter == 'A') return feedback;
    feedback.hint += OperatingPointNote(results, current.name, "A");
    if (std::string_view("JMQZ").find(letter) == kNotFound || letter == '\0') {
        // No compile test is passed because only the fourth-pin terms of M and Q use it, and both
        // letters are excluded by the condition above. An absent expression becomes an empty one,
        // which adds no note.
        const auto power = DissipationExpression(instance, context.scope, nullptr);
        feedback.hint += OperatingPointDissipation(results, power.value_or(""));
    }
    return feedback;
}

// Takes the local net name. Ground is settled first and returns without an operating point note;
// the other cases fall through to the end, where the note is added. The order of the cases
// matters: a noise output is recognised before ordinary voltages, and a net the results hold
// before a bus label.
ProbeFeedback NetFeedback(const ProbeContext& context, std::string_view net, bool onLabel,
                          Point point) {
    const ProbeResults& results = context.results;
    const ProbeNodes& nodes = context.nodes;
    if (net == "0") {
        // Ground measured against the reference is the negated reference voltage: with reference
        // "b" the click plots -V(b).
        if (!nodes.reference.empty()) {
            return {fmt::format("Click to plot -V({}).", nodes.reference), "voltage-probe"};
        }
        return onLabel ? ProbeFeedback{"Right click to net label.", "text"}
                       : ProbeFeedback{"This is ground.", "cross"};
    }

    const std::string hierarchical = context.scope.Net(net);
    ProbeFeedback feedback;
    // The output nodes are compared with the local name, while the voltage looked up is the fixed
    // name "onoise" and not that of the net.
    if (results.IsNoise() && results.IsNoiseOutput(net) && results.HoldsVoltage("onoise")) {
        feedback = {"Click to plot V(onoise), total output refered noise.", "voltage-probe"};
    } else if (results.HasData() && results.HoldsVoltage(hierarchical)) {
        // Without a reference, net "a" plots V(a); with reference "b" it plots V(a,b). On the
        // reference itself a difference would be zero, so the hint only names it and offers the
        // drag when the point is near the marker.
        if (nodes.reference.empty()) {
            feedback = {fmt::format("Click to plot V({}).", hierarchical), "voltage-probe"};
        } else if (hierarchical != nodes.reference) {
            feedback = {fmt::format("Click to plot V({},{}).", hierarchical, nodes.reference),
                        "voltage-probe"};
        } else if (nodes.HitsReferenceMarker(point)) {
            feedback = {
                fmt::format("This is the reference node, V({}).  Drag to move.", hierarchical),
                "reference-probe"};
        } else {
            feedback = {fmt::format("This is the reference node, V({}).", hierarchical),
                        "held-probe"};
        }
    } else if (results.HasData() && IsBusLabelNet(context, net)) {
        feedback.hint = fmt::format("This is bus {}[n]", net);
        const std::vector<std::string> members = BusLabelMembers(context, net);
        if (!members.empty()) {
            // The comma is part of the text so that the format below serves both cases: bus d with
            // reference r gives V(d[0],r), and without one V(d[0]).
            const std::string against =
                nodes.reference.empty() ? std::string() : "," + nodes.reference;
            feedback = {fmt::format("Click to plot V({}{}).", members.front(), against),
                        "voltage-probe"};
        }
    } else if (!onLabel) {
        // Reached when there is no voltage to plot, so the hint only identifies the net. The bus
        // test uses the local name; the ground test uses the hierarchical one, because a local net
        // can be ground further up.
        feedback.hint = IsBusName(net) ? fmt::format("This is bus {}", net)
                        : EqualsNoCase(hierarchical, "0")
                            ? std::string("This is ground.")
                            : fmt::format("This is node {}.", hierarchical);
    } else {
        // The hierarchical name is added in brackets only where it differs from the local name by
        // more than case.
        feedback.hint =
            EqualsNoCase(hierarchical, net)
                ? fmt::format("Right click to edit node \"{}\".", net)
                : fmt::format("Right click to edit node \"{}\" ({}).", net, hierarchical);
        feedback.cursor = "text";
    }
    feedback.hint += OperatingPointNote(results, fmt::format("V({})", hierarchical), "V");
    return feedback;
}

std::optional<ProbeFeedback> WireCurrentFeedback(const ProbeContext& context, const Wire& wire,
                                                 Point point, bool alt) {
    const Sheet& sheet = context.hits.GetSheet();
    // An empty result here and below makes HoverFeedback fall back to the feedback for the wire's
    // net.
    if (!alt || !context.results.HasData() || !WireQualifiesForCurrent(sheet, wire, point)) {
        return std::nullopt;
    }
    const std::string current = WireCurrentExpression(sheet, wire, context.scope);
    // The expression is put together from the sheet alone, so it may name a current that the
    // results do not hold; compiling it against them finds that out.
    if (current.empty() || !context.results.Compiles(current)) return std::nullopt;
    return ProbeFeedback{fmt::format("Click to plot wire current {}", current),
                         wire.p1.y == wire.p2.y ? "current-right" : "current-down"};
}

bool IsNearShape(const HitTester& hits, Point point) {
    return hits.NearestLine(point) || hits.NearestArc(point) || hits.NearestCircle(point) ||
           hits.NearestRectangleEdge(point);
}

int PinOrderOf(const PinHit& hit) {
    // Needs a hit whose instance has a symbol, as neither pointer is tested. The order read is the
    // pin's SPICE order, which may differ from its index in the symbol.
    return hit.instance->symbol->pins[hit.pin].spiceOrder;
}

}  // namespace

bool ProbeResults::HasData() const {
    // The other queries of ProbeResults go through this test first, so they can be asked while
    // `waveforms` is null and then answer false.
    return waveforms && waveforms->RowCount() > 0;
}

bool ProbeResults::Holds(std::string_view variable) const {
    return HasData() && waveforms->FindVariable(variable).has_value();
}

bool ProbeResults::HoldsVoltage(std::string_view net) const {
    return Holds(fmt::format("V({})", net));
}

bool ProbeResults::Compiles(const std::string& expression) const {
    // Without rows nothing compiles, so an expression that is well formed in itself is still
    // refused.
    return HasData() && !FindExpressionError(expression, *waveforms, {.notation = notation});
}

bool ProbeResults::IsNoise() const {
    return HasData() && waveforms->Header().IsNoise();
}

bool ProbeResults::IsNoiseOutput(std::string_view net) const {
    if (!IsNoise()) return false;
    const std::vector<std::string>& outputs = waveforms->Header().outputNodes;
    return std::ranges::any_of(outputs, [net](const std::string& output) {
        // Empty entries are passed over, since they would match a wire whose net has no name.
        return !output.empty() && EqualsNoCase(output, net);
    });
}

bool ProbeNodes::HitsReferenceMarker(Point point) const {
    // The marker position means nothing while no reference is set. The comparison is strict, so a
    // press up to 7 units away on both axes hits and one 8 units away misses.
    return !reference.empty() && std::abs(point.x - referenceMarker.x) < kMarkerReach &&
           std::abs(point.y - referenceMarker.y) < kMarkerReach;
}

bool IsEditableInstance(const SymbolInstance& instance, const ProfileSettings& settings) {
    return !EqualsNoCase(InstanceDefSubstrate(instance, settings), "noedit") &&
           !IsValue2Subcircuit(instance);
}

std::optional<std::string> NetAt(const HitTester& hits, Point point) {
    // Pins and component bodies yield no net, even where a pin is connected. Attribute texts are
    // not searched, unlike in HoverFeedback.
    const std::optional<SheetHit> hit = hits.ObjectAt(point);
    if (!hit) return std::nullopt;
    if (const auto* flag = std::get_if<FlagHit>(&*hit)) return flag->flag->name;
    if (const auto* wire = std::get_if<WireHit>(&*hit)) return wire->wire->net;
    return std::nullopt;
}

ProbeFeedback HoverFeedback(const ProbeContext& context, Point point, bool alt) {
    const std::optional<SheetHit> hit = context.hits.ObjectOrTextAt(point);
    if (!hit) {
        // Graphic shapes are tried only when no other object is hit, so anything else lying over
        // them takes precedence.
        if (!IsNearShape(context.hits, point)) return {};
        return {"Right click to edit line type of this graphic object (solid, dash, dot, etc.)"};
    }
    // The visitors must all return ProbeFeedback, which is why it is spelled out where a braced
    // list alone would not give the type.
    return std::visit(
        Overloaded{
            [&](const FlagHit& found) {
                return NetFeedback(context, found.flag->name, true, point);
            },
            [&](const BusTapHit&) { return ProbeFeedback{}; },
            [&](const PinHit& found) {
                return ComponentFeedback(context, *found.instance, PinOrderOf(found), alt);
            },
            [&](const WireHit& found) {
                // The argument of value_or is evaluated even when there is a wire current, which
                // is harmless because NetFeedback changes nothing.
                return WireCurrentFeedback(context, *found.wire, point, alt)
                    .value_or(NetFeedback(context, found.wire->net, false, point));
            },
            [&](const InstanceHit& found) {
                // Pin order 0 stands for no particular pin, so the body shows the current of the
                // whole component.
                return ComponentFeedback(context, *found.instance, 0, alt);
            },
            [&](const WindowHit& found) {
                const std::string_view value =
                    InstanceAttributeShownText(*found.instance, found.attribute->id);
                if (found.attribute->id == AttributeId::InstName) {
                    return ProbeFeedback{fmt::format("Right click to edit the Name of {}", value),
                                         "text"};
                }
                return ProbeFeedback{
                    fmt::format("Right click to edit \"{}\", the {} of {}", value,
                                AttributeName(found.attribute->id), InstanceName(*found.instance)),
                    "text"};
            },
            [&](const TextHit& found) {
                return ProbeFeedback{fmt::format("Right click to edit \"{}\"", found.text->text),
                                     "text"};
            },
        },
        *hit);
}

ProbeFeedback ReferenceChoiceFeedback(const ProbeContext& context, Point point, bool leftDown) {
    // Returned unchanged wherever the point offers no node that can become the reference: the held
    // probe shape with an empty hint.
    ProbeFeedback feedback = {{}, "held-probe"};
    const std::optional<std::string> net = NetAt(context.hits, point);
    if (!net) return feedback;
    const std::string node = context.scope.Net(*net);
    // Ground is accepted before the results are asked, so it can be restored as the reference
    // without a waveform of its own.
    if (IsGroundNetName(node)) {
        const char* hint = leftDown ? "Release to restore node %s as the reference node."
                                    : "Click to restore node %s as the reference node.";
        // The text is picked at run time, which printf-style formatting accepts.
        return {fmt::sprintf(hint, node), "reference-probe"};
    }
    if (!context.results.HoldsVoltage(node)) return feedback;
    const char* hint = leftDown ? "Release to make node %s the reference node."
                                : "Click to make node %s the reference node.";
    return {fmt::sprintf(hint, node), "reference-probe"};
}

// Describes the difference between the held node and the one under the point. Holding "a" over "b"
// announces V(a,b), over ground V(a), and holding ground over "b" announces -V(b).
ProbeFeedback HeldProbeFeedback(const ProbeContext& context, Point point) {
    const std::string& held = context.nodes.held;
    const std::optional<std::string> net = NetAt(context.hits, point);
    if (!net) return {{}, "held-probe"};
    const std::string node = context.scope.Net(*net);
    if (IsGroundNetName(node)) {
        return {fmt::format("Release Left button to plot V({}).", held), "reference-probe"};
    }
    if (node == held)
        return {fmt::format("Release Left button to plot V({}).", held), "held-probe"};
    // The other node needs a voltage in the results before a difference is offered. The held node
    // was dealt with above and skips this test.
    if (!context.results.HoldsVoltage(node)) return {{}, "held-probe"};
    if (IsGroundNetName(held)) {
        return {fmt::format("Release Left button to plot -V({}).", node), "reference-probe"};
    }
    return {fmt::format("Release Left button to plot V({},{}).", held, node), "reference-probe"};
}

// Works with the names as they stand on the sheet, without the hierarchical form or a look into
// the results.
ProbeFeedback SaveNodeFeedback(const ProbeContext& context, Point point) {
    ProbeFeedback feedback = {"Select voltages and currents to save from the simulation"};
    const std::optional<SheetHit> hit = context.hits.ObjectAt(point);
    if (!hit) return feedback;
    if (const std::optional<std::string> net = NetAt(context.hits, point)) {
        if (IsGroundNetName(*net)) return {"This node is ground and is not saved."};
        return {fmt::format("Left click to save V({}).", *net), "voltage-probe"};
    }
    // Stays null for a hit that is neither a net nor a component, such as a bus tap, and the
    // general hint is then returned.
    const SymbolInstance* instance = nullptr;
    if (const auto* pin = std::get_if<PinHit>(&*hit)) instance = pin->instance;
    if (const auto* body = std::get_if<InstanceHit>(&*hit)) instance = body->instance;
    if (!instance) return feedback;
    return {fmt::format("Left-click to save the current through {}.", InstanceName(*instance)),
            "current-probe"};
}

std::vector<std::string> HeldProbeTargets(const ProbeContext& context, Point point) {
    const std::string& held = context.nodes.held;
    const std::optional<std::string> net = NetAt(context.hits, point);
    if (!net) return {};
    const std::string node = context.scope.Net(*net);
    // Leaving the held node asks for a difference, with ground reduced to a single voltage.
    // Releasing on the same node asks for that node itself, and only then is a bus opened into its
    // members.
    if (node != held) {
        if (IsGroundNetName(node)) return {fmt::format("V({})", held)};
        if (IsGroundNetName(held)) return {fmt::format("-V({})", node)};
        return {fmt::format("V({},{})", held, node)};
    }
    std::vector<std::string> members;
    if (IsBusName(*net)) {
        members = BusNameMembers(context, *net, false);
    } else if (IsBusLabelNet(context, *net)) {
        members = BusLabelMembers(context, *net);
    } else {
        members = {node};
    }
    // Bus members come filtered by what the results hold; a plain node is passed on without that
    // test. The list can therefore be empty for a bus.
    for (std::string& member : members) member = fmt::format("V({})", member);
    return members;
}

// Needs a reference to be set, because its name is put into every expression. With reference "r",
// net "a" gives V(a,r), ground gives -V(r), and the reference itself gives nothing, since the
// difference would be zero.
std::vector<std::string> ReferencedVoltages(const ProbeContext& context, std::string_view net) {
    const std::string& reference = context.nodes.reference;
    const auto against = [&reference](std::vector<std::string> members) {
        for (std::string& member : members) member = fmt::format("V({},{})", member, reference);
        return members;
    };
    // Bus labels are recognised by the local name, so this comes before the name is made
    // hierarchical.
    if (IsBusLabelNet(context, net)) return against(BusLabelMembers(context, net));
    const std::string node = context.scope.Net(net);
    if (node == reference) return {};
    if (IsBusName(node)) return against(BusNameMembers(context, node, true));
    // Comes before the voltage test because ground needs no waveform of its own: only the
    // reference voltage is plotted.
    if (IsGroundNetName(node)) return {fmt::format("-V({})", reference)};
    if (!context.results.HoldsVoltage(node)) return {};
    return {fmt::format("V({},{})", node, reference)};
}

}  // namespace vorna
