/// The base of schematic and demo-circuit documents: one sheet, its undo history, and its place in
/// a hierarchy. An edit is `PushUndo`, a change to `GetSheet`, then `UpdateNetlist` or
/// `TidyAndRefit`.
#pragma once

#include <memory>

#include "platform/documents/document.h"
#include "schematic/drawing/hierarchy_member.h"
#include "schematic/editor/document/block_context.h"
#include "schematic/editor/document/hierarchy_results.h"
#include "schematic/editor/document/sheet_undo_stack.h"
#include "schematic/model/nets/normalize.h"

namespace vorna {

class AppContext;

class CDrxDoc : public Document, public HierarchyMember {
    Q_OBJECT

public:
    explicit CDrxDoc(AppContext& app);

    AppContext& App() const { return app_; }
    const ModelContext& Model() const { return model_; }
    Sheet& GetSheet() { return sheet_; }
    const Sheet& GetSheet() const { return sheet_; }

    /// Before every change; also marks the document as modified.
    void PushUndo();
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    /// No tool may be at work on the sheet.
    void Undo();
    void Redo();

    /// After a change that may alter connections. Wires are split, joined and reordered.
    void UpdateNetlist(DoubledWires doubled = DoubledWires::KeepOne);
    /// After any other change.
    void TidyAndRefit();

    bool IsTopLevelDocument() const { return Root().path.empty(); }
    /// The path of the schematic that is run for this one: the root's, or else its own.
    const std::filesystem::path& TopLevelPath() const;
    const BlockContext& Block() const { return block_; }
    std::string HierarchicalNetName(std::string_view net) const;

    /// Makes this the window of one block on the sheet of `parent`. `instanceName` chooses an
    /// element of an array of instances; empty means the instance's own name.
    void BindToBlockInstance(const CDrxDoc& parent, const SymbolInstance& instance,
                             std::string_view instanceName = {});
    /// For a new sheet: it joins the hierarchy of `sibling`, as no particular instance.
    void JoinHierarchyOf(const CDrxDoc& sibling);

    /// The last sheet of a hierarchy to close takes the waveform window with it.
    HierarchyResults& Results() const { return *results_; }

signals:
    /// The sheet's contents have changed and all that is derived from them is up to date.
    void SheetChanged();

protected:
    /// Takes a sheet that was just read or made.
    void AdoptSheet(Sheet sheet);
    /// What an edit does to the modified flag.
    virtual void MarkEdited() { SetModified(); }

    void OnPathChanged() override;
    void OnCloseDocument() override;

private:
    void SetPorts(std::vector<PortBinding> ports);
    void OnSymbolSaved(const std::filesystem::path& symbolPath);
    void RetitleBlockFrame();
    /// The other open documents that are run through the same top-level schematic.
    std::vector<CDrxDoc*> Relatives() const;
    void AdoptTopLevelWaveforms();

    AppContext& app_;
    const ModelContext& model_;
    Sheet sheet_;
    SheetUndoStack undo_;
    BlockContext block_;
    std::shared_ptr<HierarchyResults> results_ = std::make_shared<HierarchyResults>();
};

}  // namespace vorna
