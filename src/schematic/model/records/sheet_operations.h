/// Small operations on a sheet and its items that the editors and the model share.
#pragma once

#include "schematic/model/records/sheet.h"

namespace vorna {

/// A copy for an undo stack or the clipboard: complete but for the last run's pin data and notes.
Sheet CopySheet(const Sheet& source);

void PlaceInstance(SymbolInstance& instance, Point origin, Orientation orientation);
/// These two act about the instance's placement point.
void MirrorInstance(SymbolInstance& instance);
void RotateInstance(SymbolInstance& instance);

/// Deletes the record at that address from whichever list holds it; false when none does.
bool DeleteSheetItem(Sheet& sheet, const void* record);

/// Deletes the records that carry a mark, such as `&EditMarks::inTransit`.
void DeleteMarkedItems(Sheet& sheet, bool EditMarks::*mark);

void DropEmptyTexts(Sheet& sheet);
void ShowHiddenTexts(Sheet& sheet);
bool HasMissingSymbols(const Sheet& sheet);

/// Renames all instances R1, R2, C1 ... in sheet order.
void ReannotateInstances(Sheet& sheet);

}  // namespace vorna
