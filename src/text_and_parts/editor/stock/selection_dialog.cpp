/*
 * Shows records in a modal list and hands back the one taken. SourceOf wraps a typed column table
 * and a vector of records in functions, so SelectionDialog works alike for models and parts. A
 * click on a header sorts the vector itself and FillList rebuilds the rows from it; row n is thus
 * record n, and the row taken serves the two Run functions as an index into their vector. Whatever
 * reorders or replaces the vector must be followed by FillList.
 */
#include "text_and_parts/editor/stock/selection_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <numeric>

#include "base/sort.h"
#include "base/text.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"
#include "shell/app_context.h"
#include "shell/controls/omega_text.h"
#include "text_and_parts/editor/stock/selection_columns.h"
#include "text_and_parts/editor/stock/stock_libraries.h"
#include "text_and_parts/library/parts/part_description.h"

namespace vorna {
namespace {

constexpr int kListHeight = 300;
// Limits the opening width only; the user can widen the dialog further.
constexpr int kWidestStart = 720;

/// What the dialog needs of its records, whichever kind they are.
struct SelectionSource {
    std::vector<QString> headers;
    std::vector<int> widths;
    std::array<int, 2> identity;
    // Asked anew at each fill, since the vector may be replaced while the dialog is open.
    std::function<int()> count;
    std::function<QString(int row, int column)> cell;
    /// Sorts the records by the column; false when the column has no order.
    std::function<bool(int column)> sortBy;
};

// The functions hold the records by reference, so the vector must outlive the dialog, and new
// contents assigned to it show at the next fill. The columns are a span over the constant tables.
template <class Record>
SelectionSource SourceOf(const SelectionTable<Record>& table, std::vector<Record>& records,
                         bool omitsMu) {
    SelectionSource source{.identity = table.identity};
    for (const SelectionColumn<Record>& column : table.columns) {
        std::string header(column.header);
        // Done on the bytes of the header, before it becomes a QString: the micro sign in "L[µH]"
        // turns into a u.
        if (omitsMu) header = ReplaceAll(header, "\xB5", "u");
        source.headers.push_back(ToQString(header));
        source.widths.push_back(column.width);
    }
    source.count = [&records] { return static_cast<int>(records.size()); };
    source.cell = [&records, columns = table.columns](int row, int column) {
        return ToQString(columns[column].cell(records[row]));
    };
    source.sortBy = [&records, columns = table.columns](int column) {
        const auto compare = columns[column].compare;
        if (!compare) return false;
        // Sorts the vector in place, so a caller that passed its own finds it reordered
        // afterwards.
        SortArray(records, compare);
        return true;
    };
    return source;
}

class SelectionDialog : public QDialog {
public:
    /// Part lists spread their columns over the list's width; model lists widen the last one.
    SelectionDialog(std::string_view title, SelectionSource source, bool spreadsColumns,
                    bool useOmega)
        : source_(std::move(source)), spreadsColumns_(spreadsColumns) {
        setWindowTitle(ToQString(title));
        setSizeGripEnabled(true);
        auto* layout = new QVBoxLayout(this);
        list_ = new QTreeWidget(this);
        list_->setRootIsDecorated(false);
        list_->setUniformRowHeights(true);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        list_->setAllColumnsShowFocus(true);
        list_->setTextElideMode(Qt::ElideNone);
        list_->setColumnCount(static_cast<int>(source_.headers.size()));
        list_->setMinimumHeight(kListHeight);
        QHeaderView* header = list_->header();
        header->setSectionsClickable(true);
        header->setSectionsMovable(false);
        header->setSortIndicatorShown(false);
        header->setStretchLastSection(!spreadsColumns_);
        header->setTextElideMode(Qt::ElideNone);
        for (int column = 0; column < list_->columnCount(); ++column) {
            const QString& text = source_.headers[column];
            list_->headerItem()->setText(column, OmegaDisplayText(text, useOmega));
            // Judged on the header as the table has it, before any omega goes in.
            centred_.push_back(IsCentred(text, useOmega, spreadsColumns));
            list_->setColumnWidth(column, source_.widths[column]);
        }
        AlignHeaders();
        // Connected after the loop, because AlignHeaders reads centred_ for every column, and the
        // widths set above would call it before all were there.
        connect(header, &QHeaderView::sectionResized, this, [this] { AlignHeaders(); });
        connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
            if (source_.sortBy(column)) FillList();
        });
        // Mouse events over the rows go to the viewport, not to the list, so the filter sits
        // there.
        list_->viewport()->installEventFilter(this);
        layout->addWidget(list_);

