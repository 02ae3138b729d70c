/*
 * Loads a symbol file into the document's own copy and writes it back, with the extension choosing
 * between the binary and the text format. Opening replaces the copy only after a successful read.
 * Saving writes a settled copy, then has the loaded symbols of that name reloaded, and only then
 * signals the open schematics.
 */
#include "symbol/editor/symbol_document.h"

#include "base/file.h"
#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "schematic/drawing/model_services.h"
#include "schematic/model/files/binary_symbol.h"
#include "schematic/model/files/symbol_text.h"
#include "schematic/model/library/symbol_loader.h"
#include "shell/app_context.h"
#include "symbol/editor/symbol_edits.h"
#include "symbol/editor/symbol_view.h"

namespace vorna {

namespace {

/// Writes the file whole or not at all; a failure is shown after `trouble`, if there is one.
bool SaveOrReport(const fs::path& path, std::string_view bytes, std::string_view trouble) {
    try {
        SaveFile(path, bytes);
        return true;
    } catch (const FileError& error) {
        // Without an introduction the error text stands alone, so the message does not begin with
        // blank lines.
        ShowMessage(trouble.empty() ? std::string(error.what())
                                    : fmt::format("{}\n\n{}", trouble, error.what()));
        return false;
    }
}

}  // namespace

CasyDoc::CasyDoc(AppContext& app) : app_(app) {}

const ModelContext& CasyDoc::Model() const {
    return app_.Shared<ModelServices>().Context();
}

bool CasyDoc::OnNewDocument() {
    symbol_ = SymbolDef{};
    return true;
}

bool CasyDoc::OnOpenDocument(const fs::path& path) {
    std::optional<SymbolDef> symbol = LoadSymbolDocument(path, Model());
    // After a failed read the symbol held so far stays as it was.
    if (symbol) symbol_ = std::move(*symbol);
    return symbol.has_value();
}

bool CasyDoc::OnSaveDocument(const fs::path& path) {
    app_.Settings().RememberWorkingDirectory(path);
    const bool saved = SaveSymbolDocument(symbol_, path);
    // The rest of the program takes up the file as it now is, saved or not.
    ReloadSymbolsNamedLike(path, Model());
    // Sent after the reload above, so that receivers find the reloaded symbols.
    emit app_.Shared<ModelServices>().SymbolSaved(path);  // Open schematics follow.
    return saved;
}

std::unique_ptr<View> CasyDoc::CreateView() {
    return std::make_unique<CasyView>(*this);
}

std::optional<SymbolDef> LoadSymbolDocument(const fs::path& path, const ModelContext& model) {
    std::string bytes;
    try {
        bytes = ReadFile(path);
    } catch (const FileError&) {
        ShowMessage("Trouble reading symbol");
        return std::nullopt;
    }
    // Any extension other than .sym is read as text; saving makes the same choice.
    if (HasExtension(path, ".sym")) {
        std::optional<SymbolDef> symbol = ReadBinarySymbol(bytes, path, model);
        if (!symbol) ShowMessage("Trouble reading binary symbol symbol format.");
        return symbol;
    }
    return ReadSymbolText(bytes, path, model);
}

bool SaveSymbolDocument(const SymbolDef& symbol, const fs::path& path) {
    // Items still hanging on the pointer and all marks stay out of the file, yet remain in the
    // open document. The version is likewise set on the copy alone.
    SymbolDef settled = SettledCopy(symbol);
    settled.version = 4;
    if (!HasExtension(path, ".sym")) return SaveOrReport(path, WriteSymbolText(settled), "");
    const std::optional<std::string> bytes = WriteBinarySymbol(settled);
    constexpr std::string_view kBinaryTrouble = "Trouble writing binary symbol symbol format.";
    // No bytes means that the symbol could not be put into the binary format; returning here
    // leaves the existing file untouched.
    if (!bytes) {
        ShowMessage(std::string(kBinaryTrouble));
        return false;
    }
    return SaveOrReport(path, *bytes, kBinaryTrouble);
}

}  // namespace vorna
