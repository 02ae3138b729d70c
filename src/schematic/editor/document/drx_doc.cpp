/*
 * Keeps a sheet, its undo history and its place in a hierarchy consistent with each other. A
 * block's document takes its path, ports and root from the parent that opened it, and shares the
 * parent's results object. Sharing that object is also how related documents recognise each other
 * when a path changes or a window closes. Edits end in a normalized or tidied sheet followed by
 * SheetChanged, so listeners see derived data that is already up to date.
 */
#include "schematic/editor/document/drx_doc.h"

#include "base/path.h"
#include "base/text.h"
#include "platform/artwork.h"
#include "schematic/drawing/model_services.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/library/symbol_loader.h"
#include "schematic/model/records/sheet_operations.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

/// A schematic of the older editor and its conversion count as one.
bool SameSchematicPath(const fs::path& a, const fs::path& b) {
    // "amp.sch" and "amp.asc" compare as equal, because both are brought to ".asc" before the file
    // comparison.
    const auto converted = [](const fs::path& path) {
        return HasExtension(path, ".sch") ? WithExtension(path, ".asc") : path;
    };
    return !a.empty() && IsSameFile(converted(a), converted(b));
}

}  // namespace

CDrxDoc::CDrxDoc(AppContext& app)
    : app_(app),
      model_(app.Shared<ModelServices>().Context()),
      undo_(app.Settings().drafting.undoHistorySize) {
    connect(&app.Shared<ModelServices>(), &ModelServices::SymbolSaved, this,
            &CDrxDoc::OnSymbolSaved);
}

void CDrxDoc::AdoptSheet(Sheet sheet) {
    sheet_ = std::move(sheet);
    ShowHiddenTexts(sheet_);
    NormalizeSheet(sheet_, model_);
}

void CDrxDoc::PushUndo() {
    // The copy has to be taken before the caller changes the sheet, as it is the state that Undo
    // returns to.
    undo_.Push(sheet_);
    MarkEdited();
}

void CDrxDoc::Undo() {
    undo_.Undo(sheet_);
    MarkEdited();
    UpdateNetlist();
}

void CDrxDoc::Redo() {
    undo_.Redo(sheet_);
    MarkEdited();
    UpdateNetlist();
}

void CDrxDoc::UpdateNetlist(DoubledWires doubled) {
    const WaitCursor wait;
    app_.Status().ShowStatusText("Updating netlist...");
    NormalizeSheet(sheet_, model_, doubled);
    emit SheetChanged();
    app_.Status().ShowStatusText("");
}

void CDrxDoc::TidyAndRefit() {
    TidySheet(sheet_, model_);
    emit SheetChanged();
}

const fs::path& CDrxDoc::TopLevelPath() const {
    return IsTopLevelDocument() ? Path() : Root().path;
}

std::string CDrxDoc::HierarchicalNetName(std::string_view net) const {
    return block_.HierarchicalNetName(net, model_.project);
}

void CDrxDoc::BindToBlockInstance(const CDrxDoc& parent, const SymbolInstance& instance,
                                  std::string_view instanceName) {
    if (&parent == this) return;
    // The parent's own root path is empty when it is top-level, so its TopLevelPath is taken
    // instead; an empty path here would make this block look top-level.
    SetRoot({parent.TopLevelPath(), parent.Root().directory});
    block_.parentPath = parent.Block().HierarchicalPath();
    block_.instanceName = instanceName.empty() ? InstanceName(instance) : instanceName;
    if (const SymbolDef* symbol = instance.symbol) {
        block_.symbolPath = symbol->path;
        std::vector<PortBinding> ports;
        for (const SymbolPin& pin : symbol->pins) {
            // One port is added per pin, so the number of ports so far is the index of the pin
            // being bound.
            const std::string_view net = instance.PinNet(ports.size());
            // The net belongs to the parent's sheet and has to be resolved in the parent's
            // context, not in this block's.
            ports.push_back(parent.Block().BindPort(pin.name, net, model_.project));
        }
        SetPorts(std::move(ports));
    }
    // From here on both documents point to one results object, so a waveform window bound through
    // either is seen by both.
    results_ = parent.results_;
    RetitleBlockFrame();
    UpdateNetlist();
}

