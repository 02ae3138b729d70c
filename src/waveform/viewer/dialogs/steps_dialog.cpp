/*
 * Lets the user pick runs from a sortable table with one row per run and one column per parameter.
 * The request is copied into a StepChoice, which fills the rows and is changed only when OK is
 * accepted with at least one row selected; Cancel discards it. Sorting moves the rows, so the run
 * number in the first column, not the position, ties a row to its entry in the choice. Header
 * clicks sort through StepRow, which compares cells with CompareNumberTexts.
 */
#include "waveform/viewer/dialogs/steps_dialog.h"

#include <fmt/printf.h>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleHints>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/number_parse.h"
#include "base/text.h"
#include "platform/dialogs/messages.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

/// Sorts by its column, ties broken by the columns to its left and then by the run number.
class StepRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Sorted by column 2, two rows with equal values there are compared by column 1 and then by
    // column 0. The run numbers in column 0 differ, so the order of the rows is fully determined.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int sorted = treeWidget() ? treeWidget()->sortColumn() : 0;
        for (int column = sorted; column >= 0; --column) {
            const int order = Compare(other, column);
            if (order != 0) return order < 0;
        }
        // Covers a negative sort column, for which the loop does not run at all.
        return Compare(other, 0) < 0;
    }

private:
    int Compare(const QTreeWidgetItem& other, int column) const {
        return CompareNumberTexts(ToLatin1(text(column)), ToLatin1(other.text(column)));
    }
};

