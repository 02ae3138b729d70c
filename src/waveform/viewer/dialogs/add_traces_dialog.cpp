/*
 * Lets the user pick variable names from a filtered list and type expressions, and hands back
 * those that pass the check. RunAddTracesDialog owns the answer and the dialog writes into it
 * through a reference, so the answer must outlive the dialog. Typing in the filter refills the
 * list, selecting a name inserts it into the expression line, and OK or a double click runs the
 * overridden accept(). That method checks the pieces one by one and reaches Close() only when it
 * is content or when plot.defs is at fault.
 */
#include "waveform/viewer/dialogs/add_traces_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"
#include "waveform/data/expression/wave_expression.h"
#include "waveform/viewer/model/dialogs/trace_filter.h"

namespace vorna {
namespace {

class AddTracesDialog : public QDialog {
public:
    AddTracesDialog(const AddTracesRequest& request, AddTracesAnswer& answer)
        : request_(request), answer_(answer) {
        setWindowTitle("Add Traces to plot");
        auto* layout = new QVBoxLayout(this);

        auto* filterBox = new QGroupBox("Only list traces containing");
        filter_ = new QLineEdit("*");
        (new QVBoxLayout(filterBox))->addWidget(filter_);
        layout->addWidget(filterBox);

        auto* available = new QLabel("Available data:");
        list_ = new QListWidget;
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping(true);
        list_->setResizeMode(QListView::Adjust);
        list_->setMinimumSize(420, 220);
        available->setBuddy(list_);
        layout->addWidget(available);
        layout->addWidget(list_, 1);

        auto* toAdd = new QLabel("Expression(s) to add:");
        expressions_ = new QLineEdit;
        toAdd->setBuddy(expressions_);
        layout->addWidget(toAdd);
        layout->addWidget(expressions_);

        auto* bottom = new QHBoxLayout;
        autorange_ = new QCheckBox("AutoRange");
        autorange_->setChecked(answer.autorange);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        bottom->addWidget(autorange_);
        bottom->addWidget(buttons);
        layout->addLayout(bottom);

        // A pointer to a virtual member still dispatches virtually, so OK runs the override with
        // its checks and not QDialog's own version.
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(filter_, &QLineEdit::textChanged, this, [this] { FillList(); });
        connect(list_, &QListWidget::itemSelectionChanged, this, [this] { InsertSelected(); });
        // The click that selects a name has already inserted it by the time the double click
        // arrives, so accepting is all that is left to do.
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

        // The "*" was set before the filter was connected, so the first fill has to be asked for.
        FillList();
        setSizeGripEnabled(request.sizeGrip);
        expressions_->setFocus();
        setMinimumSize(sizeHint());
    }

    void accept() override {
        const std::string text = ToLatin1(expressions_->text());
        std::vector<std::string> compiled;
        std::size_t position = 0;
        for (const std::string& item : SplitExpressionList(text)) {
            // Each piece is taken to start where the one before it ended. Pieces of 4 and 5
            // characters give starts 0 and 4, which is what the selection below needs to mark the
            // right text.
            const std::size_t start = position;
            position += item.size();
            if (TrimBlanks(item).empty()) continue;
            const ExpressionVerdict verdict = CheckTypedExpression(item, request_.checker);
            if (verdict == ExpressionVerdict::PlotDefsFault) {
                // The dialog still closes as accepted here, so the caller receives an answer with
                // an empty list and not nullopt.
                answer_.expressions.clear();
                return Close();
            }
            if (verdict == ExpressionVerdict::Refused) {
                // The refused piece is selected and the dialog stays open. Pieces that passed are
                // only in `compiled`, so the answer is untouched.
                expressions_->setSelection(static_cast<int>(start), static_cast<int>(item.size()));
                expressions_->setFocus();
                return;
            }
            compiled.push_back(RemoveAllBlanks(item));
        }
        answer_.expressions = std::move(compiled);
        Close();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        // The column width is capped by the viewport width, so it has to be worked out again after
        // a resize.
        FitTraceListColumns(*list_);
    }

private:
    void Close() {
        answer_.autorange = autorange_->isChecked();
        // Calls the base version by name, because accept() would run the checks again.
        QDialog::accept();
    }

    void FillList() {
        const std::string filter = ToLatin1(filter_->text());
        // Clearing the list can change its selection. Without the blocker that would reach
        // InsertSelected() and alter the expression line while the user types a filter.
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (const std::string& name : request_.names) {
            if (MatchesTraceFilter(name, filter)) list_->addItem(ToQString(name));
        }
        FitTraceListColumns(*list_);
    }

    void InsertSelected() {
        const QListWidgetItem* item = list_->currentItem();
        // The signal also comes when a name is deselected, and the current item may then be
        // unselected; nothing is inserted in that case.
        if (!item || !item->isSelected()) return;
        const std::string text = ToLatin1(expressions_->text());
        const bool selected = expressions_->hasSelectedText();
        const auto start = static_cast<std::size_t>(selected ? expressions_->selectionStart() : 0);
        const auto end = static_cast<std::size_t>(selected ? expressions_->selectionEnd() : 0);
        const InsertedName inserted = InsertTraceName(text, start, end, ToLatin1(item->text()));
        expressions_->setText(ToQString(inserted.text));
        // setText() moves the cursor to the end, so the caret is placed after it.
        expressions_->setCursorPosition(static_cast<int>(inserted.caret));
    }

    const AddTracesRequest& request_;
    AddTracesAnswer& answer_;
    QLineEdit* filter_;
    QListWidget* list_;
    QLineEdit* expressions_;
    QCheckBox* autorange_;
};

}  // namespace

void FitTraceListColumns(QListWidget& list) {
    if (list.count() == 0) return;
    const QFontMetrics metrics = list.fontMetrics();
    int widest = 0;
    for (int row = 0; row < list.count(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(list.item(row)->text()));
    }
    if (widest == 0) return;
    // With a widest name of 100 pixels, 24 for "XYZ" and a viewport of 400, the width is min(124,
    // 360) = 124; a name of 500 pixels would get 360.
    const int width =
        std::min(widest + metrics.horizontalAdvance("XYZ"), list.viewport()->width() * 9 / 10);
    // A grid size with no width would switch Qt's grid layout off, hence at least 1.
    list.setGridSize(QSize(std::max(width, 1), metrics.height() + 4));
}

std::optional<AddTracesAnswer> RunAddTracesDialog(const AddTracesRequest& request) {
    AddTracesAnswer answer{{}, request.autorange};
    AddTracesDialog dialog(request, answer);
    if (!RunModal(dialog)) return std::nullopt;
    return answer;
}

}  // namespace vorna
