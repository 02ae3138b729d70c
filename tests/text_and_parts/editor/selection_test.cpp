/*
 * Checks the lists from which a stock part or model is picked, first the cell texts of their
 * columns and then the dialogs as a user sees them. A column table turns a record into padded
 * text, and the dialog lays these texts out under headers whose unit signs follow the settings.
 * The dialog tests queue the user's actions before they run the selection, and the checks inside a
 * handler run while the dialog is open. A changed setting shows in the next dialog, so one test
 * can compare several settings in turn.
 */
#include <QHeaderView>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include "base/text.h"
#include "tests/support/gui/gui_test.h"
#include "text_and_parts/editor/stock/selection_columns.h"
#include "text_and_parts/editor/stock/selection_dialog.h"
#include "text_and_parts/library/parts/part_archive.h"

namespace vorna {
namespace {

using testing::ElementsAre;

// Drops the padding so that the tests can compare the digits alone; the padding has its own checks
// on untrimmed cells.
std::string Cell(PartKind kind, int column, const PartRecord& part) {
    return std::string(TrimBlanks(PartSelectionTable(kind).columns[column].cell(part)));
}

TEST(SelectionColumns, CellsAreFormattedAsTheListsShowThem) {
    using enum PartKind;
    // The switch to K comes at 1000 exactly, and 999.5 still has three decimals. Capacitors are
    // shown in microfarads with one decimal, so 10 nF, which is 0.01, reads 0.0.
    EXPECT_EQ(Cell(Resistor, 0, {.value = 999.5f}), "999.500");
    EXPECT_EQ(Cell(Resistor, 0, {.value = 1000}), "1.00K");
    EXPECT_EQ(Cell(Resistor, 0, {.value = 4700}), "4.70K");
    EXPECT_EQ(Cell(Resistor, 4, {.tolerance = 0.01f}), "1.00");
    EXPECT_EQ(Cell(Capacitor, 0, {.value = 10e-9f}), "0.0");

    const PartRecord bead = {
        .value = 1e-3f, .parallelResistance = 12345, .parallelCapacitance = 1e-12f};
    // Column 6 is the peak impedance, which equals the parallel resistance. 9999 still has its
    // plain form, while 12345 goes to a single digit with an exponent.
    EXPECT_EQ(Cell(FerriteBead, 6, bead), "1e+4");
    EXPECT_EQ(Cell(FerriteBead, 6,
                   {.value = 1e-3f, .parallelResistance = 9999, .parallelCapacitance = 1e-12f}),
              "9999.0");
    EXPECT_EQ(Cell(FerriteBead, 7, bead), "5");  // 1 / (2 pi sqrt(1 mH * 1 pF)) = 5.03 MHz
    // Without a capacitance the resonance 1 / (2 pi sqrt(LC)) has no finite value, and without a
    // parallel resistance the peak has none. The list writes infin. for both, where the part
    // dialog writes N/A.
    EXPECT_EQ(Cell(FerriteBead, 7, {.value = 1e-6f, .parallelResistance = 600}), "infin.");
    EXPECT_EQ(Cell(FerriteBead, 6, {.value = 1e-6f}), "infin.");

    // Numbers are right-aligned by two blanks for each digit short of seven.
    EXPECT_EQ(PartSelectionTable(Resistor).columns[0].cell({.value = 1000}), "    1.00K");
    // The number above has five characters, two short of seven, hence its four blanks. A text cell
    // gets a single blank in front.
    EXPECT_EQ(PartSelectionTable(Resistor).columns[1].cell({.manufacturer = "A"}), " A");

    const auto& diode = ModelSelectionTable(StockModelKind::Diode).columns;
    // A current of 0 leaves the diode cell empty but is written out as 0 for a bipolar transistor,
    // so the two tables need their own formatting of this column.
    EXPECT_EQ(diode[4].cell({.currentRating = 0}), "");
    const auto& bipolar = ModelSelectionTable(StockModelKind::Bipolar).columns;
    EXPECT_EQ(TrimBlanks(bipolar[4].cell({.currentRating = 0})), "0");
    EXPECT_EQ(bipolar[5].compare, nullptr);  // The model's line is not sorted.
}

class PartSelectionTest : public GuiTest {
protected:
    // Column 2 holds the part number in the part lists, so this gives the rows in the order shown.
    static std::vector<std::string> Numbers(QDialog& dialog) {
        const auto& list = *dialog.findChild<QTreeWidget*>();
        std::vector<std::string> numbers;
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            numbers.push_back(list.topLevelItem(row)->text(2).trimmed().toStdString());
        }
        return numbers;
    }
    // Gives "?" unless exactly one row is selected, so that a lost selection fails the comparison
    // instead of reading the front of an empty list.
    static QString Selected(QDialog& dialog) {
        const auto selected = dialog.findChild<QTreeWidget*>()->selectedItems();
        return selected.size() == 1 ? selected.front()->text(2).trimmed() : "?";
    }
};

PartRecord Inductor(const char* number, float henry) {
    return {.manufacturer = "A", .partNumber = number, .value = henry};
}

TEST_F(PartSelectionTest, ListAllShowsTheWholeLibraryAndKeepsTheSelection) {
    const std::vector<PartRecord> library = {Inductor("L3", 3e-6f), Inductor("L1", 1e-6f),
                                             Inductor("L2", 2e-6f)};
    // The selection is opened with L2 alone, and the other two parts can only come from this file
    // once the button is clicked.
    SavePartLibrary(PartKind::Inductor, library, scratch / "a.ind");
    user.WillChooseFiles({scratch / "a.ind"});
    user.WillUseDialog([](QDialog& selection) {
        EXPECT_EQ(selection.windowTitle(), "Select Stock Inductor");
        EXPECT_THAT(Numbers(selection), ElementsAre("L2"));
        Click(selection, "List All Inductors in Database");
        EXPECT_THAT(Numbers(selection), ElementsAre("L3", "L1", "L2"));
        // L2 moves from row 0 to row 2 when the list is refilled, so the selection must follow the
        // part and not the row index.
        EXPECT_EQ(Selected(selection), "L2");
        // The user can enlarge the dialog but not shrink it below the size it has here.
        EXPECT_EQ(selection.minimumSize(), selection.size());
        // A double click below the last row takes the selected part.
        QWidget& rows = *selection.findChild<QTreeWidget*>()->viewport();
        QTest::mouseDClick(&rows, Qt::LeftButton, {}, QPoint(5, rows.height() - 5));
    });
    const PartSelection picked =
        RunPartSelection(PartKind::Inductor, {Inductor("L2", 2e-6f)}, context);
    EXPECT_EQ(picked.chosen, Inductor("L2", 2e-6f));
    EXPECT_FALSE(picked.quit);
}

TEST_F(PartSelectionTest, QuitAndEditDatabaseCancelsAndSaysSo) {
    user.WillUseDialog([](QDialog& selection) {
        // The button named after inductors is absent from the bead list, although the record
        // passed in would suit either kind.
        EXPECT_EQ(FindControl(selection, "List All Inductors in Database"), nullptr);
        Click(selection, "Quit and Edit Database");
    });
    const PartSelection quit =
        RunPartSelection(PartKind::FerriteBead, {Inductor("B1", 1e-6f)}, context);
    // Both results matter to the caller: a selection that ends without a part carries no choice,
    // and the flag adds that the user wants to edit the database.
    EXPECT_FALSE(quit.chosen);
    EXPECT_TRUE(quit.quit);
}

TEST_F(PartSelectionTest, HeadersShowOhmAndMicroAsTheSettingsSay) {
    // Opens a selection without parts and gives the texts of headers 0 and 3, each with its
    // alignment. The handler fills texts by reference, which works because the selection has run
    // it by the time RunPartSelection returns.
    const auto headers = [&](PartKind kind) {
        QStringList texts;
        user.WillUseDialog([&](QDialog& selection) {
            const QTreeWidgetItem& header = *selection.findChild<QTreeWidget*>()->headerItem();
            for (const int column : {0, 3}) {
                const bool centred = header.textAlignment(column) & Qt::AlignHCenter;
                texts << header.text(column) + (centred ? " centred" : " left");
            }
        });
        RunPartSelection(kind, {}, context);
        return texts;
    };
    EXPECT_EQ(headers(PartKind::Inductor), QStringList({"L[µH] centred", "Ipk[A] centred"}));
    EXPECT_EQ(headers(PartKind::FerriteBead), QStringList({"L[µH] centred", "Rser[Ω] centred"}));
    // The two settings act on different signs: one turns Ω into ohm, the other µ into u. The part
    // headers stay centred either way.
    settings.waveforms.useOmegaForOhm = false;
    settings.netlist.noGreekMus = true;
    EXPECT_EQ(headers(PartKind::FerriteBead), QStringList({"L[uH] centred", "Rser[ohm] centred"}));
    EXPECT_EQ(headers(PartKind::Resistor), QStringList({"R[ohm] centred", "Power[W] centred"}));
}

TEST_F(PartSelectionTest, AHeaderWiderThanItsColumnStartsAtTheLeft) {
    user.WillUseDialog([](QDialog& selection) {
        auto& list = *selection.findChild<QTreeWidget*>();
        const auto centred = [&] {
            return bool(list.headerItem()->textAlignment(2) & Qt::AlignHCenter);
        };
        // The alignment is worked out again at each change of width, in both directions. At 5
        // pixels a centred text would lose its beginning, so it starts at the left until there is
        // room again.
        list.setColumnWidth(2, 400);
        EXPECT_TRUE(centred());
        list.setColumnWidth(2, 5);
        EXPECT_FALSE(centred());
        list.setColumnWidth(2, 400);
        EXPECT_TRUE(centred());
    });
    RunPartSelection(PartKind::Resistor, {}, context);
}

TEST_F(PartSelectionTest, TheDialogOpensWideEnoughForTheMakerAndNumber) {
    const PartRecord part = {.manufacturer = "Generic", .partNumber = "RF0603-4K70", .value = 4700};
    user.WillUseDialog([](QDialog& selection) {
        const auto& list = *selection.findChild<QTreeWidget*>();
        const QTreeWidgetItem& row = *list.topLevelItem(0);
        for (const int column : {1, 2}) {
            SCOPED_TRACE(column);
            // The width must exceed that of the text, including its leading blank, since a column
            // of exactly that width would leave no room for the cell's own margins.
            EXPECT_GT(list.columnWidth(column),
                      list.fontMetrics().horizontalAdvance(row.text(column)));
        }
    });
    RunPartSelection(PartKind::Resistor, {part}, context);
}

TEST_F(PartSelectionTest, EveryHeaderFitsItsColumnAsTheDialogOpens) {
    for (const PartKind kind :
         {PartKind::Capacitor, PartKind::Inductor, PartKind::FerriteBead, PartKind::Resistor}) {
        user.WillUseDialog([](QDialog& selection) {
            const auto& list = *selection.findChild<QTreeWidget*>();
            const QHeaderView& header = *list.header();
            // The style's header margin applies on both sides of the text, hence the factor of
            // two. The header is measured with its own font, which need not be that of the rows.
            const int margins =
                2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
            for (int column = 0; column < list.columnCount(); ++column) {
                const QString text = list.headerItem()->text(column);
                EXPECT_LE(header.fontMetrics().horizontalAdvance(text) + margins,
                          list.columnWidth(column))
                    << text.toStdString();
            }
        });
        RunPartSelection(kind, {Inductor("B1", 1e-6f)}, context);
    }
}

using ModelSelectionTest = GuiTest;

TEST_F(ModelSelectionTest, HeadersAreCentredOnlyWithTheOmegaAndNeverTheModelLine) {
    std::vector<StockModel> models = {{.name = "A"}};
    // Column 4 is the resistance, whose header carries the ohm sign, and column 6 is the model
    // line.
    const auto alignments = [&] {
        std::vector<bool> centred;
        user.WillUseDialog([&](QDialog& selection) {
            const QTreeWidgetItem& header = *selection.findChild<QTreeWidget*>()->headerItem();
            for (const int column : {4, 6}) {
                centred.push_back(header.textAlignment(column) & Qt::AlignHCenter);
            }
            EXPECT_EQ(header.text(4), settings.waveforms.useOmegaForOhm ? "Ron[mΩ]" : "Ron[mohm]");
        });
        RunModelSelection(StockModelKind::Mosfet, models, "a", context);
        return centred;
    };
    EXPECT_THAT(alignments(), ElementsAre(true, false));
    // With ohm spelled out, the resistance header goes to the left, unlike in the part lists,
    // which keep theirs centred.
    settings.waveforms.useOmegaForOhm = false;
    EXPECT_THAT(alignments(), ElementsAre(false, false));
}

TEST_F(ModelSelectionTest, ALongPartNameIsShownWhole) {
    std::vector<StockModel> models = {
        {.name = "NPN_LOWNOISE_MATCHED", .line = ".model X NPN", .manufacturer = "Generic"}};
    user.WillUseDialog([](QDialog& selection) {
        const auto& list = *selection.findChild<QTreeWidget*>();
        const QTreeWidgetItem& row = *list.topLevelItem(0);
        // Column 0 is the model name and column 1 the manufacturer; a name of twenty characters
        // must widen its column instead of being cut.
        for (const int column : {0, 1}) {
            SCOPED_TRACE(column);
            EXPECT_GT(list.columnWidth(column),
                      list.fontMetrics().horizontalAdvance(row.text(column)));
        }
    });
    RunModelSelection(StockModelKind::Bipolar, models, "", context);
}

}  // namespace
}  // namespace vorna
