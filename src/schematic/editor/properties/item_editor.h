/// What a right click outside any mode does: it opens the editor of the item under the pointer.
#pragma once

#include "schematic/editor/editing/hit_test.h"
#include "schematic/editor/view/view_collaborator.h"
#include "symbol/analysis/sim_command.h"

namespace vorna {

class NetMenu;

class ItemEditor : public ViewCollaborator {
public:
    ItemEditor(CDrxView& view, NetMenu& netMenu) : view_(view), netMenu_(netMenu) {}

    bool OnRightClick(const PointerEvent& event) override;

private:
    void Edit(const SheetHit& hit, const PointerEvent& event);
    void EditLabel(NetFlag& flag);
    void EditText(SchematicText& text);
    void EditAnalysis(SchematicText& text);
    /// False for null.
    bool EditShape(auto* shape);

    CDrxView& view_;
    NetMenu& netMenu_;
    SimCommandFields keptAnalysisFields_;
};

}  // namespace vorna
