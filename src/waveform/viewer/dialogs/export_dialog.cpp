/*
 * Lets the user pick traces, a file and, where the data offer them, a format and runs, and then
 * has the caller's `write` do the export. The callbacks share `exported`, which gathers the
 * answers while the dialog is open. On acceptance the checks run in order: selection, file name,
 * replacing an existing file, writing; a false result keeps the dialog open for another try. The
 * function's own result tells whether `write` came back without an exception, which is not the
 * same as the dialog having been accepted.
 */
#include "waveform/viewer/dialogs/export_dialog.h"

#include <fmt/printf.h>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/path.h"
#include "platform/dialogs/file_dialogs.h"
#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "waveform/viewer/dialogs/add_traces_dialog.h"
#include "waveform/viewer/dialogs/steps_dialog.h"

namespace vorna {

bool RunExportDialog(const ExportDialogRequest& request) {
    ExportRequest exported{.path = request.path};
    bool browsed = false;
    bool written = false;

    FormDialog dialog("Select Traces to Export");
    Form form = dialog.Body();
    auto* fileRow = new QWidget;
    auto* row = new QHBoxLayout(fileRow);
    row->setContentsMargins({});
    auto* file = new QLineEdit(PathToQString(request.path));
    file->setMinimumWidth(360);
    auto* browse = new QPushButton("Browse");
    row->addWidget(file, 1);
    row->addWidget(browse);
    form.Add("File:  ", fileRow);
    // The form ties its label to the container widget, so the label is pointed at the line edit
    // inside it.
    if (auto* label = LabelOf(*fileRow)) label->setBuddy(file);

    auto* heading = form.Note("Select Waveforms to Export        Ctrl-Click to toggle");
    auto* list = form.Add("", new QListWidget);
    heading->setBuddy(list);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setMinimumSize(420, 180);
    for (std::size_t index = 0; index < request.names.size(); ++index) {
        auto* item = new QListWidgetItem(ToQString(request.names[index]), list);
        // The size test leaves names beyond the end of `plotted` unselected instead of reading
        // past it. The item is already in the list through its constructor, which selecting it
        // requires.
        item->setSelected(index < request.plotted.size() && request.plotted[index]);
    }
    FitTraceListColumns(*list);

    QComboBox* format = nullptr;  // Only complex data has a choice.
    if (request.isComplex) {
        format = form.Add("Format:", new QComboBox);
        format->addItems({"Polar:  (dB,deg)", "Cartesian: re,im"});
    }

    const bool stepped = request.steps && request.steps->RunCount() > 1;
    if (stepped) {
        dialog.AddButton("Select Steps", [&] {
            // While no runs are stored, the step dialog starts from those the panes show; later
            // openings start from the previous answer.
            if (exported.chosenSteps.empty()) exported.chosenSteps = request.shownSteps;
            StepChoiceRequest steps{
                .table = request.steps, .chosen = exported.chosenSteps, .forDisplay = false};
            if (const auto choice = RunStepsDialog(steps)) exported.chosenSteps = choice->chosen;
        });
    }

    // Used by the Browse button and also on acceptance with an empty name. Cancelling the file
    // dialog leaves the typed text as it was.
    const auto chooseFile = [&] {
        const auto chosen =
            ChooseFile({.mode = FileDialogMode::Save,
                        .proposal = ToPath(file->text()),
                        .filters = ParseFileFilters("ASCII Text files (*.txt)|*.txt|"),
                        .defaultExtension = ".txt"});
        if (!chosen) return;
        browsed = true;
        file->setText(PathToQString(*chosen));
    };
    QObject::connect(browse, &QPushButton::clicked, &dialog, chooseFile);

    dialog.AcceptWhen([&] {
        // Acceptance can be tried several times, and without this the traces of a refused try
        // would be exported twice.
        exported.traces.clear();
        for (int index = 0; index < list->count(); ++index) {
            // List rows are in the order of `request.names`, so one index serves both.
            if (list->item(index)->isSelected()) exported.traces.push_back(request.names[index]);
        }
        if (exported.traces.empty()) {
            ShowMessage("No data traces are selected for export.");
            return false;
        }
        if (file->text().trimmed().isEmpty()) chooseFile();
        // Tested a second time because the file dialog just offered may have been cancelled.
        if (file->text().trimmed().isEmpty()) {
            ShowMessage("A output file name must be specified.");
            return false;
        }
        exported.path = ToPath(file->text().trimmed());
        if (!browsed && FileExists(exported.path) &&
            Ask({.text = fmt::sprintf("%s already exists.\nDo you want to replace it?",
                                      exported.path.string()),
                 .buttons = Buttons::YesNo,
                 .cautiousByDefault = true}) != Answer::Yes) {
            return false;
        }
        // For real data there is no format list, and the null test then settles on Polar.
        exported.format = format && format->currentIndex() == 1 ? ComplexExportFormat::Cartesian
                                                                : ComplexExportFormat::Polar;
        // The more specific `ExportFileError` has to be caught first. It closes the dialog with
        // `written` still false, whereas any other `WaveformError` leaves the dialog open so that
        // the input can be changed.
        try {
            request.write(exported);
            written = true;
            return true;
        } catch (const ExportFileError& error) {
            ShowMessage(error.what());
            return true;
        } catch (const WaveformError& error) {
            ShowMessage(error.what());
            return false;
        }
    });
    dialog.setSizeGripEnabled(request.sizeGrip);
    dialog.adjustSize();
    dialog.setMinimumSize(dialog.sizeHint());
    dialog.Run();
    return written;
}

}  // namespace vorna
