/*
 * Shows the first line of each directive in a list, with a description of the current one below
 * it, and returns the index of the row that was current when the dialog was accepted. The row
 * handler keeps both the index and the description up to date.
 */
#include "symbol/analysis/select_analysis_dialog.h"

#include <QListWidget>

#include "base/text.h"
#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "schematic/model/netlist/directives.h"

namespace vorna {
namespace {

constexpr int kListWidth = 400;

QString Description(std::string_view directive) {
    switch (DirectiveAnalysisKind(directive)) {
        case DirectiveAnalysis::Ac: return "Linear A.C. analysis";
        case DirectiveAnalysis::Dc: return "D.C. sweep";
        case DirectiveAnalysis::Noise: return "Noise Analysis";
        case DirectiveAnalysis::Op: return "D.C. operating point analysis";
        case DirectiveAnalysis::Tran: return "Non-linear transient analysis";
        case DirectiveAnalysis::Tf: return "Small signal D.C. transfer analysis";
        case DirectiveAnalysis::None: break;
    }
    return {};
}

}  // namespace

std::optional<std::size_t> RunSelectAnalysisDialog(std::span<const std::string> directives) {
    // The row handler indexes `directives`, so an empty span must leave before any dialog is
    // built.
    if (directives.empty()) return std::nullopt;
    FormDialog dialog("Select SPICE analysis to run");
    Form form = dialog.Body();
    form.Note("There are multiple analyses defined for this circuit.  Please select one to run.");
    auto* list = form.Add({}, new QListWidget);
    list->setMinimumWidth(kListWidth);
    QLabel* description = form.Value({}, {});
    for (std::string_view directive : directives) list->addItem(ToQString(NextLine(directive)));

    std::size_t chosen = 0;
    QObject::connect(list, &QListWidget::currentRowChanged, description, [&, description](int row) {
        // Qt reports row -1 when no row is current; that counts as the first directive.
        chosen = std::max(row, 0);
        description->setText(Description(directives[chosen]));
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // Must come after the connections: moving from no row to row 0 fires the handler, which fills
    // in the first description.
    list->setCurrentRow(0);
    if (!dialog.Run()) return std::nullopt;
    return chosen;
}

}  // namespace vorna
