/*
 * Adds a small grid of buttons with read-only paths to a component's dialog. A click first tries
 * to accept the dialog and then records what the caller should open, so the opening itself happens
 * after the dialog is gone.
 */
#include "symbol/dialogs/open_buttons.h"

#include "base/circuit_names.h"
#include "base/path.h"
#include "base/text.h"
#include "platform/qt_text.h"
#include "symbol/dialogs/instance_name_check.h"

namespace vorna {
namespace {

void AddPathRow(QGridLayout& grid, const QString& text, const fs::path& path,
                std::function<void()> clicked) {
    auto* button = new QPushButton(text);
    // Keeps Enter for the dialog's own default button.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, std::move(clicked));

    // Unlike a label, this shows the end of a path that is too long.
    auto* shownPath = new QLineEdit(PathToQString(path));
    shownPath->setReadOnly(true);
    shownPath->setFocusPolicy(Qt::ClickFocus);
    shownPath->setStyleSheet("background: transparent; border: none");

    // Every row adds two widgets, so the count gives 0 for the first row and 1 for the second. It
    // must be read before this row's widgets go in.
    const int row = grid.count() / 2;
    grid.addWidget(button, row, 0);
    grid.addWidget(shownPath, row, 1);
}

}  // namespace

void AddOpenButtons(FormDialog& dialog, const OpenTargets& targets, OpenRequest& request) {
    // The dialog may refuse to close, for example over a bad name, so the wish is stored after its
    // result is known. Both references must outlive the dialog.
    const auto closeWith = [&dialog, &request](OpenRequest wish) {
        dialog.accept();
        if (dialog.result() == QDialog::Accepted) request = std::move(wish);
    };
    const auto openSchematic = [closeWith, instanceName = targets.instanceName] {
        const std::string name(TrimBlanks(instanceName()));
        // A name that is no bus gives an empty member and opens at once. An empty optional from
        // the choice leaves the dialog open.
        const std::optional<std::string> member = IsBusName(name) ? ChooseArrayMember(name) : "";
        if (member) closeWith({OpenRequest::Target::Schematic, *member});
    };

    auto* grid = new QGridLayout(dialog.Body().Add({}, new QWidget));
    grid->setContentsMargins({});
    grid->setColumnStretch(1, 1);
    if (!targets.symbol.empty()) {
        AddPathRow(*grid, "Open Symbol:", targets.symbol,
                   [closeWith] { closeWith({OpenRequest::Target::Symbol}); });
    }
    if (FileExists(targets.schematic)) {
        AddPathRow(*grid, "Open Schematic:", targets.schematic, openSchematic);
    }
}

}  // namespace vorna
