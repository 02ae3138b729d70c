/*
 * Drives the part library windows through commands, keys and mouse events, then checks records,
 * cells, clipboard text and saved files. Tests mostly encode records into a scratch file and open
 * it, which leaves the document in the fixture for the helpers to read. Dialog answers and file
 * choices are queued on the user object before the command that needs them, because the dialog
 * runs while that command executes. The list has one row more than there are records: with n
 * records, row n is the empty row and can be selected like the others.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "platform/commands/command_menu.h"
#include "platform/commands/standard_commands.h"
#include "platform/output/clipboard.h"
#include "tests/support/gui/gui_test.h"
#include "text_and_parts/editor/parts/part_library_commands.h"
#include "text_and_parts/editor/parts/part_library_document.h"
#include "text_and_parts/editor/parts/part_library_view.h"
#include "text_and_parts/editor/parts/part_library_windows.h"
#include "text_and_parts/editor/stock/stock_libraries.h"
#include "text_and_parts/library/parts/part_archive.h"

namespace vorna {
namespace {

using namespace cmd::parts;
using Parts = std::vector<PartRecord>;

// Sets just the fields the tests compare or sort by and leaves the rest at the record's defaults.
// Value is in farads, so 1e-6f is what the windows present as 1 µF.
PartRecord Capacitor(std::string number, float farads, float volts = 16) {
    return {.manufacturer = "Maker",
            .partNumber = number,
            .value = farads,
            .voltageRating = volts,
            .partsPerPackage = 1};
}

class PartLibraryWindowTest : public GuiTest {
protected:
    // The window types have to be registered with the context before a test opens a file or looks
    // up a template.
    PartLibraryWindowTest() { RegisterPartLibraryWindows(context); }

    void Open(PartKind kind, const Parts& parts, const char* name) {
        // The extension in the name matters as well as the kind: RefusesALibraryOfAnotherKind
        // shows that resistor data under a .cap name is not opened.
        Open(scratch.Write(name, EncodePartArchive(kind, parts)));
    }
    void Open(const std::filesystem::path& path) {
        // Each call replaces the pointer, so after several opens the helpers work on the last
        // library. A failed open or a document of another class gives null here and stops the
        // helper.
        document = dynamic_cast<PartLibraryDocument*>(context.OpenDocumentFile(path));
        ASSERT_TRUE(document);
        SettleEvents();
    }
    PartLibraryView& View() { return static_cast<PartLibraryView&>(document->GetView()); }
    // Selects whole rows and leaves the last one listed as the current row, which the view reports
    // as focused. Select({0, 1}) marks both rows with the focus on row 1.
    void Select(std::initializer_list<int> rows) {
        QTreeView& list = View().List();
        // Drops the earlier selection and the current row too. The Select flag below just adds
        // rows, so without this the marks of an earlier call would remain.
        list.selectionModel()->clear();
        for (const int row : rows) {
            list.selectionModel()->setCurrentIndex(
                list.model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Gives the part numbers in the document's record order, which makes it the check for sorting,
    // pasting and deleting. The empty row is not a record and does not appear.
    std::vector<std::string> Numbers() const {
        std::vector<std::string> numbers;
        for (const PartRecord& part : document->Records()) numbers.push_back(part.partNumber);
        return numbers;
    }
    QString Cell(int row, int column) {
        return View().List().model()->index(row, column).data().toString();
    }

    // Null until a library is opened, and not owned by the fixture. After Close it must be set
    // again, by another Open, before a helper is used.
    PartLibraryDocument* document = nullptr;
};

TEST_F(PartLibraryWindowTest, AddsCopiesAndSavesAResistorByteForByte) {
    Open(scratch.Write("r.res", EncodePartArchive(PartKind::Resistor, {})));
    EXPECT_EQ(View().List().model()->rowCount(), 1);  // The empty row alone.
    user.WillAcceptDialog([](QDialog& dialog) {
        Fill(dialog, "Manufacturer", "A");
        Fill(dialog, "Part Number", "R1");
        Fill(dialog, "Resistance[\u03A9]", "1000");
        Fill(dialog, "Power[W]", "0.25");
        Fill(dialog, "Tolerance[%]", "1");
    });
    Execute(kAdd);
    EXPECT_TRUE(document->IsModified());
    Execute(cmd::kSave);
    EXPECT_FALSE(document->IsModified());
    // The length is given because the data holds zero bytes, at which a plain literal would be cut
    // off. The literal is split before the class name because C is a hex digit and would otherwise
    // be taken into the \x00 escape in front of it.
    const std::string_view bytes(
        "\x01\x00\xFF\xFF\x00\x00\x0C\x00"
        "CResistorRec\x01\x41\x02\x52\x31\x00\x00\x7A\x44\x00\x00\x80\x3E\x0A\xD7\x23\x3C",
        37);
    EXPECT_EQ(scratch.Read("r.res"), bytes);

    Select({0});
    PressKey(window, "Ctrl+C");
    // A copied row is tab-separated in column order and ends with a newline. The resistance goes
    // out as the plain number 1000, whereas a cell would show it with a suffix, as 1500 becomes
    // 1.50K.
    EXPECT_EQ(ClipboardText(), "1000\tA\tR1\t0.25\t1\n");
    // Row 0 is still selected, so a paste that could be read would replace R1. Text that is no
    // part row must leave the record and the modified mark as they were.
    SetClipboardText("junk");
    PressKey(window, "Ctrl+V");
    EXPECT_EQ(Numbers(), std::vector<std::string>{"R1"});
    EXPECT_FALSE(document->IsModified());
}

TEST_F(PartLibraryWindowTest, ANewLibraryIsEmptyAndSavesNoRecords) {
    document = dynamic_cast<PartLibraryDocument*>(
        context.Documents().New(*context.Template(TemplateId::InductorLibrary)));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Title(), "Inductor1");
    EXPECT_EQ(View().List().model()->rowCount(), 1);
    // A new document has no path yet, so Save asks for one and the answer must be waiting.
    user.WillChooseFiles({scratch.Path() / "new.ind"});
    Execute(cmd::kSave);
    EXPECT_EQ(scratch.Read("new.ind"), std::string(2, '\0'));  // A count of 0 and nothing else.
}

TEST_F(PartLibraryWindowTest, StockLookupsReadTheLastOpenLibraryOfTheKind) {
    Open(PartKind::Capacitor, {Capacitor("first", 1e-6f)}, "a.cap");
    Open(PartKind::Capacitor, {Capacitor("second", 1e-6f)}, "b.cap");
    // Opened last but without records, so the lookup passes over it and answers from b.cap, the
    // latest capacitor library that has some.
    Open(PartKind::Capacitor, {}, "empty.cap");
    Open(PartKind::Resistor, {{.partNumber = "r"}}, "r.res");
    const auto numbers = [&](PartKind kind) {
        std::vector<std::string> found;
        for (const PartRecord& part : OpenPartRecords(context.Documents(), kind)) {
            found.push_back(part.partNumber);
        }
        return found;
    };
    EXPECT_EQ(numbers(PartKind::Capacitor), std::vector<std::string>{"second"});
    EXPECT_EQ(numbers(PartKind::Resistor), std::vector<std::string>{"r"});
    EXPECT_TRUE(numbers(PartKind::Inductor).empty());
}

TEST_F(PartLibraryWindowTest, RefusesALibraryOfAnotherKind) {
    const Parts resistors = {{.manufacturer = "A", .partNumber = "R1", .value = 1000}};
    const auto path = scratch.Write("r.cap", EncodePartArchive(PartKind::Resistor, resistors));
    EXPECT_EQ(context.OpenDocumentFile(path), nullptr);
    // A refused file gives null, one message and no half-opened document left active.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages[0].text, testing::HasSubstr("Unexpected file format"));
    EXPECT_EQ(context.Documents().ActiveDocument(), nullptr);
}

TEST_F(PartLibraryWindowTest, CutAndPasteMoveRowsAndSurviveReopening) {
    Open(PartKind::Capacitor, {Capacitor("a", 1e-6f), Capacitor("b", 2e-6f), Capacitor("c", 3e-6f)},
         "c.cap");
    Select({0});
    Execute(cmd::kCut);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(View().FocusedRow());
    Select({2});  // The empty row: the pasted row goes to the end.
    Execute(cmd::kPaste);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"b", "c", "a"}));
    Select({0, 1});  // Pasting over a selection replaces it.
    // The fields are in display units and are scaled on the way in: 4.7 µF becomes 4.7e-6 and the
    // 5 in the ninth field becomes a series inductance of 5e-9. The row may end in a carriage
    // return and newline.
    SetClipboardText("4.7\tOther\td\tX7R\t50\t0\t0\t0\t5\t2\r\n");
    Execute(cmd::kPaste);
    // Rows 0 and 1 were b and c; both are gone, d stands in their place and a stays behind it.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"d", "a"}));
    Execute(cmd::kSave);

    // Copied first, because the document must not be used once it is closed.
    const auto path = document->Path();
    document->Close();
    SettleEvents();
    Open(path);
    ASSERT_EQ(document->Records().size(), 2u);
    const PartRecord& pasted = document->Records()[0];
    EXPECT_EQ(pasted.manufacturer, "Other");
    EXPECT_EQ(pasted.type, "X7R");
    EXPECT_FLOAT_EQ(pasted.value, 4.7e-6f);
    EXPECT_FLOAT_EQ(pasted.seriesInductance, 5e-9f);
    EXPECT_EQ(pasted.partsPerPackage, 2);
    // This record went through the clipboard as text and through the file, and still compares
    // equal to the one it started as.
    EXPECT_EQ(document->Records()[1], Capacitor("a", 1e-6f));
}

TEST_F(PartLibraryWindowTest, EditMenuShowsTheUsualClipboardKeysAndTakesTheOthersToo) {
    Open(PartKind::Capacitor, {Capacitor("a", 1e-6f), Capacitor("b", 2e-6f)}, "c.cap");
    CommandMenu menu({}, PartLibraryEditItems(), context.Commands(), nullptr);
    // The menu lists one shortcut per command. The older keys pressed below, Ctrl+Insert,
    // Shift+Del and Shift+Insert, work without being shown.
    EXPECT_THAT(MenuTexts(menu),
                testing::ElementsAre("Insert", "Delete", "Modify", "Add", "Sort+Unique",
                                     "Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V"));
    Select({1});
    PressKey(window, "Ctrl+Insert");
    PressKey(window, "Shift+Del");
    EXPECT_EQ(Numbers(), std::vector<std::string>{"a"});
    // With a selected, the paste replaces it instead of adding a row, which is why b alone is
    // left.
    Select({0});
    PressKey(window, "Shift+Insert");
    EXPECT_EQ(Numbers(), std::vector<std::string>{"b"});
}

TEST_F(PartLibraryWindowTest, ColumnsShareTheWidthOfEachWindowByWeight) {
    window.resize(900, 500);
    Open(PartKind::Resistor, {}, "first.res");
    window.resize(1000, 500);
    SettleEvents();
    Open(PartKind::Resistor, {}, "second.res");  // Opened into a window of that size.
    const QTreeView& list = View().List();
    const int width = list.viewport()->width();
    // Makes sure the second window really has the larger size; otherwise the widths below would be
    // checked against the first one.
    ASSERT_GT(width, 900);
    // The weights add up to 325. The first four columns take their rounded share and the last
    // takes what is left, so the total fits exactly. At a width of 976 the four get 150, 120, 180
    // and 255, and the last gets 271, although its own share would round to 270.
    const int weights[] = {50, 40, 60, 85, 90};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(list.header()->sectionSize(column),
                  static_cast<int>(width * weights[column] / 325.0 + 0.5));
    }
    EXPECT_EQ(list.header()->length(), width);
}

TEST_F(PartLibraryWindowTest, DeleteTakesTheFocusedRowAndCommandsFollowTheMarks) {
    Open(PartKind::Capacitor, {Capacitor("a", 1e-6f), Capacitor("b", 2e-6f)}, "c.cap");
    // Nothing is focused or selected after opening. Insert and Delete need a row to work on, while
    // Add and Paste can go to the end.
    EXPECT_FALSE(State(kInsert).enabled);
    EXPECT_FALSE(State(kDelete).enabled);
    EXPECT_TRUE(State(kAdd).enabled);
    EXPECT_TRUE(State(cmd::kPaste).enabled);
    Select({0});
    // Focus moves to row 1 without selecting it: Delete takes both.
    View().List().selectionModel()->setCurrentIndex(View().List().model()->index(1, 0),
                                                    QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(State(kDelete).enabled);
    Execute(kDelete);
    EXPECT_TRUE(Numbers().empty());
    EXPECT_TRUE(document->IsModified());
    // Sorting is disabled again once the last record is gone.
    EXPECT_FALSE(State(kSortUnique).enabled);
}

TEST_F(PartLibraryWindowTest, SortUniqueReportsAndMarksDuplicates) {
    Open(PartKind::Capacitor, {Capacitor("b", 2e-6f), Capacitor("a", 1e-6f), Capacitor("b", 2e-6f)},
         "c.cap");
    Execute(kSortUnique);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "1 deleted");
    EXPECT_EQ(user.messages[0].title, "Detected duplicates");
    EXPECT_TRUE(document->IsModified());

    Execute(cmd::kSave);
    // The list is now sorted and free of duplicates, so a second run adds no message and leaves
    // the document unmodified after the save.
    Execute(kSortUnique);
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(PartLibraryWindowTest, HeaderClickSortsAndTheFocusedPartStaysSelected) {
    Open(PartKind::Capacitor,
         {Capacitor("a", 1e-6f, 50), Capacitor("b", 2e-6f, 10), Capacitor("c", 3e-6f, 25)},
         "c.cap");
    Select({0});
    QHeaderView& header = *View().List().header();
    // Column 4 holds the voltage rating, so the click orders the parts 10, 25, 50, which is b, c,
    // a. Focus and selection follow part a from row 0 to row 2, and reordering by header does not
    // count as a modification.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      {header.sectionViewportPosition(4) + 5, header.height() / 2});
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(Cell(0, 4), "10.0");
    EXPECT_EQ(View().FocusedRow(), 2u);
    EXPECT_EQ(View().FirstSelectedRecordRow(), 2u);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(PartLibraryWindowTest, ModifyEditsTheFocusedPartAndInsertCopiesIt) {
    Open(PartKind::Capacitor, {Capacitor("a", 100e-9f)}, "c.cap");
    QString shown;
    user.WillAcceptDialog([&](QDialog& dialog) {
        shown = Control<QLineEdit>(dialog, "Capacitance[\u00B5F]").text();
        Fill(dialog, "Type", "X7R");
    });
    QWidget* rows = View().List().viewport();
    const QPoint onFirstRow = View().List().visualRect(View().List().model()->index(0, 1)).center();
    QTest::mouseClick(rows, Qt::LeftButton, {}, onFirstRow);
    QTest::mouseDClick(rows, Qt::LeftButton, {}, onFirstRow);
    // 100e-9 F is shown as 0.1 because the dialog works in µF.
    EXPECT_EQ(shown, "0.1");
    EXPECT_EQ(document->Records()[0].type, "X7R");
    // Compared exactly on purpose: a field the user did not touch keeps its stored float and is
    // not converted back from the shown text.
    EXPECT_EQ(document->Records()[0].value, 100e-9f);  // Left as it was shown.

    user.WillAcceptDialog([](QDialog& dialog) { Fill(dialog, "Part Number", "new"); });
    Execute(kInsert);
    // Insert puts the new record in front of the focused one.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"new", "a"}));
    Select({2});
    user.WillUseDialog([](QDialog&) {});  // On the empty row, Modify adds; Cancel changes nothing.
    Execute(kModify);
    EXPECT_EQ(document->Records().size(), 2u);
}

TEST_F(PartLibraryWindowTest, RecordDialogRefusesNumbersWithSuffixes) {
    Open(PartKind::Capacitor, {}, "c.cap");
    bool stayedOpen = false;
    user.WillUseDialog([&](QDialog& dialog) {
        // Type stands below Part Number but is reached last, after OK and Cancel.
        const auto tabbedFrom = [](QWidget& from) {
            QWidget* next = from.nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
            return next;
        };
        EXPECT_EQ(tabbedFrom(Control<QLineEdit>(dialog, "Mean Time Between Failure[hr]")),
                  &Control<QPushButton>(dialog, "OK"));
        EXPECT_EQ(tabbedFrom(Control<QPushButton>(dialog, "Cancel")),
                  &Control<QLineEdit>(dialog, "Type"));
        Fill(dialog, "Capacitance[\u00B5F]", "10u");
        Click(dialog, "OK");
        // Recorded while the handler runs, since the dialog is gone by the time Execute returns.
        stayedOpen = dialog.isVisible();
        // Spaces around a number are accepted: the next complaint is about the 1.5, not about this
        // field.
        Fill(dialog, "Capacitance[\u00B5F]", " 10 ");
        Fill(dialog, "Parts per Package", "1.5");
        Click(dialog, "OK");
    });
    Execute(kAdd);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(user.MessageTexts(),
              (std::vector<std::string>{"Please enter a number.", "Please enter an integer."}));
    EXPECT_TRUE(document->Records().empty());

    user.WillAcceptDialog();
    Execute(kAdd);
    // Accepting the untouched dialog adds a record equal to a default one, so blank fields are no
    // error.
    EXPECT_EQ(document->Records(), Parts{PartRecord{}});
}

TEST_F(PartLibraryWindowTest, ScalesTheValuesOfTheRecordDialogs) {
    Open(PartKind::Resistor, {{.value = 1500, .tolerance = 0.05f}}, "r.res");
    Select({0});
    QString tolerance;
    user.WillAcceptDialog([&](QDialog& dialog) {
        // Tolerance is stored as a fraction and edited in percent: 0.05 is shown as 5, and the
        // typed 1 is stored as 0.01.
        tolerance = Control<QLineEdit>(dialog, "Tolerance[%]").text();
        Fill(dialog, "Tolerance[%]", "1");
    });
    Execute(kModify);
    EXPECT_EQ(tolerance, "5");
    EXPECT_EQ(document->Records()[0].tolerance, 0.01f);
    EXPECT_EQ(Cell(0, 0), "1.50K");

    Open(PartKind::FerriteBead, {{.value = 1e-6f, .parallelCapacitance = 1e-12f}}, "b.bead");
    Select({0});
    QString capacitance;
    user.WillAcceptDialog([&](QDialog& dialog) {
        // Ferrite beads are edited in the dialog titled for inductors. Its capacitance field is in
        // pF, so 1e-12 F reads 1.
        EXPECT_EQ(dialog.windowTitle(), "Inductor Database Record");
        capacitance = Control<QLineEdit>(dialog, "Parallel Capacitance[pF]").text();
    });
    Execute(kModify);
    EXPECT_EQ(capacitance, "1");
    EXPECT_EQ(Cell(0, 5), "infin.");
    EXPECT_FALSE(View().CanFind());  // Bead libraries have no Find.
}

TEST_F(PartLibraryWindowTest, FindSelectsTheNextMatchAndThenNone) {
    Open(PartKind::Capacitor,
         {Capacitor("x1", 1e-6f), Capacitor("b", 2e-6f), Capacitor("X2", 3e-6f)}, "c.cap");
    // With nothing focused the search starts at the top. It looks for the text within the part
    // number.
    View().FindNext("x");
    EXPECT_EQ(View().FocusedRow(), 0u);
    // Continues below the focused row, so x1 is not found again; X2 matches because case is
    // ignored.
    View().FindNext("x");
    EXPECT_EQ(View().FocusedRow(), 2u);
    View().FindNext("b");  // From the last record, the top.
    EXPECT_EQ(View().FirstSelectedRecordRow(), 1u);
    View().FindNext("x1");  // Not below: nothing is selected, and the next search starts on top.
    EXPECT_FALSE(View().FocusedRow());
    EXPECT_FALSE(View().FirstSelectedRecordRow());
    View().FindNext("x1");
    EXPECT_EQ(View().FocusedRow(), 0u);
}

TEST_F(PartLibraryWindowTest, StatusLineNamesTheEntryUnderTheMouse) {
    Open(PartKind::Inductor, {{.partNumber = "a"}, {.partNumber = "b"}}, "l.ind");
    QTreeView& list = View().List();
    QTest::mouseMove(list.viewport(), list.visualRect(list.model()->index(1, 0)).center());
    // Entries count from 1 and the total leaves out the empty row, so row 1 is entry 2 of 2. Over
    // the header the entry is 0, and over the empty row the text is cleared.
    EXPECT_EQ(context.Status().GetStatusText(), "Inductor Entry 2 of 2");
    QTest::mouseMove(list.header()->viewport(), {5, 5});
    EXPECT_EQ(context.Status().GetStatusText(), "Inductor Entry 0 of 2");
    QTest::mouseMove(list.viewport(), list.visualRect(list.model()->index(2, 0)).center());
    EXPECT_EQ(context.Status().GetStatusText(), "");
}

TEST_F(PartLibraryWindowTest, StockSearchesReadTheOpenLibraryAsItChanges) {
    Open(PartKind::Capacitor, {Capacitor("C-A", 1e-6f)}, "own.cap");
    // The same database reference serves both queries. The second must find C-B although the
    // library was neither saved nor reopened after the record was added.
    StockPartDatabase& stock = context.Shared<StockLibraries>().Parts(PartKind::Capacitor);
    auto numbers = [&stock] {
        std::vector<std::string> found;
        for (const PartRecord& part : stock.Query({})) found.push_back(part.partNumber);
        return found;
    };
    EXPECT_THAT(numbers(), testing::ElementsAre("C-A"));
    document->AddRecord(Capacitor("C-B", 2e-6f));
    EXPECT_THAT(numbers(), testing::UnorderedElementsAre("C-A", "C-B"));
}

}  // namespace
}  // namespace vorna
