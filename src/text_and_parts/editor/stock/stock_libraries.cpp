#include "text_and_parts/editor/stock/stock_libraries.h"

#include "platform/dialogs/file_dialogs.h"
#include "shell/app_context.h"
#include "text_and_parts/editor/text/text_document.h"

namespace vorna {
namespace {

/// Asks with the program's file dialog, and looks among the windows of the program.
class WindowLibraryHost : public StockLibraryHost {
public:
    explicit WindowLibraryHost(AppContext& context) : context_(context) {}

    std::optional<std::filesystem::path> ChooseLibraryFile(const LibraryFileType& type) override {
        const std::string extension(type.extension);
        return ChooseFile({.mode = FileDialogMode::Open,
                           .title = std::string(type.dialogTitle),
                           .proposal = context_.Paths().componentDirectory,
                           .filters = {{std::string(type.filter), "*" + extension}},
                           .defaultExtension = extension});
    }

    bool SaveOpenModelLibraries(StockModelKind kind) override {
        bool open = false;
        for (TextDocument* document : context_.Documents().All<TextDocument>()) {
            if (StockModelKindOfPath(document->Path()) != kind) continue;
            open = true;
            if (document->IsModified() && !document->Path().empty()) document->Save();
        }
        return open;
    }

    std::vector<PartRecord> OpenPartRecords(PartKind) override { return {}; }

private:
    AppContext& context_;
};

}  // namespace

StockLibraries::StockLibraries(AppContext& context)
    : host_(std::make_unique<WindowLibraryHost>(context)) {
    const StandardLibraryPaths& paths = context.Paths().standard;
    const Notation notation = context.Settings().NumberNotation();
    for (const StockModelKind kind : {StockModelKind::Bipolar, StockModelKind::Diode,
                                      StockModelKind::Jfet, StockModelKind::Mosfet}) {
        models_[static_cast<std::size_t>(kind)] =
            std::make_unique<StockModelLibrary>(kind, paths, *host_, notation);
    }
    for (const PartKind kind :
         {PartKind::Capacitor, PartKind::Inductor, PartKind::FerriteBead, PartKind::Resistor}) {
        parts_[static_cast<std::size_t>(kind)] =
            std::make_unique<StockPartDatabase>(kind, paths, *host_);
    }
}

StockLibraries::~StockLibraries() = default;

}  // namespace vorna
