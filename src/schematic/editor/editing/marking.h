/// Chooses the records on which delete, duplicate, move and drag act, by their edit marks.
#pragma once

#include "schematic/editor/editing/hit_test.h"

namespace vorna {

enum class EditOperation { Delete, Duplicate, Move, Drag };

/// The most exacting kind of record in a selection, which decides the grid that it moves on.
enum class SelectionContent { Shapes, Texts, TextsAndShapes, Parts, AttributeWindow };

struct MarkingRequest {
    EditOperation operation;
    Box area;
    /// Where a drag cuts a slanted wire that is clicked; nothing drags such a wire whole.
    std::optional<Point> cutPoint = {};
};

/// Marks what lies wholly in the area or, failing that, what lies under its centre. A drag also
/// marks the single points in the area, and the wire ends and labels that must follow. The sheet
/// has no marks before; nothing is returned when it has none after.
std::optional<SelectionContent> MarkItemsInRect(const HitTester& hits,
                                                const MarkingRequest& request);

/// Whether any record is marked as a whole.
bool AnyMarked(const Sheet& sheet);

/// False when too many records of one kind are marked to be carried.
bool CanBuildSelection(const Sheet& sheet);

/// `fine` is the user's wish to leave the grid of parts, which only texts and shapes may.
int CarryGridStep(SelectionContent content, bool fine);

}  // namespace vorna