void CDrxDoc::JoinHierarchyOf(const CDrxDoc& sibling) {
    SetRoot(sibling.Root());
    block_.parentPath = sibling.Block().parentPath;
    AdoptTopLevelWaveforms();
}

void CDrxDoc::SetPorts(std::vector<PortBinding> ports) {
    block_.ports = std::move(ports);
    sheet_.portBindings.clear();
    // The sheet gets only the pin names; the parent's nets stay in the block context.
    for (const PortBinding& port : block_.ports) sheet_.portBindings.push_back(port.pinName);
}

void CDrxDoc::OnSymbolSaved(const fs::path& symbolPath) {
    const bool isOwnSymbol =
        !block_.symbolPath.empty() && IsSameFile(symbolPath, block_.symbolPath);
    const SymbolDef* symbol = isOwnSymbol ? FindSymbol(symbolPath.string(), {}, model_) : nullptr;
    // Pins are compared in order and without regard to case. When they differ, the ports are
    // rebuilt from names alone, and their parent nets stay empty until the block is bound to an
    // instance again.
    if (symbol && !std::ranges::equal(symbol->pins, block_.ports, EqualsNoCase, &SymbolPin::name,
                                      &PortBinding::pinName)) {
        std::vector<PortBinding> ports;
        for (const SymbolPin& pin : symbol->pins) ports.push_back({pin.name});
        SetPorts(std::move(ports));
    }
    // Normalizing may split, join and reorder wires, so no tool may still be at work on them. This
    // runs for any saved symbol, not just the block's own.
    GetView().CancelEditMode();
    UpdateNetlist();
}

void CDrxDoc::RetitleBlockFrame() {
    if (block_.instanceName.empty() || Path().empty()) return;
    SetTitle(fmt::sprintf("%s -- Instance: %s", Path().filename().string(), block_.instanceName));
}

std::vector<CDrxDoc*> CDrxDoc::Relatives() const {
    std::vector<CDrxDoc*> documents = Manager().All<CDrxDoc>();
    std::erase_if(documents, [this](const CDrxDoc* other) {
        // A document without a top-level path matches nothing, so an unsaved sheet has no
        // relatives.
        return other == this || !SameSchematicPath(TopLevelPath(), other->TopLevelPath());
    });
    return documents;
}

void CDrxDoc::AdoptTopLevelWaveforms() {
    const std::vector<CDrxDoc*> relatives = Relatives();
    if (!relatives.empty()) results_ = relatives.front()->results_;
}

void CDrxDoc::OnPathChanged() {
    sheet_.path = Path();
    if (IsTopLevelDocument()) {
        SetRoot({.path = {}, .directory = Path().parent_path()});
        // Blocks that were opened from here follow their top-level schematic to its new name.
        for (CDrxDoc* other : Manager().All<CDrxDoc>()) {
            // Blocks opened from here are known by the shared results object. The loop must
            // therefore run before AdoptTopLevelWaveforms, which may exchange that object for
            // another document's.
            if (other->results_ == results_ && !other->IsTopLevelDocument()) {
                other->SetRoot({Path(), Root().directory});
            }
        }
    }
    AdoptTopLevelWaveforms();
    RetitleBlockFrame();
}

void CDrxDoc::OnCloseDocument() {
    disconnect(&app_.Shared<ModelServices>(), nullptr, this, nullptr);
    // The exchange moves this document's reference into the local variable, so a count of one
    // means that no other sheet shares the results. The fresh object keeps Results() valid, since
    // it dereferences the pointer without a check.
    const auto results = std::exchange(results_, std::make_shared<HierarchyResults>());
    if (results.use_count() == 1 && results->Waveforms()) Manager().Discard(*results->Waveforms());
}

}  // namespace vorna
