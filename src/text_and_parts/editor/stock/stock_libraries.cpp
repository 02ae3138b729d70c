#include "text_and_parts/editor/stock/stock_libraries.h"

#include <algorithm>

#include "platform/dialogs/file_dialogs.h"
#include "shell/app_context.h"
#include "text_and_parts/editor/parts/part_library_document.h"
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

    std::vector<PartRecord> OpenPartRecords(PartKind kind) override {
        return vorna::OpenPartRecords(context_.Documents(), kind);
    }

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

std::vector<StockModel> StockLibraries::ListModels(StockModelKind kind, ModelPolarity polarity) {
    std::vector<StockModel> models = Models(kind).List(polarity);
    const auto order = orders_.find({kind, polarity});
    if (order == orders_.end()) return models;
    std::vector<StockModel> left = models;
    std::vector<StockModel> sorted;
    for (const std::string& line : order->second) {
        const auto model = std::ranges::find(left, line, &StockModel::line);
        if (model == left.end()) break;
        sorted.push_back(std::move(*model));
        left.erase(model);
    }
    if (left.empty() && sorted.size() == models.size()) return sorted;
    orders_.erase(order);  // The library has changed since.
    return models;
}

void StockLibraries::KeepOrder(StockModelKind kind, ModelPolarity polarity,
                               const std::vector<StockModel>& models) {
    std::vector<std::string>& lines = orders_[{kind, polarity}];
    lines.clear();
    for (const StockModel& model : models) lines.push_back(model.line);
}

}  // namespace vorna
