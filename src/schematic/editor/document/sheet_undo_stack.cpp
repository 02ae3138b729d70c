/*
 * Stores sheet states for undo and redo, each a copy without marks or records in transit. Undo and
 * redo are the same step with the two stacks exchanged.
 */
#include "schematic/editor/document/sheet_undo_stack.h"

#include "schematic/model/records/sheet_operations.h"

namespace vorna {

bool SettleSheet(Sheet& sheet) {
    bool anyMark = false;
    const auto clearMarks = [&anyMark](EditMarks& marks) {
        anyMark |= marks != EditMarks{};
        marks = {};
    };
    ForEachItemList(sheet, [&](auto& records) {
        anyMark |= std::erase_if(records, [](auto& record) { return record.marks.inTransit; }) > 0;
        for (auto& record : records) clearMarks(record.marks);
    });
    for (SymbolInstance& instance : sheet.instances) {
        // Attribute windows carry marks of their own, inside the instances, and need a separate
        // pass.
        for (Attribute& attribute : instance.attributes) clearMarks(attribute.window.marks);
    }
    return anyMark;
}

Sheet SettledCopy(const Sheet& sheet) {
    Sheet copy = CopySheet(sheet);
    SettleSheet(copy);
    return copy;
}

void SheetUndoStack::Push(const Sheet& sheet) {
    redoStates_.clear();
    undoStates_.push_back(SettledCopy(sheet));
    // With a depth of 0 the new state is dropped at once, so there is nothing to undo.
    if (undoStates_.size() > depth_) undoStates_.pop_front();
}

void SheetUndoStack::Step(Sheet& sheet, std::deque<Sheet>& from, std::deque<Sheet>& to) {
    if (from.empty()) return;
    to.push_back(SettledCopy(sheet));
    // The stored state may predate a Save As or a new binding, so the current path and ports
    // replace its own before it takes over.
    from.back().path = sheet.path;
    from.back().portBindings = sheet.portBindings;
    sheet = std::move(from.back());
    from.pop_back();
}

}  // namespace vorna