        // Empty for now; AddCentredButton fills it later, between the list and OK.
        centredButtons_ = new QVBoxLayout;
        layout->addLayout(centredButtons_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &SelectionDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        // Must come before the widths, which are measured on the filled cells.
        FillList();
        const int listWidth =
            spreadsColumns_ ? WidthSpreadingTheTexts() : WidenColumnsToTheirTexts();
        // Resistor columns add up to 50+40+60+85+90 = 325, so 365 is asked for if their texts need
        // no more. Bipolar transistors, at 1920 or more, stop at 720.
        resize(std::min(listWidth + 40, kWidestStart), sizeHint().height());
    }

    /// A button in the middle, under the list.
    void AddCentredButton(const QString& text, std::function<void()> clicked) {
        auto* button = new QPushButton(text, this);
        // Push buttons in a dialog are auto-default at first; without this, Enter could press this
        // one instead of OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(clicked));
        centredButtons_->addWidget(button, 0, Qt::AlignHCenter);
    }

    /// The last row whose first cell, without its blanks, is the name in any case.
    void SelectByName(std::string_view name) {
        // Without a match the row that FillList selected stays. The trimming takes off the blank
        // that TextCell puts first.
        for (int row = 0; row < list_->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = list_->topLevelItem(row);
            if (EqualsNoCase(TrimBlanks(ToLatin1(item->text(0))), name)) Select(item);
        }
    }

    /// Refills the list, keeping the record that was selected selected.
    void FillList() {
        list_->setUpdatesEnabled(false);
        QString first, second;
        if (QTreeWidgetItem* selected = SelectedItem()) {
            // Kept as texts, because clear deletes the items.
            first = selected->text(source_.identity[0]);
            second = selected->text(source_.identity[1]);
        }
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        list_->clear();
        QGuiApplication::restoreOverrideCursor();
        for (int row = 0; row < source_.count(); ++row) {
            // Appends itself to the list, so the rows keep the order of the records.
            auto* item = new QTreeWidgetItem(list_);
            for (int column = 0; column < list_->columnCount(); ++column) {
                item->setText(column, source_.cell(row, column));
            }
        }
        bool matched = false;
        // Both are empty when nothing was selected, as on the first fill.
        if (!first.isEmpty() && !second.isEmpty()) {
            for (int row = 0; row < list_->topLevelItemCount(); ++row) {
                QTreeWidgetItem* item = list_->topLevelItem(row);
                if (item->text(source_.identity[0]) == first &&
                    item->text(source_.identity[1]) == second) {
                    // The search runs on, so among rows with equal pairs the last one ends up
                    // selected.
                    Select(item);
                    matched = true;
                }
            }
        }
        // On the first fill, or when the record is no longer listed, the first row is selected, so
        // that OK has something to take unless the list is empty.
        if (!matched && list_->topLevelItemCount() > 0) {
            list_->setCurrentItem(list_->topLevelItem(0));
        }
        list_->setUpdatesEnabled(true);
    }

    /// -1 when nothing was taken.
    int Chosen() const { return chosen_; }

    // With nothing selected the dialog still closes as accepted, but chosen_ stays -1, which the
    // Run functions treat as nothing taken.
    void accept() override {
        QTreeWidgetItem* selected = SelectedItem();
        const int index = selected ? list_->indexOfTopLevelItem(selected) : -1;
        if (index >= 0 && index < source_.count()) chosen_ = index;
        QDialog::accept();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list_->viewport()) {
            // A double-click anywhere in the list takes the selected row, as OK does. Returning
            // true keeps the event from the list.
            if (event->type() == QEvent::MouseButtonDblClick) {
                accept();
                return true;
            }
            // The viewport already has its new width when this event arrives. The event goes on,
            // so the list handles it too.
            if (event->type() == QEvent::Resize && spreadsColumns_) SpreadColumns();
        }
        return QDialog::eventFilter(watched, event);
    }

    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (!shown_) setMinimumSize(size());  // Never smaller than it opened.
        shown_ = true;
        // Select may have scrolled before the list had its final size, so the row is brought into
        // view again.
        if (QTreeWidgetItem* current = list_->currentItem()) list_->scrollToItem(current);
    }

