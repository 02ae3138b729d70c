/*
 * Keeps the probe state of one view and carries its plots to the waveform window. The constructor
 * installs the ProbeTool as the view's idle tool; the tool reports clicks back here, and the
 * prober changes the shared nodes, plots entries or looks up the dialog for saved waveforms.
 * Changes made through the prober end in ShowChange, which drops the tool's cached feedback and
 * repaints the markers. Scope, results and waveforms are looked up anew on each call, since a run
 * or a closed window can replace them.
 */
#include "schematic/editor/probing/prober.h"

#include <QPainter>

#include "platform/artwork.h"
#include "platform/dialogs/messages.h"
#include "schematic/editor/demo/demo_runner.h"
#include "schematic/editor/document/hierarchy.h"
#include "schematic/editor/probing/probe_tool.h"
#include "schematic/editor/properties/net_menu.h"
#include "schematic/editor/running/sheet_runner.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/nets/bus_names.h"
#include "shell/app_context.h"
#include "symbol/dialogs/select_instance_dialog.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {
namespace {

using namespace cmd::schematic;

/// A marker is drawn this far above its point, so that its tip stands on it.
constexpr int kMarkerLift = 23;

/// "V(a[3])" gives "a[3]"; nothing for any other text.
std::optional<std::string> NodeOfVoltage(std::string_view text) {
    if (!text.starts_with("V(") || !text.ends_with(')')) return std::nullopt;
    // Text that passes both tests has at least three characters, so the length cannot wrap below
    // zero: "V(a)" has 4 and leaves 1.
    const std::string_view node = text.substr(2, text.size() - 3);
    // This turns away "V(a,b)" and also "V(a)-V(b)", whose inner part would read "a)-V(b".
    if (node.find_first_of(",()") != std::string_view::npos) return std::nullopt;
    return std::string(node);
}

/// Offers the entries, shown as voltages when they all are; a single entry needs no choice.
std::optional<std::string> ChooseEntry(std::vector<std::string> entries) {
    std::vector<std::string> nodes;
    for (const std::string& entry : entries) {
        if (const auto node = NodeOfVoltage(entry)) nodes.push_back(*node);
    }
    // "V(a)" and "V(b)" are offered as "a" and "b", and the choice is wrapped again. With "V(a)"
    // and "I(R1)" only one of two is a voltage, so both are shown in full.
    if (entries.size() > 1 && nodes.size() == entries.size()) {
        const auto node = RunSelectInstanceDialog(std::move(nodes), MemberKind::Voltage);
        return node ? std::optional("V(" + *node + ")") : std::nullopt;
    }
    return RunSelectInstanceDialog(std::move(entries));
}

void DrawMarker(QPainter& painter, const Viewport& viewport, Point point, std::string_view name) {
    const QPoint tip = viewport.Transform().ToDevice(point);
    // The lift is taken in device units after the transform, so it stays the same at every zoom: a
    // tip at (100, 80) puts the pixmap's top left corner at (100, 57).
    painter.drawPixmap(tip - QPoint(0, kMarkerLift), Cursor(name).pixmap());
}

}  // namespace

Prober::Prober(CDrxView& view, NetMenu& netMenu) : view_(view), netMenu_(netMenu) {
    view.Tools().SetIdleTool(std::make_unique<ProbeTool>(view, *this));
    // The test is run anew whenever it is asked, so both commands follow the current results.
    // Noise results are left out because probing them uses no reference.
    const auto canChoose = [this] {
        const ProbeResults results = Results();
        return Waveforms() && !results.IsNoise();
    };
    view.Bind(kSetProbeReference, [this] { BeginSetProbeReference(); }).EnabledWhen(canChoose);
    view.Bind(kMarkReference, [this] { MarkContextNetAsReference(); }).EnabledWhen(canChoose);
}

ProbeScope Prober::Scope() const {
    return {view_.Doc().Block(), view_.Doc().Model().project};
}

CRawDoc* Prober::Waveforms() const {
    return dynamic_cast<CRawDoc*>(view_.Doc().Results().Waveforms());
}

ProbeResults Prober::Results() const {
    const CRawDoc* waveforms = Waveforms();
    // The result points into the waveforms and the operating point without owning them, so it must
    // not be kept beyond the event at hand.
    return {.waveforms = waveforms ? &waveforms->Dataset() : nullptr,
            .operatingPoint = view_.Doc().Results().operatingPoint.get(),
            .notation = view_.App().Settings().NumberNotation()};
}

