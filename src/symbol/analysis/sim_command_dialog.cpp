/*
 * Edits one simulation command both as form fields and as text, on a page for each analysis. Both
 * views work on the caller's SimCommandFields: a field edit composes the command line anew, a text
 * edit is parsed back into the fields, and a page change shows the command kept for that page. The
 * slots go through Reaction, which ignores signals while updating_ is set, so the two views do not
 * set each other off. Validate completes and checks the current page before the dialog is
 * accepted.
 */
#include "symbol/analysis/sim_command_dialog.h"

#include <QScopedValueRollback>
#include <QTabWidget>

#include "platform/dialogs/messages.h"
#include "symbol/analysis/analysis_forms.h"
#include "symbol/analysis/sim_command_check.h"
#include "symbol/dialogs/multi_line_edit.h"

namespace vorna {
namespace {

constexpr int kCommandLines = 2;

/// Fields and command line follow each other, but only when the user edits one of them.
class SimCommandDialog : public FormDialog {
public:
    SimCommandDialog(SimCommandFields& fields, Notation notation)
        : FormDialog("Edit Simulation Command"),
          fields_(fields),
          notation_(notation),
          forms_(fields, Reaction(&SimCommandDialog::OnFieldEdited)) {
        // OnTabChosen and ShowPage cast between a tab's index and its AnalysisPage, so the pages
        // have to be built in the order of the enum.
        for (int index = 0; index < kAnalysisPageCount; ++index) {
            const auto page = static_cast<AnalysisPage>(index);
            forms_.Build(page, Page(AnalysisForms::Title(page)));
        }
        Form footer = Body();
        syntax_ = footer.Value({}, {});
        // The dialog keeps its width whichever line is shown.
        int syntaxWidth = 0;
        for (const QString& line : AnalysisForms::AllSyntaxLines()) {
            syntaxWidth = std::max(syntaxWidth, syntax_->fontMetrics().horizontalAdvance(line));
        }
        syntax_->setMinimumWidth(syntaxWidth);
        command_ = footer.Add({}, new MultiLineEdit(kCommandLines));
        AcceptWhen([this] { return Validate(); });

        // ShowPage writes to syntax_ and command_, so both must exist by now.
        ShowPage(fields.page);
        FocusFirstField();
        connect(Tabs(), &QTabWidget::currentChanged, this,
                Reaction(&SimCommandDialog::OnTabChosen));
        connect(&forms_.SourceTabs(), &QTabWidget::currentChanged, this,
                Reaction(&SimCommandDialog::Refresh));
        connect(command_, &QPlainTextEdit::textChanged, this,
                Reaction(&SimCommandDialog::OnCommandEdited));
        updating_ = false;
    }

    /// The controls outlive the members, and signal while they are taken down.
    ~SimCommandDialog() override {
        for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
    }

private:
    /// A slot that does not run for changes that the dialog makes itself.
    std::function<void()> Reaction(void (SimCommandDialog::*handler)()) {
        return [this, handler] {
            if (updating_) return;
            const QScopedValueRollback guard(updating_, true);
            (this->*handler)();
        };
    }

    void OnTabChosen() { ShowPage(static_cast<AnalysisPage>(Tabs()->currentIndex())); }

    // Store comes first; composing before it would build the line from the values before the edit.
    void OnFieldEdited() {
        Fields().Store();
        ComposeSimCommand(fields_);
        command_->SetText(fields_.Command());
        Refresh();
    }

    // Text that names another analysis only switches the page, and ShowPage then shows the command
    // kept for that page. Text that names none is parsed as one of the current page.
    void OnCommandEdited() {
        const AnalysisPage page = PageOfAnalysis(command_->Text()).value_or(fields_.page);
        if (page != fields_.page) return ShowPage(page);
        fields_.Command() = command_->Text();
        ParseSimCommand(fields_);
        Fields().Load();
        Refresh();
    }

    // Every caller has updating_ set, so neither the tab change nor the new text starts another
    // reaction. The page is stored first because Command() goes by it.
    void ShowPage(AnalysisPage page) {
        fields_.page = page;
        if (page == AnalysisPage::OperatingPoint) CompleteSimCommand(fields_);
        Tabs()->setCurrentIndex(static_cast<int>(page));
        command_->SetText(fields_.Command());
        Fields().Load();
        Refresh();
    }

    void Refresh() {
        forms_.Refresh();
        syntax_->setText(forms_.Syntax());
    }

    void FocusFirstField() {
        QWidget* page = Tabs()->currentWidget();
        // The DC page holds a tab for each source, so the search starts from the one that is
        // showing.
        if (fields_.page == AnalysisPage::Dc) page = forms_.SourceTabs().currentWidget();
        QLineEdit* first = page->findChild<QLineEdit*>();
        if (first && first->isEnabled()) {
            first->setFocus();
            first->selectAll();
        } else {
            command_->setFocus();
        }
    }

    bool Validate() {
        // This runs outside Reaction and has to silence the slots itself, since ShowPage puts the
        // completed values into the controls.
        const QScopedValueRollback guard(updating_, true);
        CompleteSimCommand(fields_);
        ShowPage(fields_.page);
        const std::optional<SimCommandProblem> problem = CheckSimCommand(fields_, notation_);
        if (problem) Report(*problem);
        return !problem;
    }

    void Report(const SimCommandProblem& problem) {
        if (fields_.page == AnalysisPage::Dc) forms_.SourceTabs().setCurrentIndex(problem.dcSource);
        // The source tabs' own reaction is off during Validate, so the refresh after the tab
        // change is made here.
        Refresh();
        ShowMessage(problem.message);
        if (QLineEdit* edit = forms_.EditOf(problem.field)) {
            edit->setFocus();
            edit->selectAll();
        } else {
            command_->setFocus();
            command_->selectAll();
        }
    }

    SimCommandFields& fields_;
    Notation notation_;
    // Starts true so that building and filling the controls triggers no reaction; the constructor
    // clears it last.
    bool updating_ = true;
    AnalysisForms forms_;
    QLabel* syntax_;
    MultiLineEdit* command_;
};

}  // namespace

std::optional<std::string> RunSimCommandDialog(std::string_view command, SimCommandFields& fields,
                                               Notation notation) {
    if (const std::optional<AnalysisPage> page = PageForFirstLetters(command)) {
        fields.page = *page;
        // The page is set before this, so that the text lands in the command of the right
        // analysis.
        fields.Command() = command;
        ParseSimCommand(fields);
    }
    if (!SimCommandDialog(fields, notation).Run()) return std::nullopt;
    return fields.Command();
}

}  // namespace vorna