private:
    /// Headers that show an omega are centred, but for the model's line; without, only those of
    /// part lists are.
    static bool IsCentred(const QString& text, bool useOmega, bool isPartList) {
        // The setting decides for the whole list: with it on, "Mfg." is centred as well as
        // "R[ohm]". With it off, model lists are left-aligned throughout.
        return useOmega ? !text.contains("Model", Qt::CaseInsensitive) : isPartList;
    }

    /// A centred header that is wider than its column starts at the column's left edge, so that
    /// its beginning stays in view.
    void AlignHeaders() {
        QHeaderView* header = list_->header();
        QTreeWidgetItem* items = list_->headerItem();
        // The margin counts on both sides of the text. As this runs at each change of a section's
        // width, a header returns to the centre once its column is wide enough.
        const int margins =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < list_->columnCount(); ++column) {
            const bool fits =
                header->fontMetrics().horizontalAdvance(items->text(column)) + margins <=
                header->sectionSize(column);
            const bool centred = centred_[column] && fits;
            items->setTextAlignment(
                column, (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        }
    }

    QTreeWidgetItem* SelectedItem() const {
        const QList<QTreeWidgetItem*> selected = list_->selectedItems();
        return selected.isEmpty() ? nullptr : selected.front();
    }

    void Select(QTreeWidgetItem* item) {
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    }

    /// The width of each column's header and cells.
    std::vector<int> TextWidths() {
        std::vector<int> widths;
        for (int column = 0; column < list_->columnCount(); ++column) {
            const int tableWidth = list_->columnWidth(column);
            // Qt does the measuring: the column is fitted to its contents, read, and put back to
            // the width it had.
            list_->resizeColumnToContents(column);
            widths.push_back(list_->columnWidth(column));
            list_->setColumnWidth(column, tableWidth);
        }
        return widths;
    }

    /// The table's widths suit a smaller font than this one; a column that would cut its header
    /// or a cell grows to show them whole. The last one, the model's line, may run on. Returns
    /// the width of all columns.
    int WidenColumnsToTheirTexts() {
        const std::vector<int> texts = TextWidths();
        int total = 0;
        for (int column = 0; column < list_->columnCount(); ++column) {
            const bool last = column + 1 == list_->columnCount();
            // A column of 80 with texts of 95 grows to 95; with texts of 60 it stays at 80.
            if (!last)
                list_->setColumnWidth(column, std::max(list_->columnWidth(column), texts[column]));
            total += list_->columnWidth(column);
        }
        return total;
    }

    /// The list width at which the columns spread show their texts whole: the table's total, or
    /// more when the texts need it.
    int WidthSpreadingTheTexts() {
        // Measured once, here. SpreadColumns uses these figures at each resize, even after the
        // list has been filled with other records.
        textWidths_ = TextWidths();
        textTotal_ = std::accumulate(textWidths_.begin(), textWidths_.end(), 0);
        return std::max(std::accumulate(source_.widths.begin(), source_.widths.end(), 0),
                        textTotal_);
    }

    /// In the ratio of the table's widths, except that a column too narrow for its texts keeps
    /// their width and the others share what is left; the last column takes what rounding leaves.
    /// When the texts don't fit at all, the ratio alone holds.
    void SpreadColumns() {
        const int available = list_->viewport()->width();
        const std::size_t count = source_.widths.size();
        std::vector<bool> atText(count, false);
        // The sizes differ while textWidths_ is still empty, before the constructor has measured;
        // then too the ratio alone is used.
        const bool textsFit = textWidths_.size() == count && textTotal_ <= available;
        std::vector<int> widths(count, 0);
        // Each round shares out the width and marks the columns that got less than their texts;
        // the next fixes those and shares the rest again. A further round needs a newly marked
        // column, so the loop ends. With 300 available, table widths of 100 each and texts of 150,
        // 50 and 60, the first round gives 100, 100, 100 and marks the first column; the second
        // gives 150, 75, 75.
        for (bool settled = false; !settled;) {
            settled = true;
            double shared = available;
            double total = 0;
            for (std::size_t column = 0; column < count; ++column) {
                if (atText[column])
                    shared -= textWidths_[column];
                else
                    total += source_.widths[column];
            }
            int used = 0;
            for (std::size_t column = 0; column < count; ++column) {
                int width = atText[column] ? textWidths_[column]
                            : total > 0
                                ? static_cast<int>(source_.widths[column] / total * shared + 0.5)
                                : 0;
                // Widths rounded up could add up to more than there is, so a column gets at most
                // what is left.
                if (column + 1 == count || used + width > available) width = available - used;
                widths[column] = std::max(width, 0);
                used += width;
                if (textsFit && !atText[column] && widths[column] < textWidths_[column]) {
                    atText[column] = true;
                    settled = false;
                }
            }
        }
        // Applied only after the last round, as each changed width also calls AlignHeaders.
        for (std::size_t column = 0; column < count; ++column) {
            list_->setColumnWidth(static_cast<int>(column), widths[column]);
        }
    }

    SelectionSource source_;
    bool spreadsColumns_;
    QTreeWidget* list_;
    std::vector<bool> centred_;    ///< By column.
    std::vector<int> textWidths_;  ///< Of each column's header and cells, when the list opened.
    int textTotal_ = 0;            ///< Of all of them.
    QVBoxLayout* centredButtons_;
    // Set only by accept, and an index into the records in their order at that moment.
    int chosen_ = -1;
    bool shown_ = false;
};

}  // namespace

