/// The schematic model as all windows share it: one symbol table, one project, and message boxes
/// as its way to the user. Windows get it with `context.Shared<ModelServices>()`.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "schematic/model/library/project_environment.h"
#include "schematic/model/library/symbol_table.h"
#include "schematic/model/model_context.h"
#include "schematic/model/model_host.h"

namespace vorna {

class AppContext;

class ModelServices : public QObject, public ModelHost {
    Q_OBJECT

public:
    using SheetFinder = std::function<const Sheet*(const std::filesystem::path&)>;

    explicit ModelServices(AppContext& app);

    const ModelContext& Context() const { return context_; }
    ProjectEnvironment& Project() { return project_; }

    /// The schematic editor tells here how its open sheets are found.
    void SetSheetFinder(SheetFinder finder) { findSheet_ = std::move(finder); }

    void Show(const ModelMessage& message) override;
    bool Ask(const ModelQuestion& question) override;
    std::string StatusText() const override;
    void ShowStatusText(const std::string& text) override;
    const Sheet* FindOpenSchematicSheet(const std::filesystem::path& path) override;
    /// Gives the file chosen before for the same title, while it exists, without asking again.
    std::optional<std::filesystem::path> ChooseFileToOpen(const ModelFileRequest& request) override;

signals:
    /// For the symbol editor to emit once the table holds what it has saved. Open sheets follow.
    void SymbolSaved(const std::filesystem::path& symbolPath);

private:
    AppContext& app_;
    ProjectEnvironment project_;
    SymbolTable symbols_;
    ModelContext context_;
    SheetFinder findSheet_;
    std::map<std::string, std::filesystem::path> chosenFiles_;
};

}  // namespace vorna
