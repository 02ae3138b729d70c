/// The document of a symbol window: one symbol file, text (.asy) or binary (.sym), read into a
/// private copy that the table of loaded symbols only sees once it is saved.
#pragma once

#include <filesystem>

#include "platform/documents/document.h"
#include "schematic/drawing/hierarchy_member.h"
#include "schematic/model/model_context.h"
#include "schematic/model/records/symbol_def.h"

namespace vorna {

class AppContext;

/// The hierarchy root is that of the schematic that opened the symbol, if one did; "Open
/// Schematic" looks in its directory first.
class CasyDoc : public Document, public HierarchyMember {
    Q_OBJECT

public:
    explicit CasyDoc(AppContext& app);

    AppContext& App() const { return app_; }
    const ModelContext& Model() const;

    SymbolDef& Symbol() { return symbol_; }
    const SymbolDef& Symbol() const { return symbol_; }

protected:
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool OnSaveDocument(const std::filesystem::path& path) override;
    std::unique_ptr<View> CreateView() override;

private:
    AppContext& app_;
    SymbolDef symbol_;
};

/// Reads a symbol file by its extension. Nothing, after telling the user, when it cannot be read.
std::optional<SymbolDef> LoadSymbolDocument(const std::filesystem::path& path,
                                            const ModelContext& model);
/// Writes the symbol as version 4, by its extension, through a temporary file. False, after
/// telling the user, when the file could not be written; the old file is then as it was.
bool SaveSymbolDocument(const SymbolDef& symbol, const std::filesystem::path& path);

}  // namespace vorna