bool Prober::Plot(std::vector<std::string> entries, bool remove) {
    CRawDoc* waveforms = Waveforms();
    if (!waveforms || entries.empty()) return false;
    // A cancelled choice comes back empty and plots nothing.
    const std::optional<std::string> chosen = ChooseEntry(std::move(entries));
    // The dialog may have outlived the waveform window.
    waveforms = Waveforms();
    if (!chosen || !waveforms) return false;
    return waveforms->AddProbeTrace(*chosen, remove ? ProbeAction::Remove : ProbeAction::Add);
}

void Prober::OnEditModeEnded() {
    ClearReference();
    DropHeldProbe();
}

void Prober::DropHeldProbe() {
    // Releases and cancels call this whether or not a probe is held, so it stops early to spare a
    // needless repaint.
    if (std::exchange(nodes_.held, {}).empty()) return;
    ShowChange();
}

void Prober::ClearReference() {
    if (std::exchange(nodes_.reference, {}).empty()) return;
    ShowChange();
}

void Prober::ShowChange() {
    if (auto* tool = view_.Tools().IdleTool<ProbeTool>()) tool->ForgetFeedback();
    view_.update();
}

bool Prober::SetReference(std::string_view net, Point marker) {
    // A bus stands for several nodes, while the reference must be a single one. The test needs the
    // name as the sheet has it, before Scope turns it into that of the results.
    if (IsBusName(net) || IsBusLabel(view_.GetSheet(), net)) {
        ShowMessage(
            fmt::format("\"{}\" is a BUS.\n A BUS can not be set as the node reference.", net));
        return false;
    }
    nodes_.reference = Scope().Net(net);
    nodes_.referenceMarker = marker;
    ShowChange();
    return true;
}

void Prober::ChooseReference(Point point) {
    ClearReference();
    // Cancel ends the choosing state and lets go of a held probe, even when no net is found below.
    if (auto* tool = view_.Tools().IdleTool<ProbeTool>()) tool->Cancel();
    const std::optional<std::string> net = NetAt(view_.Hits(), point);
    if (!net) return;
    const std::string node = Scope().Net(*net);
    // Voltages are measured against ground already, so ground adds nothing as a reference. A node
    // without a voltage in the results could not be subtracted.
    if (IsGroundNetName(node) || !Results().HoldsVoltage(node)) return;
    SetReference(*net, point);
}

void Prober::BeginSetProbeReference() {
    ClearReference();
    // The modes end first, because the probe tool gets the pointer only outside any mode.
    ResetAllSchematicModes(view_.App());
    if (auto* tool = view_.Tools().IdleTool<ProbeTool>()) tool->ChooseReferenceNext();
    // ChooseReferenceNext leaves the cached feedback in place, so the move is repeated to show the
    // new cursor without waiting for the mouse.
    view_.Tools().RepeatPointerMove();
}

void Prober::MarkContextNetAsReference() {
    ClearReference();
    ResetAllSchematicModes(view_.App());
    // The net and its point come from the menu's context, as the pointer may have left the net
    // while the menu was open.
    const NetContext& context = netMenu_.Context();
    SetReference(context.net, context.point);
}

SelectSavedWaveformsDialog* Prober::SaveNodeDialog() const {
    // A block's sheet may be open in a window of its own while the run belongs to the top-level
    // document, so the dialog is sought there. Without a top-level document this view is asked.
    const CDrxDoc* topLevel = FindTopLevelDocument(view_.Doc());
    const auto* view = topLevel ? dynamic_cast<const CDrxView*>(&topLevel->GetView()) : &view_;
    if (!view) return nullptr;
    // A schematic window runs its sheet, a demo window its experiments.
    if (const auto* runner = view->Collaborator<SheetRunner>()) return runner->SaveNodeDialog();
    if (const auto* runner = view->Collaborator<DemoRunner>()) return runner->SaveNodeDialog();
    return nullptr;
}

void Prober::PaintMarkers(QPainter& painter) const {
    const Viewport& viewport = view_.GetViewport();
    // The reference is painted last and so lies on top where the two markers overlap.
    if (!nodes_.held.empty()) DrawMarker(painter, viewport, nodes_.heldMarker, "held-probe");
    if (!nodes_.reference.empty()) {
        DrawMarker(painter, viewport, nodes_.referenceMarker, "reference-probe");
    }
}

}  // namespace vorna
