/// Finding and opening the documents of a hierarchy, and the commands of the Hierarchy menu.
#pragma once

#include <filesystem>

namespace vorna {

class AppContext;
class CDrxDoc;
struct Sheet;

/// Null after a failure that has been reported. The file does not become a recent one.
CDrxDoc* OpenOrActivateSchematic(AppContext& app, const std::filesystem::path& path);

/// The sheet of that file's schematic window, unsaved edits included; null when it has none.
const Sheet* FindOpenSchematicSheet(AppContext& app, const std::filesystem::path& path);

/// The open top-level schematic of a block sheet; null for a top-level sheet.
CDrxDoc* FindTopLevelDocument(const CDrxDoc& block);

/// Opens a symbol file in the symbol editor, as part of the hierarchy of `document`.
void OpenSymbolInHierarchy(const CDrxDoc& document, const std::filesystem::path& file);

void OpenSheetSymbol(const CDrxDoc& document);
void NewSymbolForHierarchy(const CDrxDoc& document);
void NewSheetForHierarchy(const CDrxDoc& document);

}  // namespace vorna