/// "Step" takes a quarter of the width, and the parameters share the rest. Each cell is ruled off
/// from its neighbours.
class StepList : public QTreeWidget {
protected:
    // The rules are drawn after the base class has painted, so they lie on top of the cells and of
    // the selection colour.
    void paintEvent(QPaintEvent* event) override {
        QTreeWidget::paintEvent(event);
        QPainter painter(viewport());
        const QStyleOptionViewItem option;
        painter.setPen(QColor::fromRgba(
            static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
        // Collects the lower edge of the lowest row, so that the vertical rules stop there and do
        // not run on through the empty part of the list.
        int bottom = -1;
        for (int row = 0; row < topLevelItemCount(); ++row) {
            const QRect rect = visualItemRect(topLevelItem(row));
            if (rect.isEmpty()) continue;
            painter.drawLine(0, rect.bottom(), viewport()->width(), rect.bottom());
            bottom = std::max(bottom, rect.bottom());
        }
        for (int column = 0; column < columnCount(); ++column) {
            // Less one to hit the last pixel inside the column: at position 100 with a width of 50
            // the rule is at 149.
            const int right = columnViewportPosition(column) + columnWidth(column) - 1;
            painter.drawLine(right, 0, right, bottom);
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        QTreeWidget::resizeEvent(event);
        const int width = viewport()->width();
        const int parameters = std::max(1, columnCount() - 1);
        setColumnWidth(0, width / 4);
        // With a viewport of 401 and three parameters, "Step" gets 100 and each parameter 301 / 3
        // = 100. The pixel lost to rounding goes to the stretched last section.
        for (int column = 1; column < columnCount(); ++column) {
            setColumnWidth(column, (width - width / 4) / parameters);
        }
    }
};

}  // namespace

// Compares by value, so "  9" comes before " 10", which a plain text comparison would not ensure.
// If only a is empty the result is 1 - 0 = 1, which puts it last; two empty texts are equal.
// Values of which neither is smaller also count as equal.
int CompareNumberTexts(std::string_view a, std::string_view b) {
    a = TrimBlanks(a);
    b = TrimBlanks(b);
    if (a.empty() || b.empty()) return static_cast<int>(a.empty()) - static_cast<int>(b.empty());
    const double x = ParseValueWithSuffix(a, {});
    const double y = ParseValueWithSuffix(b, {});
    return x < y ? -1 : x > y ? 1 : 0;
}

std::optional<StepChoice> RunStepsDialog(const StepChoiceRequest& request) {
    // The table is required: a null pointer in the request is not caught here.
    const StepTable& table = *request.table;
    StepChoice choice{request.chosen, request.autorange, request.applyToAllPanes};
    // Runs for which the request has no entry start as chosen, so an empty list means all of them;
    // surplus entries are cut off. From here on there is exactly one entry per run.
    choice.chosen.resize(table.RunCount(), true);

    QDialog dialog;
    dialog.setWindowTitle("Select Displayed Steps");
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new StepList;
    QStringList headers{"Step"};
    for (const std::string& name : table.Names()) headers << ToQString(ToUpper(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setMinimumSize(360, 200);
    for (std::size_t run = 0; run < table.RunCount(); ++run) {
        // Runs are counted from 1 on screen and from 0 in the table. The OK handler reads this
        // cell back, so its text must remain a plain number.
        QStringList cells{ToQString(fmt::sprintf("%3d", run + 1))};
        for (std::size_t parameter = 0; parameter < table.Names().size(); ++parameter) {
            cells << ToQString(fmt::sprintf("%g", table.Value(run, parameter)));
        }
        // The list owns the row. It has to be part of the list before it is selected, since the
        // selection is kept by the view.
        auto* row = new StepRow(list, cells);
        row->setSelected(choice.chosen[run]);
    }
    list->header()->setSectionsClickable(true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [list](int column) { list->sortItems(column, Qt::AscendingOrder); });
    layout->addWidget(list, 1);

    auto* boxes = new QHBoxLayout;
    auto* autorange = new QCheckBox("Auto Range");
    auto* allPanes = new QCheckBox("Apply to All Panes");
    autorange->setChecked(choice.autorange);
    allPanes->setChecked(choice.applyToAllPanes);
    // A hidden box still holds the value from the request, and OK returns it unaltered.
    autorange->setVisible(request.forDisplay);
    allPanes->setVisible(request.offerAllPanes);
    boxes->addWidget(autorange);
    boxes->addStretch();
    boxes->addWidget(allPanes);
    layout->addLayout(boxes);

    // "Select All" at the left, Cancel in the middle and OK at the right.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    auto* selectAll = new QPushButton("Select All");
    auto* cancel = new QPushButton("Cancel");
    auto* buttonRow = new QGridLayout;
    buttonRow->addWidget(selectAll, 0, 0, Qt::AlignLeft);
    buttonRow->addWidget(cancel, 0, 1, Qt::AlignHCenter);
    buttonRow->addWidget(buttons, 0, 2, Qt::AlignRight);
    for (const int column : {0, 1, 2}) buttonRow->setColumnStretch(column, 1);
    layout->addLayout(buttonRow);
    QElapsedTimer lastSelectAll;
    QObject::connect(selectAll, &QPushButton::clicked, &dialog, [&] {
        // A second click within the double-click interval also presses OK: with an interval of 400
        // ms, clicks 200 ms apart accept the dialog. The timer is invalid before the first click,
        // which therefore only selects.
        const bool twice =
            lastSelectAll.isValid() &&
            lastSelectAll.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
        lastSelectAll.start();
        list->selectAll();
        list->setFocus();
        if (twice) buttons->button(QDialogButtonBox::Ok)->click();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // An empty selection gives a message and returns before accept, so the dialog stays open
        // and the choice is untouched.
        if (list->selectedItems().isEmpty()) {
            return ShowMessage(request.forDisplay
                                   ? "You must select at least one step to be displayed.\n\nIf "
                                     "you really do not want to plot any data from this\ntrace, "
                                     "then you have to delete it from this plot pane.\n"
                                   : "You must select at least one step to be extracted.");
        }
        // Switching "Auto Range" does not count as a change, and the other box counts only where
        // it is offered.
        choice.changed = request.offerAllPanes && allPanes->isChecked() != request.applyToAllPanes;
        for (int index = 0; index < list->topLevelItemCount(); ++index) {
            const QTreeWidgetItem* row = list->topLevelItem(index);
            // "  3" becomes run 2. A cell that is not a number gives 0 - 1, which wraps round to
            // the largest value and is dropped by the range check below.
            const std::size_t run = row->text(0).trimmed().toULongLong() - 1;
            if (run >= choice.chosen.size()) continue;
            // Compared before the next line overwrites the old state.
            choice.changed |= choice.chosen[run] != row->isSelected();
            choice.chosen[run] = row->isSelected();
        }
        choice.autorange = autorange->isChecked();
        choice.applyToAllPanes = allPanes->isChecked();
        dialog.accept();
    });
    dialog.setSizeGripEnabled(true);
    dialog.adjustSize();
    dialog.setMinimumSize(dialog.sizeHint());
    // The last column takes what remains.
    list->header()->setStretchLastSection(true);
    list->setFocus();
    if (!RunModal(dialog)) return std::nullopt;
    return choice;
}

}  // namespace vorna