std::optional<StockModel> RunModelSelection(StockModelKind kind, std::vector<StockModel>& models,
                                            std::string_view initialName, AppContext& context) {
    const SelectionTable<StockModel>& table = ModelSelectionTable(kind);
    const bool useOmega = context.Settings().waveforms.useOmegaForOhm;
    SelectionDialog dialog(table.title, SourceOf(table, models, false), false, useOmega);
    dialog.SelectByName(initialName);
    if (!RunModal(dialog) || dialog.Chosen() < 0) return std::nullopt;
    // The index holds for the vector as the dialog left it, so it must be read from there and not
    // from an earlier copy.
    return models[dialog.Chosen()];
}

// Takes the parts by value: the dialog sorts and replaces this copy, and the caller's list keeps
// its order.
PartSelection RunPartSelection(PartKind kind, std::vector<PartRecord> parts, AppContext& context) {
    const SelectionTable<PartRecord>& table = PartSelectionTable(kind);
    const ProfileSettings& settings = context.Settings();
    const bool omitsMu = settings.netlist.noGreekMus && kind != PartKind::Resistor;
    SelectionDialog dialog(table.title, SourceOf(table, parts, omitsMu), true,
                           settings.waveforms.useOmegaForOhm);
    PartSelection selection;
    // Indexed by PartKind; the null leaves ferrite beads without this button.
    static constexpr const char* kListAll[] = {"List All Capacitors in Database",
                                               "List All Inductors in Database", nullptr,
                                               "List All Resistors in Database"};
    if (const char* listAll = kListAll[static_cast<std::size_t>(kind)]) {
        dialog.AddCentredButton(listAll, [&] {
            // Assigned to the same vector that the dialog's functions refer to, so FillList shows
            // the new records. They come in the order of the query, whatever header was clicked
            // before.
            parts = context.Shared<StockLibraries>().Parts(kind).Query({});
            dialog.FillList();
        });
    }
    dialog.AddCentredButton("Quit and Edit Database", [&] {
        context.OpenDocumentFile(context.Paths().standard.*DescribeParts(kind).file.standardPath);
        context.Documents().TileHorizontally();
        selection.quit = true;
        // Leaves chosen_ at -1, so the result has quit set and no chosen part.
        dialog.reject();
    });
    if (RunModal(dialog) && dialog.Chosen() >= 0) selection.chosen = parts[dialog.Chosen()];
    return selection;
}

}  // namespace vorna
