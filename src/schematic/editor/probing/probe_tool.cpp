/*
 * Turns pointer events on a sheet into plots of the last run. A press finds the object under the
 * pointer: a component plots its current or, with Alt, its power, while a net becomes the held
 * probe if no reference node is set. The release then works out what to plot from the held node
 * and the place of the pointer. The held and the reference node live in the prober, which also
 * paints their markers; the tool itself keeps the choosing state, the double-clicked block and the
 * cached feedback. Presses, moves and releases drop that cache, so the next question for cursor or
 * hint works it out anew.
 */
#include "schematic/editor/probing/probe_tool.h"

#include "base/overloaded.h"
#include "base/path.h"
#include "schematic/editor/document/hierarchy.h"
#include "schematic/editor/probing/prober.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/nets/bus_names.h"
#include "shell/app_context.h"
#include "shell/run/select_saved_waveforms_dialog.h"
#include "symbol/dialogs/select_instance_dialog.h"
#include "waveform/data/pin_currents.h"

namespace vorna {
namespace {

/// Calls `use` with all that the probes look at, as the view is now.
template <class Use>
auto WithProbeContext(const CDrxView& view, const Prober& prober, Use use) {
    // The three are named locals so that they live until `use` returns. The result comes back by
    // value and must not point into them.
    const HitTester hits = view.Hits();
    const ProbeScope scope = prober.Scope();
    const ProbeResults results = prober.Results();
    return use(ProbeContext{hits, scope, results, prober.Nodes(), view.App().Settings()});
}

}  // namespace

const ProbeFeedback& ProbeTool::Feedback() const {
    // An empty optional means "not worked out yet". Feedback with nothing in it, as when there is
    // no pointer, is cached like any other.
    if (!feedback_) feedback_ = FindFeedback();
    return *feedback_;
}

ProbeFeedback ProbeTool::FindFeedback() const {
    const std::optional<PointerEvent> pointer = GetView().Tools().Pointer();
    if (!pointer) return {};
    const bool holding = !prober_.Nodes().held.empty();
    return WithProbeContext(GetView(), prober_, [&](const ProbeContext& context) {
        const Point point = pointer->sheet;
        // The order of these tests sets the precedence. Choosing a reference wins even over a held
        // probe, and a button held down without a probe shows nothing, so hover hints appear only
        // with the button up.
        if (choosingReference_) return ReferenceChoiceFeedback(context, point, pointer->leftDown);
        if (holding && pointer->leftDown) return HeldProbeFeedback(context, point);
        if (pointer->leftDown) return ProbeFeedback{};
        if (prober_.SaveNodeDialog()) return SaveNodeFeedback(context, point);
        return HoverFeedback(context, point, pointer->Alt());
    });
}

bool ProbeTool::HoldsDrag() const {
    return choosingReference_ || !prober_.Nodes().held.empty();
}

void ProbeTool::Cancel() {
    feedback_.reset();
    choosingReference_ = false;
    // Forgetting the block matters as well, or a release after the cancel would still open it.
    doubleClickedBlock_.reset();
    prober_.DropHeldProbe();
}

void ProbeTool::OnMove(const PointerEvent& event) {
    feedback_.reset();
    // A move with the button up means that the release never reached this tool, so the probe would
    // otherwise stay held with no button down.
    if (!event.leftDown && !prober_.Nodes().held.empty()) prober_.DropHeldProbe();
}

bool ProbeTool::OnRightPress(const PointerEvent& /*event*/) {
    if (prober_.Nodes().held.empty()) return false;
    prober_.DropHeldProbe();
    return true;
}

void ProbeTool::OnPress(const PointerEvent& event) {
    // The press can change what the feedback depends on, such as the held node, so the cache is
    // dropped after it rather than before.
    PressAt(event);
    feedback_.reset();
}

void ProbeTool::PressAt(const PointerEvent& event) {
    // A block left over from an earlier press must not open on the release of this one.
    doubleClickedBlock_.reset();
    const Point point = event.sheet;
    // ChooseReference cancels the tool, which ends the choosing, so the release of this same click
    // does not choose a second time.
    if (choosingReference_) return prober_.ChooseReference(point);
    if (prober_.Nodes().HitsReferenceMarker(point)) {
        // The reference is dragged to its new place.
        prober_.Nodes().reference.clear();
        // From here the release picks the new reference. Where it finds no suitable net, the
        // reference stays cleared, so dragging the marker away removes it.
        choosingReference_ = true;
        return GetView().update();
    }
    const std::optional<SheetHit> hit = GetView().Hits().ObjectAt(point);
    // While the run asks which waveforms to save, a click picks one.
    if (prober_.SaveNodeDialog()) return hit ? PickSavedWaveform(*hit, event) : void();
    if (!hit) return;
    if (const auto* body = std::get_if<InstanceHit>(&*hit); body && event.isDoubleClick) {
        if (InstanceDeviceLetter(*body->instance) == '\0') {
            // An index is kept rather than a pointer, because the vector of instances may change
            // before the release. The press then goes on and probes the body like a single click.
            doubleClickedBlock_ = body->instance - GetView().GetSheet().instances.data();
        }
    }
    if (!prober_.Waveforms()) return;
    // Noise results take a path of their own, which holds no node and uses no reference.
    if (prober_.Results().IsNoise()) return ProbeNoise(*hit, event);
    std::visit(Overloaded{
                   [&](const FlagHit& found) { ProbeNet(found.flag->name, nullptr, event); },
                   [&](const WireHit& found) { ProbeNet(found.wire->net, found.wire, event); },
                   [&](const PinHit& found) {
                       // The pin is passed on by its SPICE order, not by its index in the symbol;
                       // the body passes 0 instead.
                       const SymbolPin& pin = found.instance->symbol->pins[found.pin];
                       ProbeComponent(*found.instance, pin.spiceOrder, event);
                   },
                   [&](const InstanceHit& found) { ProbeComponent(*found.instance, 0, event); },
                   [](const auto&) {},
               },
               *hit);
}

void ProbeTool::ProbeNoise(const SheetHit& hit, const PointerEvent& event) {
    std::string name;
    if (const auto* flag = std::get_if<FlagHit>(&hit)) name = flag->flag->name;
    if (const auto* wire = std::get_if<WireHit>(&hit)) name = wire->wire->net;
    if (const auto* pin = std::get_if<PinHit>(&hit)) name = InstanceName(*pin->instance);
    if (const auto* body = std::get_if<InstanceHit>(&hit)) name = InstanceName(*body->instance);
    if (name.empty()) return;
    const std::string node = prober_.Scope().Instance(name);
    // The output node is plotted under the fixed name "V(onoise)". Any other node keeps its own,
    // so "R1" gives "V(R1)".
    const bool isOutput = prober_.Results().IsNoiseOutput(node);
    prober_.Plot({"V(" + (isOutput ? std::string("onoise") : node) + ")"}, event.Ctrl());
}

void ProbeTool::PickSavedWaveform(const SheetHit& hit, const PointerEvent& event) {
    const ProbeScope scope = prober_.Scope();
    std::string name;
    if (const auto* flag = std::get_if<FlagHit>(&hit))
        name = "V(" + scope.Net(flag->flag->name) + ")";
    if (const auto* wire = std::get_if<WireHit>(&hit))
        name = "V(" + scope.Net(wire->wire->net) + ")";
    const SymbolInstance* instance = nullptr;
    if (const auto* pin = std::get_if<PinHit>(&hit)) instance = pin->instance;
    if (const auto* body = std::get_if<InstanceHit>(&hit)) instance = body->instance;
    // A pin counts as its whole device here, so a pin of R1 picks "I(R1)" just as its body does; a
    // block U1 gives "Ix(U1)".
    if (instance && !event.Alt()) {
        const char letter = InstanceDeviceLetter(*instance);
        const bool isBlock = letter == 'X' || letter == '\0';
        name = fmt::format("{}({})", isBlock ? "Ix" : "I", scope.Instance(InstanceName(*instance)));
    }
    if (SelectSavedWaveformsDialog* dialog = prober_.SaveNodeDialog()) {
        dialog->SelectName(name, event.Ctrl());
    }
}

void ProbeTool::ProbeComponent(SymbolInstance& instance, int pinOrder, const PointerEvent& event) {
    const ProbeScope scope = prober_.Scope();
    const ProbeResults results = prober_.Results();
    // With data present, Alt asks for power only: a component without a formula plots nothing
    // instead of falling back to its current.
    if (event.Alt() && results.HasData()) {
        const CompilesTest compiles = [&results](const std::string& expression) {
            return results.Compiles(expression);
        };
        const auto power = DissipationExpression(instance, scope, compiles);
        if (power && !power->empty()) prober_.Plot({*power}, event.Ctrl());
        return;
    }
    const std::string_view name = InstanceName(instance);
    std::vector<std::string> currents;
    if (IsBusName(name)) {
        // A component with a bus name stands for several devices, and each member gives the
        // current of the same pin.
        for (const std::string& member : ExpandBusMember(name).value_or(currents)) {
            currents.push_back(ProbeCurrentName(instance, scope.Instance(member), pinOrder).name);
        }
    } else {
        const std::string current = ProbeCurrentName(instance, scope.Instance(name), pinOrder).name;
        // The component is single, but its pin may be a bus. With the prefix "Ix(U1:" and the
        // member "D0" the entry becomes "Ix(U1:D0)". A name that does not expand is plotted as it
        // stands.
        const std::optional<BusPinCurrent> bus = IsValidPinCurrent(current);
        const auto members = bus ? ExpandBusNames(bus->bus) : std::nullopt;
        if (!members) return void(prober_.Plot({current}, event.Ctrl()));
        for (const std::string& member : *members) currents.push_back(bus->prefix + member + ")");
    }
    // Only members found in the results are offered, so the choice in Plot has no entry without
    // data. When none remains, nothing is plotted.
    std::erase_if(currents, [&](const std::string& current) { return !results.Holds(current); });
    if (!currents.empty()) prober_.Plot(std::move(currents), event.Ctrl());
}

void ProbeTool::ProbeNet(std::string_view net, const Wire* wire, const PointerEvent& event) {
    const ProbeScope scope = prober_.Scope();
    const ProbeResults results = prober_.Results();
    Sheet& sheet = GetView().GetSheet();
    // A flag passes no wire and so skips this. An Alt click too near another wire's end also falls
    // through and probes the voltage, whereas a wire that qualifies but has no current sum plots
    // nothing.
    if (wire && event.Alt() && results.HasData() &&
        WireQualifiesForCurrent(sheet, *wire, event.sheet)) {
        const std::string current = WireCurrentExpression(sheet, *wire, scope);
        if (!current.empty()) prober_.Plot({current}, event.Ctrl());
        return;
    }
    // With a reference set, the press already names both nodes, so it plots directly and holds no
    // probe.
    if (!prober_.Nodes().reference.empty()) {
        const auto voltages = WithProbeContext(
            GetView(), prober_,
            [&](const ProbeContext& context) { return ReferencedVoltages(context, net); });
        if (!voltages.empty()) prober_.Plot(voltages, event.Ctrl());
        return;
    }
    ProbeNodes& nodes = prober_.Nodes();
    // The node is stored under its name in the results, and an empty text stands for no held
    // probe.
    nodes.held = scope.Net(net);
    nodes.heldMarker = event.sheet;
    GetView().update();
}

void ProbeTool::OnRelease(const PointerEvent& event) {
    ReleaseAt(event);
    feedback_.reset();
}

void ProbeTool::ReleaseAt(const PointerEvent& event) {
    const Point point = event.sheet;
    // The flag is cleared in the test itself, so the choosing ends with this release whatever lies
    // under the pointer.
    if (std::exchange(choosingReference_, false)) {
        prober_.ChooseReference(point);
    } else if (!prober_.Nodes().held.empty()) {
        const auto targets = WithProbeContext(GetView(), prober_, [&](const ProbeContext& context) {
            return HeldProbeTargets(context, point);
        });
        // The targets are worked out from the held node, so they come first. The probe is dropped
        // before Plot, which may wait on a dialog.
        prober_.DropHeldProbe();
        if (!targets.empty()) prober_.Plot(targets, event.Ctrl());
    } else if (const auto block = std::exchange(doubleClickedBlock_, std::nullopt)) {
        const std::vector<SymbolInstance>& instances = GetView().GetSheet().instances;
        // The sheet may have lost instances since the press, so the index is checked again.
        if (*block < instances.size()) OpenBlock(instances[*block]);
    }
    prober_.DropHeldProbe();
}

void ProbeTool::OpenBlock(const SymbolInstance& instance) {
    CDrxDoc& document = GetView().Doc();
    const auto path =
        FindBlockSchematic(instance.symbolName, document.Path().parent_path(), document.Model());
    // A block whose schematic is this very file is not opened, since the document would become its
    // own child.
    if (!path || IsSameFile(*path, document.Path())) return;
    std::string member;
    if (const std::string_view name = InstanceName(instance); IsBusName(name)) {
        // An instance with a bus name stands for several blocks, so the user picks the one to look
        // into; cancelling opens nothing. For a single instance `member` stays empty.
        const auto chosen =
            RunSelectInstanceDialog(ExpandBusNames(name).value_or(std::vector<std::string>()));
        if (!chosen) return;
        member = *chosen;
    }
    // The instance may lie in a sheet that opening the block has changed.
    const SymbolInstance parent = instance;
    // The binding tells the opened sheet which instance it shows.
    if (CDrxDoc* block = OpenOrActivateSchematic(GetView().App(), *path)) {
        block->BindToBlockInstance(document, parent, member);
    }
}

}  // namespace vorna
