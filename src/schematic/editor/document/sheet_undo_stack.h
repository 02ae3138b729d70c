/// The undo history of a sheet, as whole copies of it.
#pragma once

#include <deque>

#include "schematic/model/records/sheet.h"

namespace vorna {

/// The sheet as it would be if the edit in progress were abandoned.
Sheet SettledCopy(const Sheet& sheet);
/// Drops the records that are in transit and takes every mark off the others. True when there
/// was any mark.
bool SettleSheet(Sheet& sheet);

class SheetUndoStack {
public:
    /// Keeps at most `depth` states to go back to.
    explicit SheetUndoStack(int depth) : depth_(static_cast<std::size_t>(std::max(depth, 0))) {}

    /// Remembers the sheet before a change, and forgets what could be redone.
    void Push(const Sheet& sheet);

    bool CanUndo() const { return !undoStates_.empty(); }
    bool CanRedo() const { return !redoStates_.empty(); }
    /// Both leave the sheet's path and port bindings alone, which are no part of its history.
    void Undo(Sheet& sheet) { Step(sheet, undoStates_, redoStates_); }
    void Redo(Sheet& sheet) { Step(sheet, redoStates_, undoStates_); }

private:
    static void Step(Sheet& sheet, std::deque<Sheet>& from, std::deque<Sheet>& to);

    std::size_t depth_;
    std::deque<Sheet> undoStates_;
    std::deque<Sheet> redoStates_;
};

}  // namespace vorna
